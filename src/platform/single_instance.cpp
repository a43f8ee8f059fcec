#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace tindaro::platform {

namespace {

// The name of the first copy's local socket: one per settings folder and user.
QString serverNameOf(const QString& folder) {
    const QByteArray path = QFileInfo(folder).absoluteFilePath().toUtf8();
    return QStringLiteral("tindaro-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

QString SingleInstance::lockFileOf(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("tindaro.lock"));
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), serverName_(serverNameOf(folder)), lock_(lockFileOf(folder)) {
    QDir().mkpath(folder);
    // A running copy holds its lock for hours: never stale by age, only when its process is
    // gone.
    lock_.setStaleLockTime(0);
    if (!lock_.tryLock(0)) {
        first_ = lock_.error() != QLockFile::LockFailedError;
        return;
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

SingleInstance::~SingleInstance() = default;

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
    if (first_)
        lock_.unlock();
}

} // namespace tindaro::platform
