#pragma once

#include <QByteArray>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace tindaro::platform {

// Where a path leads: the folder that holds its last name, held open, and that name. Whatever
// is done at the end of the path is done through the open folder (openat, renameat...), so
// nothing on the way can be swapped for a link once it has been walked.
class PathEnd {
public:
    PathEnd() = default;
    PathEnd(int folder, QByteArray name, std::optional<uid_t> owner);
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
    // Whether a file found at the end, of status `st`, is one the path may lead to: where a
    // link of another user's led here, only a file of that user's is.
    bool mayLeadTo(const struct stat& st) const { return !owner_ || st.st_uid == *owner_; }
    // The user whose link led here, if one did.
    std::optional<uid_t> linkOwner() const { return owner_; }

private:
    int folder_ = -1;
    QByteArray name_;
    std::optional<uid_t> owner_;
};

enum class LastName { Follow, Keep };
enum class MissingFolders { Fail, Make };

// Walks `path` one name at a time, as the system would, from the root folder or the working
// folder, following symbolic links (at most 40, like the system) with one rule more, the one
// careful system tools keep when they resolve a path for root: a link that belongs to a user
// other than this process's and other than root is followed only to a file or folder of that
// same user (a link that names nothing yet, only into a folder of that user's). So another
// user's link can never lead this process to write what that user could not.
//
// The last name is followed too where it is a link, unless `last` is Keep. Folders missing on
// the way are made where `missing` is Make. A path that leads nowhere (empty, ending in a
// folder's "." or "..", a name that is not a folder on the way) is not reached, and neither is
// one the rule refuses; errno then says why: ENOENT a folder on the way is missing, ELOOP too
// many links, EPERM a link of another user's leads to what that user does not own, else the
// system's error.
PathEnd walkPath(const QByteArray& path, LastName last, MissingFolders missing);

} // namespace tindaro::platform
