/*
 * Joins the parts in order into a temporary file that takes the target's place only on commit, so
 * that a failure on the way leaves an existing target as it was.
 */
#include "FileJoin.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Returns false so that a caller can set the reason and leave in one statement; reason must not be
// null.
bool failed(QString *reason, const QString &file, const QString &why) {
    *reason = file + QStringLiteral(": ") + why;
    return false;
}

} // namespace

bool joinFiles(const QStringList &parts, const QString &target, QString *reason) {
    QSaveFile out(target);
    // Writing straight into target where no temporary file can be made would leave a partial
    // target behind after all.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return failed(reason, target, out.errorString());
    for (const QString &part : parts) {
        QFile in(part);
        if (!in.open(QIODevice::ReadOnly))
            return failed(reason, part, in.errorString());
        char buffer[256 * 1024];
        for (;;) {
            const qint64 got = in.read(buffer, sizeof buffer);
            if (got < 0)
                return failed(reason, part, in.errorString());
            if (got == 0)
                break;
            if (out.write(buffer, got) != got)
                return failed(reason, target, out.errorString());
        }
    }
    // Any return before this destroys out uncommitted, which discards the temporary file.
    if (!out.commit())
        return failed(reason, target, out.errorString());
    return true;
}
