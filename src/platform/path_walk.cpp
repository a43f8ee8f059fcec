#include "path_walk.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tindaro::platform {

PathEnd::PathEnd(int folder, QByteArray name, std::optional<uid_t> linkOwner,
                 std::optional<FolderOwner> othersFolder)
    : folder_(folder), name_(std::move(name)), linkOwner_(linkOwner), othersFolder_(othersFolder) {}

PathEnd::PathEnd(PathEnd&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), name_(std::move(other.name_)),
      linkOwner_(other.linkOwner_), othersFolder_(other.othersFolder_) {}

PathEnd& PathEnd::operator=(PathEnd&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0)
            ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
        linkOwner_ = other.linkOwner_;
        othersFolder_ = other.othersFolder_;
    }
    return *this;
}

PathEnd::~PathEnd() {
    if (folder_ >= 0)
        ::close(folder_);
}

namespace {

// Links followed in one walk at most, as the system follows in one path.
constexpr int kMaxLinks = 40;

// A link or a folder of one of these may lead anywhere: this process could go there itself,
// and root could anyway.
bool trusted(uid_t owner) {
    return owner == 0 || owner == ::geteuid();
}

// The owner of a folder of status `st` where it is another user's.
std::optional<FolderOwner> othersFolder(const struct stat& st) {
    if (trusted(st.st_uid))
        return std::nullopt;
    return FolderOwner{st.st_uid, st.st_gid};
}

QByteArray withoutLeadingSlashes(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == '/')
        ++i;
    return text.mid(i);
}

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// A link of another user's being walked: its target is walked until `rest` bytes of the path
// are left, and there it must have reached something of `owner`'s.
struct Pending {
    qsizetype rest;
    uid_t owner;
};

class Walk {
public:
    Walk(LastName last, MissingFolders missing) : last_(last), missing_(missing) {}

    PathEnd run(const QByteArray& path) {
        if (path.isEmpty()) {
            errno = ENOENT;
            return {};
        }
        if (!enter(::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)))
            return {};
        todo_ = withoutLeadingSlashes(path);
        for (;;) {
            // A path that ends in a folder names no file in one.
            if (todo_.isEmpty()) {
                errno = EISDIR;
                return {};
            }
            const qsizetype slash = todo_.indexOf('/');
            const QByteArray name = slash < 0 ? todo_ : todo_.left(slash);
            const QByteArray rest =
                slash < 0 ? QByteArray() : withoutLeadingSlashes(todo_.mid(slash));
            const bool isLast = rest.isEmpty();
            if (name == "." || name == "..") {
                if (isLast) {
                    errno = EISDIR;
                    return {};
                }
                if (name == ".." && !up())
                    return {};
                todo_ = rest;
                if (!arriveAtFolder())
                    return {};
                continue;
            }
            Fd found(::openat(folder_.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (found.get() < 0) {
                if (errno != ENOENT)
                    return {};
                if (isLast)
                    return endBeforeAFile(name);
                if (missing_ == MissingFolders::Fail || !makeFolder(name))
                    return {};
                continue; // walk into it as into any folder
            }
            struct stat st {};
            if (::fstat(found.get(), &st) != 0)
                return {};
            if (!mayTake(st))
                return {};
            if (S_ISLNK(st.st_mode) && (!isLast || last_ == LastName::Follow)) {
                if (!follow(found.get(), st, rest))
                    return {};
                continue;
            }
            if (isLast) {
                // Every link still being walked led here.
                if (!arrive(0, st.st_uid))
                    return {};
                return PathEnd(folder_.release(), name, endOwner_, othersFolder(here_));
            }
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return {};
            }
            folder_.reset(found.release());
            here_ = st;
            todo_ = rest;
            if (!arrive(todo_.size(), st.st_uid))
                return {};
        }
    }

private:
    // Goes on in the folder open on `fd`.
    bool enter(int fd) {
        folder_.reset(fd);
        return fd >= 0 && ::fstat(fd, &here_) == 0;
    }

    // Whether the step from this folder to what is of status `st` in it may be taken: from a
    // folder of another user's, only to what is that user's.
    bool mayTake(const struct stat& st) const {
        if (trusted(here_.st_uid) || st.st_uid == here_.st_uid)
            return true;
        errno = EPERM;
        return false;
    }

