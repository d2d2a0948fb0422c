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

// Files, links to files and links that lead nowhere (which the tool then reports); never folders,
// nor pipes, sockets and devices: none of them can be audio, and a pipe would make the tool wait
// until Break. The entry type usually comes with the listing; only links and unknown types need
// a look.
bool isListed(DIR *dir, const dirent *entry) {
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    return fstatat(dirfd(dir), entry->d_name, &info, 0) != 0 || S_ISREG(info.st_mode);
}

} // namespace

// Listed by hand rather than with QDir, whose listing answers "empty" for a folder it cannot read.
bool listFilesIn(const QString &folder, QStringList &files) {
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
        if (!isDotOrDotDot(entry->d_name) && isListed(dir, entry))
            files.append(QFile::decodeName(entry->d_name));
    }
    closedir(dir);
    return complete;
}
