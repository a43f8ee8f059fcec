/*
 * The constructor records whether the path is a folder and its permission bits, opens the folders
 * above it and a folder's files to others, and strips the write bits. As root, it then switches
 * this thread's file-system identity to nobody. The destructor gives the identity back before
 * restoring the mode, and holds() probes by trying to write.
 */
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tindaro::testing {

namespace {

constexpr unsigned int kNobody = 65534;

// Changes the mode only when some of `bits` are missing, and keeps the set-id and sticky bits
// (07777); a path that stat cannot read is left alone.
void addOthers(const QString& path, mode_t bits) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & bits) != bits)
        ::chmod(native.constData(), (st.st_mode & 07777) | bits);
}

} // namespace

ReadOnly::ReadOnly(const QString& path) : path_(path) {
    const QByteArray native = QFile::encodeName(path_);
    struct stat st = {};
    if (::stat(native.constData(), &st) != 0)
        return;
    folder_ = S_ISDIR(st.st_mode);
    mode_ = st.st_mode & 07777;
    // "nobody" must reach the path: the folders above it, up to the temporary folder, are
    // opened to others, and so are the files of a folder made read-only.
    const QString temp = QDir(QDir::tempPath()).canonicalPath();
    // Walks up from the path's parent while still strictly under the temporary folder, so the
    // temporary folder itself and everything above it are never changed.
    for (QDir d(QFileInfo(path_).canonicalPath()); d.canonicalPath().startsWith(temp + u'/');
         d.cdUp())
        addOthers(d.absolutePath(), S_IROTH | S_IXOTH);
    if (folder_) {
        for (const QFileInfo& f : QDir(path_).entryInfoList(QDir::Files | QDir::Hidden))
            addOthers(f.absoluteFilePath(), S_IROTH);
    }
    ::chmod(native.constData(), folder_ ? 0555 : 0444);
    if (::geteuid() == 0) {
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        droppedIdentity_ = true;
    }
}

ReadOnly::~ReadOnly() {
    // The identity comes back first: as nobody, the chmod below on a path nobody does not own
    // would be refused.
    if (droppedIdentity_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    ::chmod(QFile::encodeName(path_).constData(), mode_);
}

bool ReadOnly::holds() const {
    const QByteArray native = QFile::encodeName(path_);
    if (folder_) {
        const QByteArray probe = native + "/.probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    const int fd = ::open(native.constData(), O_WRONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace tindaro::testing
