// Drops a folder of many files, then a library tree of many folders with "サブフォルダも追加する"
// on, onto a shown list view, and prints how long each takes until the last entry is on screen,
// with the listing and sorting alone, and how much the resident memory grows.
//   bench_filedrop [--files N] [--folders N] [--view table|tree]
// The tree holds N files that some mode takes in N folders: artists of 49 albums each, a cover
// beside the tracks of every album, which stays out of the list.

#include "FileDrop.h"
#include "FileNameOrder.h"
#include "FolderFiles.h"
#include "FolderListing.h"
#include "JobList.h"

#include <QApplication>
#include <QDir>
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

bool makeEmptyFile(const QByteArray &name) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QByteArray numbered(const char *prefix, int number) {
    return prefix + QByteArray::number(number).rightJustified(6, '0');
}

bool makeEmptyFiles(const QString &folder, int count) {
    for (int i = 0; i < count; ++i) {
        if (!makeEmptyFile(QFile::encodeName(folder) + "/" + numbered("track", i) + ".wav"))
            return false;
    }
    return true;
}

constexpr int AlbumsPerArtist = 49;

// The artists of a library of about the given number of folders.
int artistsFor(int folders) {
    return std::max(1, folders / (AlbumsPerArtist + 1));
}

// A folder per artist and its albums; the files taken by the modes dealt out to the albums in
// turn.
bool makeLibrary(const QString &root, int files, int folders) {
    const int artists = artistsFor(folders);
    QList<QByteArray> albums;
    for (int artist = 0; artist < artists; ++artist) {
        for (int album = 0; album < AlbumsPerArtist; ++album) {
            const QByteArray path = QFile::encodeName(root) + "/" + numbered("Artist ", artist) +
                                    "/" + numbered("Album ", album);
            if (!QDir().mkpath(QFile::decodeName(path)) || !makeEmptyFile(path + "/cover.jpg"))
                return false;
            albums.append(path);
        }
    }
    for (int i = 0; i < files; ++i) {
        const QByteArray &album = albums[i % albums.size()];
        if (!makeEmptyFile(album + "/" + numbered("", i / int(albums.size()) + 1) + " Title.flac"))
            return false;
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
        // False lets the event go on to the viewport, which still has to paint. The count
        // therefore rises just before the painting itself.
        return false;
    }
};

struct DropTimes {
    qint64 handledMs = 0;
    qint64 shownMs = 0;
    long growthKiB = 0;
};

// Drops folder onto view and waits until its last entry is painted.
DropTimes dropAndShow(QAbstractItemView &view, const JobList &jobs, const PaintCounter &painted,
                      const QString &folder) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    const QPoint at(20, 20);
    const long rssBefore = TestSupport::residentKiB();
    DropTimes times;

    QElapsedTimer clock;
    clock.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    times.handledMs = clock.elapsed();

    view.scrollToBottom();
    const QModelIndex last = jobs.index(jobs.count() - 1, 0);
    const int paintsBefore = painted.paints;
    while (!(last.isValid() && painted.paints > paintsBefore &&
             view.viewport()->rect().intersects(view.visualRect(last))))
        QApplication::processEvents();
    times.shownMs = clock.elapsed();
    times.growthKiB = TestSupport::residentKiB() - rssBefore;
    return times;
}

} // namespace

int main(int argc, char *argv[]) {
    const Bench::WindowEnvironment environment;
    QApplication app(argc, argv);

    int files = 100000;
    int folders = 5000;
    QString viewKind = QStringLiteral("table");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--folders"))
            folders = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--view"))
            viewKind = args[i + 1];
    }

    QTemporaryDir folder;
    QTemporaryDir library;
    if (!folder.isValid() || !makeEmptyFiles(folder.path(), files) || !library.isValid() ||
        !makeLibrary(library.path(), files, folders)) {
        std::fprintf(stderr, "cannot create the test folders\n");
        return 1;
    }

    JobList jobs;
    std::unique_ptr<QAbstractItemView> view;
    if (viewKind == QLatin1String("tree"))
        view = std::make_unique<QTreeView>();
    else
        view = std::make_unique<QTableView>();
    view->setModel(&jobs);
    FolderDepth depth = FolderDepth::OwnFiles;
    new FileDropTarget(view.get(), jobs, [&depth] { return depth; });
    PaintCounter painted;
    view->viewport()->installEventFilter(&painted);
    view->resize(330, 201);
    Bench::showSettled(*view);

    const DropTimes flat = dropAndShow(*view, jobs, painted, folder.path());
    const int flatEntries = jobs.count();
    jobs.clear();
    depth = FolderDepth::WholeTree;
    const DropTimes tree = dropAndShow(*view, jobs, painted, library.path());
    const int treeEntries = jobs.count();

    const FileManagerOrder order;
    QElapsedTimer clock;
    clock.start();
    FolderContents listed;
    listFolder(folder.path(), listed);
    const qint64 listingMs = clock.elapsed();
    clock.restart();
    order.sort(listed.files);
    const qint64 sortingMs = clock.elapsed();
    clock.restart();
    const FolderFiles walked = folderFiles(library.path(), FolderDepth::WholeTree, order);
    const qint64 walkMs = clock.elapsed();

    std::printf("view: %s\n", qPrintable(viewKind));
    std::printf("a folder of %d files dropped: %d entries\n", files, flatEntries);
    std::printf("  drop handled (listing + append): %lld ms\n",
                static_cast<long long>(flat.handledMs));
    std::printf("    of which the folder listing alone: %lld ms\n",
                static_cast<long long>(listingMs));
    std::printf("    of which sorting the names as file managers do: %lld ms\n",
                static_cast<long long>(sortingMs));
    std::printf("  drop to last entry shown: %lld ms\n", static_cast<long long>(flat.shownMs));
    std::printf("  resident memory growth: %ld KiB\n", flat.growthKiB);
    std::printf("a tree of %d tracks and %d covers in %d folders dropped with subfolders: %d "
                "entries\n",
                files, artistsFor(folders) * AlbumsPerArtist,
                artistsFor(folders) * (AlbumsPerArtist + 1), treeEntries);
    std::printf("  drop handled (walk + append): %lld ms\n",
                static_cast<long long>(tree.handledMs));
    std::printf("    of which the walk alone (listing, each folder's identity, sorting): %lld ms\n",
                static_cast<long long>(walkMs));
    std::printf("  drop to last entry shown: %lld ms (aim: under 1500 ms)\n",
                static_cast<long long>(tree.shownMs));
    std::printf("  resident memory growth: %ld KiB\n", tree.growthKiB);
    return flatEntries == files && treeEntries == files && walked.paths.size() == files ? 0 : 1;
}
