// Drops a folder of many files onto a shown list view and prints how long it takes until the
// last entry is on screen, and how much the resident memory grows.
//   bench_filedrop [--files N] [--view table|tree]

#include "FileDrop.h"
#include "FileNameOrder.h"
#include "FolderListing.h"
#include "JobList.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>

#include "BenchSupport.h"
#include "TestSupport.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

bool makeEmptyFiles(const QString &folder, int count) {
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QFile::encodeName(folder) + "/track" +
                                QByteArray::number(i).rightJustified(6, '0') + ".wav";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// Counts the viewport's paints, so the benchmark knows when the rows have reached the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);

    int files = 100000;
    QString viewKind = QStringLiteral("table");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--view"))
            viewKind = args[i + 1];
    }

    QTemporaryDir folder;
    if (!folder.isValid() || !makeEmptyFiles(folder.path(), files)) {
        std::fprintf(stderr, "cannot create the test folder\n");
        return 1;
    }

    JobList jobs;
    std::unique_ptr<QAbstractItemView> view;
    if (viewKind == QLatin1String("tree"))
        view = std::make_unique<QTreeView>();
    else
        view = std::make_unique<QTableView>();
    view->setModel(&jobs);
    new FileDropTarget(view.get(), jobs);
    PaintCounter painted;
    view->viewport()->installEventFilter(&painted);
    view->resize(330, 201);
    Bench::showSettled(*view);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.path())});
    const QPoint at(20, 20);
    const long rssBefore = TestSupport::residentKiB();

    QElapsedTimer clock;
    clock.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    const qint64 dropMs = clock.elapsed();

    view->scrollToBottom();
    const QModelIndex last = jobs.index(jobs.count() - 1, 0);
    const int paintsBefore = painted.paints;
    while (!(last.isValid() && painted.paints > paintsBefore &&
             view->viewport()->rect().intersects(view->visualRect(last))))
        QApplication::processEvents();
    const qint64 shownMs = clock.elapsed();
    const long rssAfter = TestSupport::residentKiB();

    clock.restart();
    FolderContents listed;
    listFolder(folder.path(), listed);
    const qint64 listingMs = clock.elapsed();
    clock.restart();
    sortAsFileManagers(listed.files);
    const qint64 sortingMs = clock.elapsed();

    std::printf("view: %s\n", qPrintable(viewKind));
    std::printf("files in the dropped folder: %d, entries: %d\n", files, jobs.count());
    std::printf("drop handled (listing + append): %lld ms\n", static_cast<long long>(dropMs));
    std::printf("  of which the folder listing alone: %lld ms\n",
                static_cast<long long>(listingMs));
    std::printf("  of which sorting the names as file managers do: %lld ms\n",
                static_cast<long long>(sortingMs));
    std::printf("drop to last entry shown: %lld ms\n", static_cast<long long>(shownMs));
    std::printf("resident memory: %ld KiB before, %ld KiB after, growth %ld KiB\n", rssBefore,
                rssAfter, rssAfter - rssBefore);
    return jobs.count() == files ? 0 : 1;
}
