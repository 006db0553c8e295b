#include "Models/PrivateFiles.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Only takes permissions away: a folder the user made read-only stays so.
void narrowMode(const QString& path, bool folder, mode_t allowed) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // lstat: a symbolic link is not followed to someone else's file.
    if (lstat(name.constData(), &status) != 0 || status.st_uid != geteuid() ||
        (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))) {
        return;
    }
    const mode_t mode = status.st_mode & 07777;
    if ((mode & allowed) != mode) {
        chmod(name.constData(), mode & allowed);
    }
}

} // namespace

void keepFolderPrivate(const QString& path) {
    narrowMode(path, true, S_IRWXU);
}

void keepFilePrivate(const QString& path) {
    narrowMode(path, false, S_IRUSR | S_IWUSR);
}

} // namespace tolvan
