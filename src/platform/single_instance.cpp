#include "single_instance.h"

#include "path_walk.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tindaro::platform {

namespace {

// The name of the first copy's local socket: one per settings folder and user.
QString serverNameOf(const QString& folder) {
    const QByteArray path = QFileInfo(folder).absoluteFilePath().toUtf8();
    return QStringLiteral("tindaro-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

enum class Holder { Us, Another, Nobody };

struct Lock {
    Holder holder = Holder::Nobody;
    int fd = -1;           // open, and locked, when we hold it
    bool writable = false; // the file is ours to write
};

// Takes the system's lock on the file at `path`, made if missing with the folders on its way.
// Only a plain file is locked: the last part of the path is never followed as a link (a link
// there may point at any file of the user's), and a pipe or a device there is neither opened,
// locked nor written. The folders are walked as the settings store walks them (in a folder of
// another user's, only what is that user's is taken, and what is made there is made theirs).
// The descriptor is closed at exec, so a program started by the game never keeps the lock
// after it.
Lock lockFile(const QByteArray& path) {
    const PathEnd end = walkPath(path, LastName::Keep, MissingFolders::Make);
    if (!end.reached())
        return {};
    const int folder = end.folder();
    const char* const name = end.name().constData();
    // A few rounds: someone may put another file in the lock's place between our open and our
    // lock; then the lock is taken on what the path names now.
    for (int round = 0; round < 8; ++round) {
        Lock lock;
        struct stat opened = {};
        lock.fd = openPlainFile(end, O_RDWR, opened);
        lock.writable = lock.fd >= 0;
        // A folder that cannot be written may still hold a lock file from an earlier run:
        // the lock needs only reading.
        if (lock.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            lock.fd = openPlainFile(end, O_RDONLY, opened);
        if (lock.fd < 0 && errno == ENOENT) {
            lock.fd = makeAs(end.othersFolder(), [&] {
                return ::openat(folder, name,
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                0644);
            });
            lock.writable = lock.fd >= 0;
            if (lock.fd >= 0 && ::fstat(lock.fd, &opened) != 0) {
                ::close(lock.fd);
                return {};
            }
            // Made meanwhile by someone else: taken as it is in the next round.
            if (lock.fd < 0 && errno == EEXIST)
                continue;
        }
        if (lock.fd < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {};
        }
        if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(lock.fd);
            if (error == EWOULDBLOCK)
                return {Holder::Another};
            if (error == EINTR)
                continue;
            return {};
        }
        struct stat named = {};
        if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            lock.holder = Holder::Us;
            // A file that has other names too is someone's file: locked, but never written.
            lock.writable = lock.writable && opened.st_nlink == 1;
            return lock;
        }
        ::close(lock.fd);
    }
    return {};
}

} // namespace

QString SingleInstance::lockFileOf(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("tindaro.lock"));
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), serverName_(serverNameOf(folder)) {
    const Lock lock = lockFile(QFile::encodeName(lockFileOf(folder)));
    if (lock.holder != Holder::Us) {
        first_ = lock.holder == Holder::Nobody;
        return;
    }
    lockFd_ = lock.fd;
    lockWritable_ = lock.writable;
    if (lockWritable_) {
        // For people only: which process holds the lock. Nothing reads it back.
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
        if (::ftruncate(lockFd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written =
                ::pwrite(lockFd_, pid.constData(), static_cast<size_t>(pid.size()), 0);
        }
    }

    // A socket left by a killed copy would block the name; the lock says no copy uses it.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit frontRequested();
        }
    });
    // Without the socket the game still runs; a later copy then only cannot bring it forward.
    server_->listen(serverName_);
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::askFirstToFront(int timeoutMs) {
    if (first_)
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The connection is the request; the first copy answers by hanging up.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

void SingleInstance::release() {
    server_.reset();
    if (lockFd_ < 0)
        return;
    // Closing the only descriptor of the file gives the lock up. The file stays, emptied of
    // the number that named this process.
    if (lockWritable_) {
        [[maybe_unused]] const int emptied = ::ftruncate(lockFd_, 0);
    }
    ::close(lockFd_);
    lockFd_ = -1;
}

} // namespace tindaro::platform
