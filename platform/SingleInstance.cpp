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
#include <algorithm>
#include <memory>
#include <optional>

namespace veltrac::platform {

namespace {

constexpr char kComeUp[] = "come-up\n";
// Sent before kComeUp when the later start has an activation token: the prefix, the token, a
// line feed.
constexpr char kTokenPrefix[] = "activation-token ";
// Tokens are short printable strings (xdg-activation, startup notification ids); a request
// longer than this is not one of the program's own.
constexpr qsizetype kLongestToken = 512;
constexpr qsizetype kLongestRequest = sizeof kTokenPrefix + kLongestToken + sizeof kComeUp;

bool IsTokenText(const QByteArray& token) {
    return !token.isEmpty() && token.size() <= kLongestToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// The token of a complete request, empty when it carries none or one that could not be a
// token; nothing while the request is incomplete.
std::optional<QString> ComeUpToken(const QByteArray& request) {
    // The request ends with the line kComeUp; a token line, if any, comes before it.
    qsizetype end = 0;
    if (!request.startsWith(kComeUp)) {
        const qsizetype line = request.indexOf('\n' + QByteArray(kComeUp));
        if (line < 0) {
            return std::nullopt;
        }
        end = line + 1;
    }
    const QByteArray head = request.left(end);
    if (!head.startsWith(kTokenPrefix) || !head.endsWith('\n')) {
        return QString();
    }
    const QByteArray token = head.mid(sizeof kTokenPrefix - 1).chopped(1);
    return IsTokenText(token) ? QString::fromLatin1(token) : QString();
}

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
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
            *request += socket->readAll();
            if (const auto token = ComeUpToken(*request)) {
                request->clear();
                emit ComeUpRequested(*token);
            } else if (request->size() > kLongestRequest) {
                socket->abort();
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
            const QByteArray token = activationToken_.toLatin1();
            if (IsTokenText(token) && activationToken_ == QString::fromLatin1(token)) {
                socket.write(kTokenPrefix + token + '\n');
            }
            socket.write(kComeUp);
            socket.waitForBytesWritten(200);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
}

}  // namespace veltrac::platform
