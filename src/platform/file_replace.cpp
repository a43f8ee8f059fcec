#include "file_replace.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tindaro::platform {

ssize_t FileCalls::write(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}

int FileCalls::close(int fd) {
    return ::close(fd);
}

int FileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileCalls::openUnnamed(const char* folder) {
    return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

FileCalls& FileCalls::system() {
    static FileCalls calls;
    return calls;
}

namespace {

// Links followed from the record's name to its file at most, as the system follows in one path.
constexpr int kMaxLinks = 40;

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file that `path` finally names: while a link stands there, what it names, a relative
// link read from the folder that holds the link. The path is never shortened as text: a ".."
// after a link to a folder means what the system makes of it. Empty when the links go round
// (more than kMaxLinks) or one cannot be read.
QByteArray finalPath(QByteArray path) {
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (links == kMaxLinks)
            return {};
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), PATH_MAX);
        if (n <= 0 || n >= PATH_MAX)
            return {};
        target.truncate(n);
        if (target.startsWith('/')) {
            path = target;
        } else {
            const QByteArray folder = folderOf(path);
            path = folder.endsWith('/') ? folder + target : folder + '/' + target;
        }
    }
}

// Makes `folder` and the folders above it that are missing.
bool makeFolders(const QByteArray& folder, int depth = 0) {
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT || depth > 256)
        return false;
    const QByteArray parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent, depth + 1))
        return false;
    if (::mkdir(folder.constData(), 0777) == 0)
        return true;
    return errno == EEXIST && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr char kNameDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// The store's own mark in the names of its new files. People name their copies of a file
// "name.backup", "name.240101", "name.orig" and the like, and programs add "~", ".swp" or
// ".rpmnew": none of them gives a hidden name with this mark in it.
constexpr char kStoreMark[] = ".tindaro-store-";
constexpr qsizetype kSuffixLength = 12;

// The start of every name newNameBeside gives for a file named `name`.
QByteArray stemBeside(const QByteArray& name) {
    return '.' + name + kStoreMark;
}

// The folder entry a new file for `target` is named: ".name.tindaro-store-XXXXXXXXXXXX", twelve
// of [0-9a-z], in the target's folder.
QByteArray newNameBeside(const QByteArray& target) {
    QByteArray name = folderOf(target) + '/' + stemBeside(nameOf(target));
    for (qsizetype i = 0; i < kSuffixLength; ++i)
        name += kNameDigits[QRandomGenerator::global()->bounded(36)];
    return name;
}

