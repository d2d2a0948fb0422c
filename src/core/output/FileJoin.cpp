#include "FileJoin.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

bool failed(QString *reason, const QString &file, const QString &why) {
    *reason = file + QStringLiteral(": ") + why;
    return false;
}

bool writeParts(const QStringList &parts, QIODevice &out, const QString &outName, QString *reason) {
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
                return failed(reason, outName, out.errorString());
        }
    }
    return true;
}

bool joinReplacing(const QStringList &parts, const QString &target, QString *reason) {
    QSaveFile out(target);
    // Writing straight into target where no temporary file can be made would leave a partial
    // target behind after all.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return failed(reason, target, out.errorString());
    if (!writeParts(parts, out, target, reason))
        return false;
    if (!out.commit())
        return failed(reason, target, out.errorString());
    return true;
}

bool joinKeeping(const QStringList &parts, const QString &target, QString *reason) {
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/sorvane.XXXXXX"));
    if (!out.open())
        return failed(reason, target, out.errorString());
    if (!writeParts(parts, out, target, reason))
        return false;
    // The system's rename without replacing (MoveFileEx without replacing, renameat2 with
    // RENAME_NOREPLACE or link), so a target that appeared meanwhile stays too; never a copy.
    if (!out.rename(target))
        return failed(reason, target, out.errorString());
    // The temporary file's object now names the target.
    out.setAutoRemove(false);
    return true;
}

} // namespace

bool joinFiles(const QStringList &parts, const QString &target, bool replace, QString *reason) {
    return replace ? joinReplacing(parts, target, reason) : joinKeeping(parts, target, reason);
}
