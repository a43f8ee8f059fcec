#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace tindaro::platform {

// The owner and group of a folder.
struct FolderOwner {
    uid_t user = 0;
    gid_t group = 0;
};

// Where a path leads: the folder that holds its last name, held open, and that name. Whatever
// is done at the end of the path is done through the open folder (openat, renameat...), so
// nothing on the way can be swapped for a link once it has been walked.
class PathEnd {
public:
    PathEnd() = default;
    PathEnd(int folder, QByteArray name, std::optional<uid_t> linkOwner,
            std::optional<FolderOwner> othersFolder);
    PathEnd(PathEnd&& other) noexcept;
    PathEnd& operator=(PathEnd&& other) noexcept;
    PathEnd(const PathEnd&) = delete;
    PathEnd& operator=(const PathEnd&) = delete;
    ~PathEnd();

    // False when the walk did not get there (errno says why; see walkPath).
    bool reached() const { return folder_ >= 0; }
    // The folder, open for use as the folder of the *at calls (O_PATH).
    int folder() const { return folder_; }
    // The last name of the path, in folder().
    const QByteArray& name() const { return name_; }
    // Whether a file of status `st` found in folder() is one to take: in a folder of another
    // user's, only what is that user's.
    bool mayTake(const struct stat& st) const {
        return !othersFolder_ || st.st_uid == othersFolder_->user;
    }
    // Whether a file found at the end, of status `st`, is one the path may lead to: one to
    // take, and where a link of another user's led here, only a file of that user's.
    bool mayLeadTo(const struct stat& st) const {
        return mayTake(st) && (!linkOwner_ || st.st_uid == *linkOwner_);
    }
    // The owner and group of folder(), where it is another user's than root's and this
    // process's: what is made in it must be theirs (see makeAs).
    std::optional<FolderOwner> othersFolder() const { return othersFolder_; }

private:
    int folder_ = -1;
    QByteArray name_;
    std::optional<uid_t> linkOwner_;
    std::optional<FolderOwner> othersFolder_;
};

enum class LastName { Follow, Keep };
enum class MissingFolders { Fail, Make };

// Walks `path` one name at a time, as the system would, from the root folder or the working
// folder, following symbolic links (at most 40, like the system) with the rules careful system
// tools keep when they resolve a path for root:
// - a step from a folder that belongs to a user other than root and other than this process's
//   takes only what belongs to that same user (a link, a folder, the file at the end; ".." too):
//   what another user may put in their folder can lead nobody else anywhere;
// - a link that belongs to such a user is followed only to a file or folder of that same user
//   (a link that names nothing yet, only into a folder of that user's). So another user's link
//   can never lead this process to read or write what that user could not.
//
// The last name is followed too where it is a link, unless `last` is Keep. Folders missing on
// the way are made where `missing` is Make; in a folder of another user's they are made that
// user's (see makeAs), or not at all. A path that leads nowhere (empty, ending in a folder's
// "." or "..", a name that is not a folder on the way) is not reached, and neither is one the
// rules refuse; errno then says why: ENOENT a folder on the way is missing, ELOOP too many
// links, EPERM a rule refuses a step, else the system's error.
PathEnd walkPath(const QByteArray& path, LastName last, MissingFolders missing);

// Runs `make`, a call that makes one folder or file, so that what it makes belongs to `owner`
// where one is given: root takes that user's and group's identity for file system calls for
// this call alone (setfsuid, setfsgid, on this thread), so what it makes in a folder of a
// user's is the user's from the moment it is there, never root's for a while, and is made only
// where the user could make it. Another process cannot make anything another user's: nothing
// is made then, and the answer is -1 with errno EPERM. Else `make`'s answer, with its errno.
int makeAs(const std::optional<FolderOwner>& owner, const std::function<int()>& make);

// Opens the plain file at the end of `end` with `flags` (O_RDONLY, O_WRONLY or O_RDWR, more
// flags besides) after looking at it without opening it: only a plain file that the path may
// lead to (mayLeadTo) is opened, so a pipe, a device, a folder or a file the rules refuse is
// never opened, read or waited on. The last name is never followed as a link; the descriptor
// is closed at exec. `st` gets the file's status. -1 with errno ENOENT where nothing is there,
// EPERM where the rules refuse the file, EINVAL where it is not a plain file, EAGAIN where
// another file took its place between the look and the open; else the system's error.
int openPlainFile(const PathEnd& end, int flags, struct stat& st);

} // namespace tindaro::platform
