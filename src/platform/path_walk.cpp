#include "path_walk.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tindaro::platform {

PathEnd::PathEnd(int folder, QByteArray name, std::optional<uid_t> owner)
    : folder_(folder), name_(std::move(name)), owner_(owner) {}

PathEnd::PathEnd(PathEnd&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), name_(std::move(other.name_)),
      owner_(other.owner_) {}

PathEnd& PathEnd::operator=(PathEnd&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0)
            ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
        owner_ = other.owner_;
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

// A link of one of these may lead anywhere: this process could go there itself, and root
// could anyway.
bool trusted(uid_t owner) {
    return owner == 0 || owner == ::geteuid();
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

int openRoot() {
    return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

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
        folder_.reset(path.startsWith('/') ? openRoot()
                                           : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder_.get() < 0)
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
                if (name == "..") {
                    folder_.reset(::openat(folder_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                    if (folder_.get() < 0)
                        return {};
                }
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
            if (S_ISLNK(st.st_mode) && (!isLast || last_ == LastName::Follow)) {
                if (!follow(found.get(), st, rest))
                    return {};
                continue;
            }
            if (isLast) {
                // Every link still being walked led here.
                if (!arrive(0, st.st_uid))
                    return {};
                return PathEnd(folder_.release(), name, endOwner_);
            }
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return {};
            }
            folder_.reset(found.release());
            todo_ = rest;
            if (!arrive(todo_.size(), st.st_uid))
                return {};
        }
    }

private:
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
        struct stat st {};
        return ::fstat(folder_.get(), &st) == 0 && arrive(todo_.size(), st.st_uid);
    }

    // The last name names nothing yet: a file made there is made in this folder, which every
    // link still being walked must lead into.
    PathEnd endBeforeAFile(const QByteArray& name) {
        if (!pending_.empty()) {
            struct stat st {};
            if (::fstat(folder_.get(), &st) != 0 || !arrive(0, st.st_uid))
                return {};
        }
        return PathEnd(folder_.release(), name, endOwner_);
    }

    // Makes the missing folder `name` in this one. Under a link of another user's, the folder
    // must be that user's, and what is made in it is given to the user: it is theirs, as the
    // file at the end of the link will be.
    bool makeFolder(const QByteArray& name) {
        struct stat here {};
        if (!pending_.empty()) {
            if (::fstat(folder_.get(), &here) != 0)
                return false;
            for (const Pending& p : pending_) {
                if (p.owner != here.st_uid) {
                    errno = EPERM;
                    return false;
                }
            }
        }
        if (::mkdirat(folder_.get(), name.constData(), 0777) != 0) {
            // Made meanwhile by someone else; but someone who removes it as fast as it comes
            // would keep the walk going round.
            if (errno != EEXIST || ++raced_ > kMaxLinks) {
                errno = errno == EEXIST ? ELOOP : errno;
                return false;
            }
            return true;
        }
        if (!pending_.empty()) {
            const Fd made(::openat(folder_.get(), name.constData(),
                                   O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
            struct stat st {};
            if (made.get() >= 0 && ::fstat(made.get(), &st) == 0 && st.st_uid == ::geteuid() &&
                st.st_uid != here.st_uid) {
                [[maybe_unused]] const int given = ::fchownat(
                    made.get(), "", here.st_uid, here.st_gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
            }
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
        if (target.startsWith('/')) {
            folder_.reset(openRoot());
            if (folder_.get() < 0)
                return false;
        }
        target = withoutLeadingSlashes(target);
        todo_ = rest.isEmpty() ? target : target + '/' + rest;
        // A link to "/" is at its end already.
        return !target.isEmpty() || arriveAtFolder();
    }

    LastName last_;
    MissingFolders missing_;
    Fd folder_;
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

} // namespace tindaro::platform
