#include "FolderListing.h"

#include <QDir>

#include <windows.h>

namespace {

// Files and links to files (a link that leads nowhere is then reported by the tool); never
// folders (links to folders carry the folder attribute too) nor devices, which cannot be audio.
bool isListed(const WIN32_FIND_DATAW &entry) {
    return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

} // namespace

// Listed by hand rather than with QDir, whose listing answers "empty" for a folder it cannot read.
bool listFilesIn(const QString &folder, QStringList &files) {
    QString pattern = QDir::toNativeSeparators(folder);
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    pattern += QLatin1Char('*');
    WIN32_FIND_DATAW entry;
    const HANDLE find =
        FindFirstFileExW(reinterpret_cast<const wchar_t *>(pattern.utf16()), FindExInfoBasic,
                         &entry, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        // A drive's root may hold nothing at all, not even "." and "..".
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (isListed(entry))
            files.append(QString::fromWCharArray(entry.cFileName));
    } while (FindNextFileW(find, &entry));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}
