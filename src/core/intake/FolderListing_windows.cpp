#include "FolderListing.h"

#include <QDir>

#include <windows.h>

namespace {

bool isDotOrDotDot(const wchar_t *name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

const wchar_t *wide(const QString &text) {
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

// Listed by hand rather than with QDir, whose listing answers "empty" for a folder it cannot read.
// Files and links to files (a link that leads nowhere is then reported by the tool); folders, and
// links and junctions to folders, which carry the folder attribute too; never devices, which
// cannot be audio.
bool listFolder(const QString &folder, FolderContents &contents) {
    QString pattern = QDir::toNativeSeparators(folder);
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    pattern += QLatin1Char('*');
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW(wide(pattern), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        // A drive's root may hold nothing at all, not even "." and "..".
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            continue;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            contents.files.append(QString::fromWCharArray(entry.cFileName));
        else if (!isDotOrDotDot(entry.cFileName))
            contents.folders.append(QString::fromWCharArray(entry.cFileName));
    } while (FindNextFileW(find, &entry));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}

// The volume's serial number and the folder's file index, which every link and junction leading
// to it shares; opening a folder at all takes the backup-semantics flag.
QByteArray folderIdentity(const QString &folder) {
    const HANDLE handle = CreateFileW(wide(QDir::toNativeSeparators(folder)), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return {};
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':' +
           QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}
