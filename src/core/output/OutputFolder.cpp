/*
 * Turns typed text into a folder path ending in a delimiter, creates such a folder, and words what
 * is wrong with the folder of a file to be written.
 */
#include "OutputFolder.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// "~" alone or before a delimiter is the home folder, as in a shell; "~name" stays a name.
QString expandHome(const QString &path) {
    if (!path.startsWith(QLatin1Char('~')) ||
        (path.size() > 1 && !Platform::isPathDelimiter(path[1])))
        return path;
    QString home = QDir::toNativeSeparators(QDir::homePath());
    // A home that is a root already ends in a delimiter: with home "/", "~/out" must become
    // "/out", not "//out".
    if (path.size() > 1 && Platform::isPathDelimiter(home.back()))
        home.chop(1);
    return home + path.mid(1);
}

} // namespace

std::optional<QString> outputFolderOf(const QString &typed) {
    if (typed.isEmpty() || typed.startsWith(QLatin1Char('-')) || typed.contains(QLatin1Char('"')))
        return std::nullopt;
    QString folder = expandHome(typed);
    // The text was found not to be empty above, so back() has a character to look at.
    if (!Platform::isPathDelimiter(folder.back()))
        folder += Platform::pathDelimiter();
    return folder;
}

bool makeOutputFolder(const QString &folder, QString *reason) {
    std::error_code error;
    std::filesystem::create_directories(QDir(folder).filesystemPath(), error);
    // create_directories also returns false for a folder that already exists, so success is read
    // from the error code instead.
    if (!error)
        return true;
    *reason = QCoreApplication::translate("OutputFolder", "出力フォルダを作成できません: %1 (%2)")
                  .arg(folder, QString::fromLocal8Bit(error.message()));
    return false;
}

QString outputFolderTrouble(const QString &file) {
    // Only the folder that holds file is looked at; file itself need not exist yet.
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (!folder.isDir())
        return QCoreApplication::translate("OutputFolder", "出力先のフォルダ %1 はありません")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    // The access check, not the mode bits: a read-only file system refuses even root.
    if (!folder.isWritable())
        return QCoreApplication::translate("OutputFolder",
                                           "出力先のフォルダ %1 は書き込みできません")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    return QString();
}
