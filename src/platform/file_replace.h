#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <sys/types.h>

namespace tindaro::platform {

// The calls that put a file's bytes on the disk, so that a test can make any of them fail or
// fall short. Each does what the system call of its name does, with its result.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual ssize_t write(int fd, const char* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    // Renames `from` to `to`, both in the folder open on `folder` (renameat).
    virtual int rename(int folder, const char* from, const char* to);
    // Opens a new file without a name in the folder open on `folder`, for reading and writing
    // (openat with O_TMPFILE); -1 where the file system makes none.
    virtual int openUnnamed(int folder);

    // The system's own calls.
    static FileCalls& system();
};

// What a read found at a path: a file, told by its device and inode, or nothing.
struct FileSeen {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileSeen&) const = default;
};

// Reads the whole file at `path`, through links, walked as walkPath walks it (path_walk.h).
// True with no bytes when there is no file there (a missing file, a link to none); false when
// something is there that cannot be read whole, or is not a plain file (a pipe, a device, a
// folder: never opened), or is one the walk's rules refuse (never opened either). `seen`, where
// given, tells which file was read.
bool readWholeFile(const QString& path, QByteArray& bytes, FileSeen* seen = nullptr);

enum class Replaced { Yes, No, NotTheFileRead };

// Replaces the file at `path`, the one `read` found there (or nothing, where it found none),
// with `bytes`, whole or not at all. Where `path` is a symbolic link, or a chain of them, the
// file the chain finally names is replaced and the links stay as they are; a link that names no
// file yet gets its file made. The path is walked as walkPath walks it (path_walk.h), so a
// folder or a link of another user's (not root's) leads only to what is that user's; else
// nothing is written. Where another file than the one read is there now, nothing is written
// either: NotTheFileRead, for the caller to read again. The bytes go to a new file in the final
// file's folder (made if missing): an unnamed one where the file system offers it, else one
// named beside it (see removeLeftovers), readable by the process's user alone until it is like
// the old file. Every write, the flush to the disk and the close are checked, the new file is
// read back and compared, the file there is looked at once more (still the one read), then the
// new file takes its place in one rename, and the folder is flushed. Any failure before the
// rename leaves `path` as it was and no new file behind. Yes: `path` now holds `bytes`.
//
// An old file that may not be written is not replaced, and neither is one behind a loop of
// links. The new file keeps the old one's permissions, and its owner and group where the
// process may give them (as root it may); where it cannot keep the owner it loses the
// set-user bit, where it cannot keep the group the set-group bit. A file made new is the
// process's own, except in a folder of another user's (whom a link of theirs may have led
// to), where it is made theirs (and so are the folders made on the way there), or not at all.
// A reader that tells a changed file by its size and its modification time to the millisecond
// (QSettings does) sees the change wherever the file system keeps times that fine. Every
// descriptor is opened close-on-exec.
Replaced replaceFile(const QString& path, const FileSeen& read, const QByteArray& bytes,
                     FileCalls& calls = FileCalls::system());

// Removes what replaceFile left when the process was killed while it ran: in the folder of the
// file that `path` finally names, the files of exactly the form replaceFile names its new files
// (".<name>.tindaro-store-" and twelve of [0-9a-z], a form no person or other program gives)
// that are plain files of one name, owned by the process's user or by the file's own owner
// (whom a store by root gives its new file before it is in place), and in a folder of another
// user's only that user's (as walkPath takes nothing else there). Nothing else is touched:
// no link, no folder, no other name, no other user's file; files named as earlier versions
// named them stay too, since people name their own copies that way. The folder is reached as
// replaceFile reaches it; one it may not reach is left alone. Only while no other process may
// be replacing the same file, or it could lose its new file.
void removeLeftovers(const QString& path);

} // namespace tindaro::platform
