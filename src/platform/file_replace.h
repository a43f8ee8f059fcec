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
    virtual int rename(const char* from, const char* to);
    // Opens a new file without a name in `folder`, for reading and writing (open with
    // O_TMPFILE); -1 where the file system makes none.
    virtual int openUnnamed(const char* folder);

    // The system's own calls.
    static FileCalls& system();
};

// Replaces the file at `path` with `bytes`, whole or not at all. Where `path` is a symbolic
// link, or a chain of them, the file the chain finally names is replaced and the links stay as
// they are; a link that names no file yet gets its file made. The bytes go to a new file in the
// final file's folder (made if missing): an unnamed one where the file system offers it, else
// one named beside it (see removeLeftovers). Every write, the flush to the disk and the close
// are checked, the new file is read back and compared, then takes the old one's place in one
// rename, and the folder is flushed. Any failure before the rename leaves `path` as it was and
// no new file behind. Returns whether `path` now holds `bytes`.
//
// An old file that may not be written is not replaced, and neither is one behind a loop of
// links. The new file keeps the old one's permissions, and its owner and group where the
// process may give them (as root it may); a file made new is the process's own. A reader that
// tells a changed file by its size and its modification time to the millisecond (QSettings
// does) sees the change wherever the file system keeps times that fine. Every descriptor is
// opened close-on-exec.
bool replaceFile(const QString& path, const QByteArray& bytes,
                 FileCalls& calls = FileCalls::system());

// Reads the whole file at `path`, through links. True with no bytes when there is no file there
// (a missing file, a link to none); false when something is there that cannot be read whole,
// or is not a plain file.
bool readWholeFile(const QString& path, QByteArray& bytes);

// Removes what replaceFile left when the process was killed while it ran: in the folder of the
// file that `path` finally names, the files of exactly the form replaceFile names its new files
// (".<name>.tindaro-store-" and twelve of [0-9a-z], a form no person or other program gives)
// that are plain files of one name, owned by the process's user. Nothing else is touched: no
// link, no folder, no other name, no other user's file; files named as earlier versions named
// them stay too, since people name their own copies that way. Only while no other process may
// be replacing the same file, or it could lose its new file.
void removeLeftovers(const QString& path);

} // namespace tindaro::platform
