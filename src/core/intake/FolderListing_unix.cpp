#include "FolderListing.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool isDotOrDotDot(const char *name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class Kind { File, Folder, Other };

// Files, links to files and links that lead nowhere (which the tool then reports); folders and
// links to them; never pipes, sockets and devices: none of them can be audio, and a pipe would
// make the tool wait until Break. The entry type usually comes with the listing; only links and
// unknown types need a look.
Kind kindOf(DIR *dir, const dirent *entry) {
    if (entry->d_type == DT_REG)
        return Kind::File;
    if (entry->d_type == DT_DIR)
        return Kind::Folder;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return Kind::Other;
    struct stat info;
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0 || S_ISREG(info.st_mode))
        return Kind::File;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

} // namespace

// Listed by hand rather than with QDir, whose listing answers "empty" for a folder it cannot read.
bool listFolder(const QString &folder, FolderContents &contents) {
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool complete = true;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        if (isDotOrDotDot(entry->d_name))
            continue;
        switch (kindOf(dir, entry)) {
        case Kind::File:
            contents.files.append(QFile::decodeName(entry->d_name));
            break;
        case Kind::Folder:
            contents.folders.append(QFile::decodeName(entry->d_name));
            break;
        case Kind::Other:
            break;
        }
    }
    closedir(dir);
    return complete;
}

// The device and the inode, which every link to the folder shares.
QByteArray folderIdentity(const QString &folder) {
    struct stat info;
    if (stat(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_dev)) + ':' +
           QByteArray::number(quint64(info.st_ino));
}
