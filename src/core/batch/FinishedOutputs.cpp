/*
 * Moves finished temporary files to their final names, and deletes written files or what is left
 * at temporary names. Trouble goes to the log callback. Files are handled one at a time, not as a
 * set: when a later rename fails, the earlier ones keep their new names, and placed tells the
 * caller which those are.
 */
#include "FinishedOutputs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("FinishedOutputs", text);
}

} // namespace

bool placeFinishedOutputs(const QStringList &temporaryFiles, const QStringList &files,
                          bool replace, QStringList &placed, const LogNote &log) {
    for (qsizetype i = 0; i < temporaryFiles.size(); ++i) {
        const QString &from = temporaryFiles[i];
        // The lists are paired by index, so files must be at least as long as temporaryFiles.
        const QString &to = files[i];
        // A correction file the tool was not asked for is not there.
        if (!QFileInfo::exists(from))
            continue;
        if (replace) {
            std::error_code error;
            // With an error_code the rename reports failure there instead of throwing, so the
            // reason can be logged.
            std::filesystem::rename(QFileInfo(from).filesystemFilePath(),
                                    QFileInfo(to).filesystemFilePath(), error);
            if (!error) {
                placed << to;
                continue;
            }
            log(tr("書いたファイルを %1 にできません: %2 (%3)")
                    .arg(to, from, QString::fromStdString(error.message())),
                JobLog::Note::Reason);
            return false;
        }
        // Qt renames without replacing in one step where the system can (renameat2 with
        // RENAME_NOREPLACE, MoveFileEx), so a file that appeared meanwhile stays.
        QFile file(from);
        if (file.rename(to)) {
            placed << to;
            continue;
        }
        // exists() follows a link and gives false when its target is gone; isSymLink() still finds
        // the name taken.
        const QFileInfo there(to);
        log(there.exists() || there.isSymLink()
                ? tr("出力先にファイルがあります: %1").arg(to)
                : tr("書いたファイルを %1 にできません: %2 (%3)").arg(to, from, file.errorString()),
            JobLog::Note::Reason);
        return false;
    }
    return true;
}

void removeWrittenFile(const QString &file, const QString &removedNote, const LogNote &log) {
    QFile written(file);
    if (written.remove())
        log(removedNote.arg(file), JobLog::Note::Aside);
    else if (written.exists())
        log(tr("書いたファイルを削除できません: %1 (%2)").arg(file, written.errorString()),
            JobLog::Note::Detail);
}

QString removeTemporaryFiles(const QStringList &temporaryFiles, const LogNote &log) {
    QString taken;
    for (const QString &path : temporaryFiles) {
        const QFileInfo there(path);
        if (!there.exists() && !there.isSymLink())
            continue;
        QFile file(path);
        // A folder is not tried and gets no log line, yet its name counts as taken below.
        if (!there.isDir() && file.remove())
            continue;
        if (!there.isDir())
            log(tr("一時ファイルを削除できません: %1 (%2)").arg(path, file.errorString()),
                JobLog::Note::Detail);
        // The loop goes on after a failure: if a is removed but files b and c are not, both are
        // logged and b is returned.
        if (taken.isEmpty())
            taken = path;
    }
    return taken;
}