// Whether `entry` is a name newNameBeside gives, of the stem for its file's name.
bool isNameBeside(const QByteArray& entry, const QByteArray& stem) {
    if (entry.size() != stem.size() + kSuffixLength || !entry.startsWith(stem))
        return false;
    for (qsizetype i = stem.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Opens a file of a new name beside `target`, for writing only.
int openNewFileBeside(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newNameBeside(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(FileCalls& calls, int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = calls.write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing written with room asked for is a full disk that did not say so.
        if (n <= 0 || static_cast<std::size_t>(n) > left)
            return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the file open on `fd` (for reading) holds exactly `bytes`.
bool holdsExactly(int fd, const QByteArray& bytes) {
    QByteArray read;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(read.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        read.append(buffer, n);
        if (read.size() > bytes.size())
            return false;
    }
    return read == bytes;
}

bool holdsExactly(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool holds = holdsExactly(fd, bytes);
    ::close(fd);
    return holds;
}

long long milliseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The new file gets the old one's owner and group, where the process may give them (root
// storing a user's record must not leave it to root), and its permissions; and a modification
// time that differs from the old one's in the millisecond when both are of one size: QSettings
// keeps what it read of a file until it sees the file's size or time to the millisecond change.
// (A file system that keeps whole seconds only drops the difference; nothing of the store's own
// relies on it.)
bool matchOldFile(int fd, const QByteArray& target) {
    struct stat old {};
    if (::stat(target.constData(), &old) != 0)
        return errno == ENOENT;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    // Before the permissions: a change of owner may clear the set-user and set-group bits.
    // What the process may not give stays its own: a user who may not give the file to its
    // owner may still give it the group, being one of its members.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (now.st_size != old.st_size || milliseconds(now.st_mtim) != milliseconds(old.st_mtim))
        return true;
    const long long later = milliseconds(old.st_mtim) + 1;
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(later / 1000), static_cast<long>(later % 1000) * 1000000}};
    return ::futimens(fd, times) == 0;
}

void flushFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the unnamed file open on `fd` a new name beside `target`.
bool nameUnnamedFile(int fd, const QByteArray& target, QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newNameBeside(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return true;
        if (errno == EEXIST)
            continue;
        // Without /proc, a process that may read every file can link the descriptor itself.
        if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

enum class Outcome { Replaced, Failed, NoUnnamedFile };

// The new file is made without a name in the final file's folder, so a process killed before
// it is in place leaves nothing behind; it gets a name only for the rename.
Outcome replaceThroughUnnamedFile(const QByteArray& target, const QByteArray& folder,
                                  const QByteArray& bytes, FileCalls& calls) {
    const int fd = calls.openUnnamed(folder.constData());
    if (fd < 0)
        return Outcome::NoUnnamedFile;
    const bool written = writeAll(calls, fd, bytes) && matchOldFile(fd, target) &&
                         calls.fsync(fd) == 0 && holdsExactly(fd, bytes);
    QByteArray name;
    if (written && !nameUnnamedFile(fd, target, name)) {
        calls.close(fd);
        return Outcome::NoUnnamedFile;
    }
    // A close can report a write that failed late; the descriptor is gone either way.
    bool ok = calls.close(fd) == 0 && written;
    ok = ok && calls.rename(name.constData(), target.constData()) == 0;
    if (!ok) {
        if (!name.isEmpty())
            ::unlink(name.constData());
        return Outcome::Failed;
    }
    return Outcome::Replaced;
}

// Where the file system makes no unnamed files: a new file named beside the final one.
bool replaceThroughNamedFile(const QByteArray& target, const QByteArray& bytes, FileCalls& calls) {
    QByteArray name;
    const int fd = openNewFileBeside(target, name);
    if (fd < 0)
        return false;
    bool ok = writeAll(calls, fd, bytes) && matchOldFile(fd, target) && calls.fsync(fd) == 0;
    ok = calls.close(fd) == 0 && ok;
    ok = ok && holdsExactly(name, bytes) && calls.rename(name.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& bytes, FileCalls& calls) {
    const QByteArray target = finalPath(QFile::encodeName(path));
    if (target.isEmpty())
        return false;
    const QByteArray folder = folderOf(target);
    if (!makeFolders(folder))
        return false;
    // A file that is there but may not be written is left as it is, though its folder would
    // let a new file take its place; so is anything there but a plain file.
    const int old = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (old >= 0) {
        struct stat st {};
        const bool plain = ::fstat(old, &st) == 0 && S_ISREG(st.st_mode);
        ::close(old);
        if (!plain)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    const Outcome outcome = replaceThroughUnnamedFile(target, folder, bytes, calls);
    if (outcome == Outcome::Failed ||
        (outcome == Outcome::NoUnnamedFile && !replaceThroughNamedFile(target, bytes, calls)))
        return false;
    // The new file is in place now. A folder that cannot be flushed leaves it there: the
    // record reads as stored, and only a crash before the disk catches up could undo it.
    flushFolder(folder);
    return true;
}

bool readWholeFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

void removeLeftovers(const QString& path) {
    const QByteArray target = finalPath(QFile::encodeName(path));
    if (target.isEmpty())
        return;
    const QByteArray stem = stemBeside(nameOf(target));
    const int folderFd = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        return;
    }
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray entryName(entry->d_name);
        if (isNameBeside(entryName, stem))
            found << entryName;
    }
    const uid_t self = ::geteuid();
    for (const QByteArray& entry : found) {
        // Only what a store of this user's left: a plain file of one name, the user's own. A
        // link, a folder, a file with another name too or another user's file is not.
        struct stat st {};
        if (::fstatat(folderFd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == self)
            ::unlinkat(folderFd, entry.constData(), 0);
    }
    ::closedir(folder);
}

} // namespace tindaro::platform
