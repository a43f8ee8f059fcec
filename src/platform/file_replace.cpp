#include "file_replace.h"

#include "path_walk.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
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

int FileCalls::rename(int folder, const char* from, const char* to) {
    return ::renameat(folder, from, folder, to);
}

int FileCalls::openUnnamed(int folder) {
    return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

FileCalls& FileCalls::system() {
    static FileCalls calls;
    return calls;
}

namespace {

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

// The name a new file for the file named `target` gets in its folder:
// ".name.tindaro-store-XXXXXXXXXXXX", twelve of [0-9a-z].
QByteArray newNameBeside(const QByteArray& target) {
    QByteArray name = stemBeside(target);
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

// Opens a file of a new name beside the file at `end`, for writing only, readable and
// writable by this process's user alone until it is given the record's permissions.
int openNewFileBeside(const PathEnd& end, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newNameBeside(end.name());
        const int fd = ::openat(end.folder(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

bool holdsExactly(int folder, const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool holds = holdsExactly(fd, bytes);
    ::close(fd);
    return holds;
}

long long milliseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The permissions a file made new gets: all that the process's file mode mask lets through.
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~static_cast<mode_t>(mask);
            }
        }
    }
    // Without /proc, the mask can only be read by setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// What the new file must be like to take the record's place.
struct Model {
    std::optional<struct stat> old; // the record, where one is there: the new file is like it
    std::optional<uid_t> owner;     // the owner and group to give, where there are any
    gid_t group = 0;
    mode_t mode = 0; // the permissions, set-user and set-group bits too
};

// The model of the file found at `end` (`st` where one is there): its owner, group and
// permissions. A file made new has the permissions a new file gets, and is the process's own,
// or made the folder's owner's in a folder of another user's.
Model modelAt(const PathEnd& end, const struct stat* st) {
    Model model;
    if (st) {
        model.old = *st;
        model.owner = st->st_uid;
        model.group = st->st_gid;
        model.mode = st->st_mode & 07777;
        return model;
    }
    model.mode = newFileMode();
    if (const std::optional<FolderOwner> owner = end.othersFolder()) {
        model.owner = owner->user;
        model.group = owner->group;
    }
    return model;
}

// The new file gets the model's owner and group, where the process may give them (root
// storing a user's record must not leave it to root), and its permissions, less a set-user
// bit for an owner the file did not get and a set-group bit for a group it did not get: those
// bits give the file's owner's or group's rights to whoever runs it, and neither may pass to
// someone who never had them. Where there is an old file, the new one also gets a
// modification time that differs from the old one's in the millisecond when both are of one
// size: QSettings keeps what it read of a file until it sees the file's size or time to the
// millisecond change. (A file system that keeps whole seconds only drops the difference;
// nothing of the store's own relies on it.)
bool matchModel(int fd, const Model& model) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    // Before the permissions: a change of owner may clear the set-user and set-group bits.
    // What the process may not give stays its own: a user who may not give the file to its
    // owner may still give it the group, being one of its members.
    if (model.owner && (now.st_uid != *model.owner || now.st_gid != model.group)) {
        if (::fchown(fd, *model.owner, model.group) != 0) {
            [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), model.group);
        }
        if (::fstat(fd, &now) != 0)
            return false;
    }
    mode_t mode = model.mode;
    if (model.owner && now.st_uid != *model.owner)
        mode &= ~static_cast<mode_t>(S_ISUID);
    if (model.owner && now.st_gid != model.group)
        mode &= ~static_cast<mode_t>(S_ISGID);
    if (::fchmod(fd, mode) != 0)
        return false;
    if (!model.old || now.st_size != model.old->st_size ||
        milliseconds(now.st_mtim) != milliseconds(model.old->st_mtim))
        return true;
    const long long later = milliseconds(model.old->st_mtim) + 1;
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(later / 1000), static_cast<long>(later % 1000) * 1000000}};
    return ::futimens(fd, times) == 0;
}

void flushFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the unnamed file open on `fd` a new name beside the file at `end`.
bool nameUnnamedFile(int fd, const PathEnd& end, QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newNameBeside(end.name());
        if (::linkat(AT_FDCWD, self.constData(), end.folder(), name.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // Without /proc, a process that may read every file can link the descriptor itself.
        if (::linkat(fd, "", end.folder(), name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

FileSeen seenOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino};
}

// Whether the name at `end` still names the file `seen` (or nothing, as then).
bool stillThere(const PathEnd& end, const FileSeen& seen) {
    struct stat st {};
    if (::fstatat(end.folder(), end.name().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && !seen.found;
    return seenOf(st) == seen;
}

enum class Outcome { Replaced, Failed, NoUnnamedFile, NotTheFileRead };

// Puts the new file named `name` beside the file at `end` in its place, where it is `ready`
// and the name at `end` still names the file read there (`old`); else removes it.
Outcome putInPlace(const PathEnd& end, const QByteArray& name, const FileSeen& old, bool ready,
                   FileCalls& calls) {
    const bool same = ready && stillThere(end, old);
    if (same && calls.rename(end.folder(), name.constData(), end.name().constData()) == 0)
        return Outcome::Replaced;
    if (!name.isEmpty())
        ::unlinkat(end.folder(), name.constData(), 0);
    return ready && !same ? Outcome::NotTheFileRead : Outcome::Failed;
}

// The new file is made without a name in the final file's folder, so a process killed before
// it is in place leaves nothing behind; it gets a name only for the rename.
Outcome replaceThroughUnnamedFile(const PathEnd& end, const Model& model, const FileSeen& old,
                                  const QByteArray& bytes, FileCalls& calls) {
    // Where none can be made (or not as the folder's owner), the named file is tried.
    const int fd = makeAs(end.othersFolder(), [&] { return calls.openUnnamed(end.folder()); });
    if (fd < 0)
        return Outcome::NoUnnamedFile;
    const bool written = writeAll(calls, fd, bytes) && matchModel(fd, model) &&
                         calls.fsync(fd) == 0 && holdsExactly(fd, bytes);
    QByteArray name;
    if (written && !nameUnnamedFile(fd, end, name)) {
        calls.close(fd);
        return Outcome::NoUnnamedFile;
    }
    // A close can report a write that failed late; the descriptor is gone either way.
    const bool closed = calls.close(fd) == 0 && written;
    return putInPlace(end, name, old, closed, calls);
}

// Where the file system makes no unnamed files: a new file named beside the final one.
Outcome replaceThroughNamedFile(const PathEnd& end, const Model& model, const FileSeen& old,
                                const QByteArray& bytes, FileCalls& calls) {
    QByteArray name;
    const int fd = makeAs(end.othersFolder(), [&] { return openNewFileBeside(end, name); });
    if (fd < 0)
        return Outcome::Failed;
    bool ok = writeAll(calls, fd, bytes) && matchModel(fd, model) && calls.fsync(fd) == 0;
    ok = calls.close(fd) == 0 && ok && holdsExactly(end.folder(), name, bytes);
    return putInPlace(end, name, old, ok, calls);
}

} // namespace

Replaced replaceFile(const QString& path, const FileSeen& read, const QByteArray& bytes,
                     FileCalls& calls) {
    const PathEnd end = walkPath(QFile::encodeName(path), LastName::Follow, MissingFolders::Make);
    if (!end.reached())
        return Replaced::No;
    // A file that is there but may not be written is left as it is, though its folder would
    // let a new file take its place; so is anything there but a plain file, and a file the
    // walk may not lead to.
    struct stat st {};
    const int old = openPlainFile(end, O_WRONLY, st);
    if (old >= 0)
        ::close(old);
    else if (errno == EAGAIN)
        return Replaced::NotTheFileRead;
    else if (errno != ENOENT)
        return Replaced::No;
    const FileSeen there = old >= 0 ? seenOf(st) : FileSeen{};
    if (there != read)
        return Replaced::NotTheFileRead;
    const Model model = modelAt(end, old >= 0 ? &st : nullptr);
    Outcome outcome = replaceThroughUnnamedFile(end, model, there, bytes, calls);
    if (outcome == Outcome::NoUnnamedFile)
        outcome = replaceThroughNamedFile(end, model, there, bytes, calls);
    if (outcome == Outcome::NotTheFileRead)
        return Replaced::NotTheFileRead;
    if (outcome != Outcome::Replaced)
        return Replaced::No;
    // The new file is in place now. A folder that cannot be flushed leaves it there: the
    // record reads as stored, and only a crash before the disk catches up could undo it.
    flushFolder(end.folder());
    return Replaced::Yes;
}

bool readWholeFile(const QString& path, QByteArray& bytes, FileSeen* seen) {
    bytes.clear();
    if (seen)
        *seen = {};
    // A few rounds: someone may put another file in the record's place between the look at it
    // and its open.
    for (int round = 0; round < 4; ++round) {
        const PathEnd end =
            walkPath(QFile::encodeName(path), LastName::Follow, MissingFolders::Fail);
        if (!end.reached())
            return errno == ENOENT || errno == ENOTDIR;
        struct stat st {};
        const int fd = openPlainFile(end, O_RDONLY, st);
        if (fd < 0 && errno == EAGAIN)
            continue;
        if (fd < 0)
            return errno == ENOENT;
        bool ok = true;
        char buffer[16384];
        for (;;) {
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
        if (!ok) {
            bytes.clear();
            return false;
        }
        if (seen)
            *seen = seenOf(st);
        return true;
    }
    return false;
}

void removeLeftovers(const QString& path) {
    const PathEnd end = walkPath(QFile::encodeName(path), LastName::Follow, MissingFolders::Fail);
    if (!end.reached())
        return;
    // The record's owner, where another user's record is stored: root's store gives its new
    // file the record's owner before it is in place.
    std::optional<uid_t> recordOwner;
    struct stat record {};
    if (::fstatat(end.folder(), end.name().constData(), &record, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(record.st_mode) && end.mayLeadTo(record))
        recordOwner = record.st_uid;
    const QByteArray stem = stemBeside(end.name());
    const int folderFd = ::openat(end.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        // Only what a store of this user's or of the record's owner left: a plain file of one
        // name, of one of them, and one to take from this folder. A link, a folder, a file
        // with another name too or anyone else's file is not.
        struct stat st {};
        if (::fstatat(folderFd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_nlink == 1 &&
            (st.st_uid == self || st.st_uid == recordOwner) && end.mayTake(st))
            ::unlinkat(folderFd, entry.constData(), 0);
    }
    ::closedir(folder);
}

} // namespace tindaro::platform
