#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace veltrac::platform {

namespace {

constexpr char kComeUp[] = "come-up\n";
// The first program's answer: it is running and comes up.
constexpr char kComingUp[] = "ok\n";
constexpr int kListenAttempts = 3;

QString FolderKey(const QString& dataFolder) {
    // The same folder reached by another path (a link, "..") is the same folder.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray path =
        (canonical.isEmpty() ? QDir::cleanPath(dataFolder) : canonical).toUtf8();
    return QStringLiteral("veltrac-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32));
}

// The longest name in the lock folder: the socket's.
constexpr qsizetype kLongestEntry = sizeof "/veltrac-" - 1 + 32 + sizeof ".socket" - 1;

// An absolute folder, not a link, of this user's, that no one else may enter, with room for
// the socket's name.
bool IsPrivateFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return false;
    }
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    return path.size() + kLongestEntry < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) &&
           ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// A folder of the program's own below `parent`, made private: created 0700 (its missing
// parents too); an existing one of this user's loses any access of others. Empty when the
// place is another user's, a link, or cannot be made.
QString OwnPrivateFolder(const QString& parent, const QString& name) {
    if (parent.isEmpty() || !QDir::isAbsolutePath(parent)) {
        return {};
    }
    // Missing parents are made as the desktop's folders are: for the user alone.
    QString made;
    for (const QString& part :
         QDir::cleanPath(parent).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        ::mkdir(QFile::encodeName(made).constData(), 0700);
    }
    const QString path = made + QLatin1Char('/') + name;
    const QByteArray encoded = QFile::encodeName(path);
    ::mkdir(encoded.constData(), 0700);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid()) {
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(encoded.constData(), 0700) != 0) {
        return {};
    }
    return IsPrivateFolder(path) ? path : QString();
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString ChooseLockFolder(const TLockFolderPlaces& places) {
    if (IsPrivateFolder(places.runtimeFolder)) {
        return places.runtimeFolder;
    }
    if (places.qtRuntime) {
        const QString qtFolder = places.qtRuntime();
        if (IsPrivateFolder(qtFolder)) {
            return qtFolder;
        }
    }
    const QString cache =
        QDir::isAbsolutePath(places.cacheHome)
            ? places.cacheHome
            : (QDir::isAbsolutePath(places.home) ? places.home + QStringLiteral("/.cache")
                                                 : QString());
    if (QString own = OwnPrivateFolder(cache, QStringLiteral("Veltrac")); !own.isEmpty()) {
        return own;
    }
    return OwnPrivateFolder(places.temporary,
                            QStringLiteral("veltrac-%1").arg(static_cast<qulonglong>(::geteuid())));
}

QString TSingleInstance::DefaultLockFolder() {
    TLockFolderPlaces places;
    places.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    places.qtRuntime = [] {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    };
    places.cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    places.home = qEnvironmentVariable("HOME");
    return ChooseLockFolder(places);
}

TSingleInstance::TSingleInstance(const QString& dataFolder, const QString& lockFolder,
                                 QObject* parent)
    : QObject(parent) {
    if (!lockFolder.isEmpty() && QDir::isAbsolutePath(lockFolder)) {
        const QString base = QDir(lockFolder).filePath(FolderKey(dataFolder));
        lockPath_ = base + QStringLiteral(".lock");
        socketPath_ = base + QStringLiteral(".socket");
    }
}

TSingleInstance::~TSingleInstance() {
    if (server_) {
        server_->close();
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

TSingleInstance::TStart TSingleInstance::Acquire(std::chrono::milliseconds wait) {
    if (lockPath_.isEmpty()) {
        failure_ = QStringLiteral("no private folder for the lock");
        return TStart::Failed;
    }
    const QByteArray lockPath = QFile::encodeName(lockPath_);
    lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {};
    if (lockFd_ < 0 || ::fstat(lockFd_, &st) != 0) {
        failure_ = lockPath_ + QStringLiteral(": ") + SystemError();
        return TStart::Failed;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        failure_ = lockPath_ + QStringLiteral(": not a file of this user's");
        return TStart::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool told = false;
    while (true) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            Listen();
            return TStart::Alone;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            failure_ = lockPath_ + QStringLiteral(": ") + SystemError();
            return TStart::Failed;
        }
        if (!told) {
            std::fprintf(stderr,
                         "Veltrac: another Veltrac holds this folder: asking it to come up, "
                         "or waiting for its end\n");
            told = true;
        }
        if (AskRunningToComeUp(deadline)) {
            return TStart::BroughtUp;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return TStart::NotAnswering;
        }
        // Held, and no answer: the first program is starting, or closing and about to end.
        QThread::msleep(50);
    }
}

void TSingleInstance::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
    for (int attempt = 0; attempt < kListenAttempts && !listening_; ++attempt) {
        // A socket left by a process that ended without closing it is stale: the lock, now
        // held, says so.
        QLocalServer::removeServer(socketPath_);
        listening_ = server_->listen(socketPath_);
    }
    if (!listening_) {
        // Still the folder's only program; a later start just cannot bring this one up.
        std::fprintf(stderr, "Veltrac: cannot listen on %s: %s\n",
                     QFile::encodeName(socketPath_).constData(),
                     server_->errorString().toLocal8Bit().constData());
    }
}

void TSingleInstance::StopListening() {
    listening_ = false;
    if (server_) {
        server_->close();
        // Those already connected get no answer either: they wait for this process to end.
        for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>()) {
            socket->abort();
        }
    }
}

void TSingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (listening_ && socket->readAll().contains(kComeUp)) {
                socket->write(kComingUp);
                socket->flush();
                emit ComeUpRequested();
            }
        });
    }
}

bool TSingleInstance::AskRunningToComeUp(std::chrono::steady_clock::time_point deadline) const {
    const auto left = [deadline] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::int64_t>(ms.count(), 1));
    };
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(std::min(left(), 200))) {
        return false;
    }
    socket.write(kComeUp);
    if (!socket.waitForBytesWritten(left())) {
        return false;
    }
    // A program busy closing reads nothing, and ends without an answer.
    QByteArray answer;
    while (!answer.contains(kComingUp) && std::chrono::steady_clock::now() < deadline &&
           socket.waitForReadyRead(left())) {
        answer += socket.readAll();
    }
    return answer.contains(kComingUp);
}

}  // namespace veltrac::platform
