#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace veltrac::platform {

namespace {

constexpr char kComeUp[] = "come-up\n";

QString FolderKey(const QString& dataFolder) {
    // The same folder reached by another path (a link, "..") is the same folder.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray path =
        (canonical.isEmpty() ? QDir::cleanPath(dataFolder) : canonical).toUtf8();
    return QStringLiteral("veltrac-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& dataFolder, const QString& lockFolder,
                                 QObject* parent)
    : QObject(parent),
      lockPath_(QDir(lockFolder).filePath(FolderKey(dataFolder) + QStringLiteral(".lock"))),
      socketPath_(QDir(lockFolder).filePath(FolderKey(dataFolder) + QStringLiteral(".socket"))) {}

TSingleInstance::~TSingleInstance() {
    if (server_) {
        server_->close();
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

QString TSingleInstance::DefaultLockFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool TSingleInstance::Acquire() {
    QDir().mkpath(QFileInfo(lockPath_).path());
    lockFd_ = ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        AskRunningToComeUp();
        return false;
    }
    // Without a lock file (no runtime folder) the program still runs: better than not at all.
    // A socket left by a process that ended without closing it is stale: the lock says so.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
    server_->listen(socketPath_);
    return true;
}

void TSingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kComeUp)) {
                emit ComeUpRequested();
            }
        });
    }
}

void TSingleInstance::AskRunningToComeUp() const {
    // The first program may hold the lock but not listen yet (it is starting): retry briefly.
    const QDeadlineTimer deadline(1000);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(200)) {
            socket.write(kComeUp);
            socket.waitForBytesWritten(200);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
}

}  // namespace veltrac::platform