    // To the folder above, a step as any other.
    bool up() {
        Fd above(::openat(folder_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (above.get() < 0 || ::fstat(above.get(), &st) != 0 || !mayTake(st))
            return false;
        folder_.reset(above.release());
        here_ = st;
        return true;
    }

    // The links being walked whose targets end where `rest` bytes of the path are left (or
    // fewer), at something of `owner`'s: each may lead there only if it is its own user's.
    bool arrive(qsizetype rest, uid_t owner) {
        while (!pending_.empty() && pending_.back().rest >= rest) {
            if (pending_.back().owner != owner) {
                errno = EPERM;
                return false;
            }
            if (rest == 0)
                endOwner_ = owner;
            pending_.pop_back();
        }
        return true;
    }

    bool arriveAtFolder() {
        if (pending_.empty() || pending_.back().rest < todo_.size())
            return true;
        return arrive(todo_.size(), here_.st_uid);
    }

    // The last name names nothing yet: a file made there is made in this folder, which every
    // link still being walked must lead into.
    PathEnd endBeforeAFile(const QByteArray& name) {
        if (!arrive(0, here_.st_uid))
            return {};
        return PathEnd(folder_.release(), name, endOwner_, othersFolder(here_));
    }

    // Makes the missing folder `name` in this one. Under a link of another user's, the folder
    // must be that user's; in a folder of another user's, the new folder is that user's too.
    bool makeFolder(const QByteArray& name) {
        for (const Pending& p : pending_) {
            if (p.owner != here_.st_uid) {
                errno = EPERM;
                return false;
            }
        }
        const int made = makeAs(othersFolder(here_),
                                [&] { return ::mkdirat(folder_.get(), name.constData(), 0777); });
        // Made meanwhile by someone else; but someone who removes it as fast as it comes would
        // keep the walk going round.
        if (made != 0 && (errno != EEXIST || ++raced_ > kMaxLinks)) {
            errno = errno == EEXIST ? ELOOP : errno;
            return false;
        }
        return true;
    }

    // Goes on with the target of the link open on `link`, of status `st`, then `rest`.
    bool follow(int link, const struct stat& st, const QByteArray& rest) {
        if (++links_ > kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(link, "", target.data(), PATH_MAX);
        if (n <= 0 || n >= PATH_MAX) {
            if (n >= 0)
                errno = ENAMETOOLONG;
            return false;
        }
        target.truncate(n);
        if (!trusted(st.st_uid))
            pending_.push_back({rest.size(), st.st_uid});
        if (target.startsWith('/') && !enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)))
            return false;
        target = withoutLeadingSlashes(target);
        todo_ = rest.isEmpty() ? target : target + '/' + rest;
        // A link to "/" is at its end already.
        return !target.isEmpty() || arriveAtFolder();
    }

    LastName last_;
    MissingFolders missing_;
    Fd folder_;
    struct stat here_ {}; // of folder_
    QByteArray todo_;
    std::vector<Pending> pending_;
    std::optional<uid_t> endOwner_;
    int links_ = 0;
    int raced_ = 0; // folders found made by someone else while this walk made them
};

} // namespace

PathEnd walkPath(const QByteArray& path, LastName last, MissingFolders missing) {
    return Walk(last, missing).run(path);
}

int makeAs(const std::optional<FolderOwner>& owner, const std::function<int()>& make) {
    if (!owner)
        return make();
    if (::geteuid() != 0) {
        errno = EPERM;
        return -1;
    }
    // Each call answers with the identity before it; -1 changes nothing, so it reads back the
    // identity now.
    const auto group = static_cast<gid_t>(::setfsgid(owner->group));
    const auto user = static_cast<uid_t>(::setfsuid(owner->user));
    const bool taken = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == owner->user &&
                       static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == owner->group;
    int made = -1;
    if (taken)
        made = make();
    const int error = taken ? errno : EPERM;
    ::setfsuid(user);
    ::setfsgid(group);
    errno = error;
    return made;
}

int openPlainFile(const PathEnd& end, int flags, struct stat& st) {
    const Fd look(::openat(end.folder(), end.name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (look.get() < 0 || ::fstat(look.get(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (!end.mayLeadTo(st)) {
        errno = EPERM;
        return -1;
    }
    Fd fd(::openat(end.folder(), end.name().constData(),
                   flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat opened {};
    if (fd.get() < 0)
        return errno == ENOENT || errno == ELOOP ? (errno = EAGAIN, -1) : -1;
    if (::fstat(fd.get(), &opened) != 0)
        return -1;
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        errno = EAGAIN;
        return -1;
    }
    st = opened;
    return fd.release();
}

} // namespace tindaro::platform
