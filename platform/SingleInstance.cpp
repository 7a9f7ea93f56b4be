#include "platform/SingleInstance.h"

#include "core/FollowedPath.h"
#include "core/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace veltrac {

namespace {

constexpr char kComeUp[] = "come-up\n";
// The first program's answer: it is running and comes up.
constexpr char kComingUp[] = "ok\n";
constexpr int kListenAttempts = 3;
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

// The socket's address; false when the path does not fit (the lock folder is chosen so that
// it does).
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

int LocalSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits for `events` on `fd` until `deadline`; false when the time ran out first.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wanted{fd, events, 0};
        const int ready = ::poll(&wanted, 1,
                                 static_cast<int>(std::min<std::int64_t>(
                                     left.count(), std::numeric_limits<int>::max())));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Sends all of `bytes` before `deadline` (never a SIGPIPE: the other end may be gone).
bool SendAll(int fd, const QByteArray& bytes, std::chrono::steady_clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent,
                                 static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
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
    if (QString own = OwnPrivateFolder(
            places.temporary,
            QStringLiteral("veltrac-%1").arg(static_cast<qulonglong>(::geteuid())));
        !own.isEmpty()) {
        return own;
    }
    // A name in the shared temporary folder that another user took first is no reason not
    // to start: the home is the user's alone.
    return QDir::isAbsolutePath(places.home)
               ? OwnPrivateFolder(places.home, QStringLiteral(".veltrac"))
               : QString();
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
    StopListening();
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
            Log("another Veltrac holds this folder: asking it to come up, or waiting for its "
                "end");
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
    sockaddr_un address{};
    if (!SocketAddress(socketPath_, address)) {
        Log("cannot listen on " + QFile::encodeName(socketPath_).toStdString() +
            ": the path is too long");
        return;
    }
    const QByteArray path = QFile::encodeName(socketPath_);
    for (int attempt = 0; attempt < kListenAttempts && !listening_; ++attempt) {
        serverFd_ = LocalSocket();
        if (serverFd_ < 0) {
            break;
        }
        // A socket left by a process that ended without closing it is stale: the lock, now
        // held, says so. The folder is the user's alone; the socket is too.
        ::unlink(path.constData());
        listening_ =
            ::bind(serverFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(path.constData(), 0600) == 0 && ::listen(serverFd_, 8) == 0;
        if (!listening_) {
            const int error = errno;
            ::close(serverFd_);
            serverFd_ = -1;
            errno = error;
        }
    }
    if (!listening_) {
        // Still the folder's only program; a later start just cannot bring this one up.
        Log("cannot listen on " + path.toStdString() + ": " + std::strerror(errno));
        return;
    }
    server_ = new QSocketNotifier(serverFd_, QSocketNotifier::Read, this);
    connect(server_, &QSocketNotifier::activated, this, &TSingleInstance::OnConnection);
}

void TSingleInstance::StopListening() {
    listening_ = false;
    if (server_) {
        delete server_;
        server_ = nullptr;
        ::close(serverFd_);
        serverFd_ = -1;
        // The lock is still held: no later start has bound the name since.
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    // Those already connected get no answer either: they wait for this process to end.
    while (!connections_.isEmpty()) {
        Hangup(connections_.front());
    }
}

void TSingleInstance::Hangup(QSocketNotifier* connection) {
    connections_.removeOne(connection);
    connection->setEnabled(false);
    ::close(static_cast<int>(connection->socket()));
    connection->deleteLater();
}

void TSingleInstance::OnConnection() {
    for (;;) {
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;  // none waiting (or one that went before it was taken)
        }
        auto* connection = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connections_.append(connection);
        auto request = std::make_shared<QByteArray>();
        connect(connection, &QSocketNotifier::activated, this, [this, connection, fd, request] {
            char bytes[256];
            const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                return;
            }
            if (n <= 0 || !listening_) {
                Hangup(connection);
                return;
            }
            request->append(bytes, n);
            if (const auto token = ComeUpToken(*request)) {
                request->clear();
                // Three bytes into an empty socket's buffer: the send cannot block.
                ::send(fd, kComingUp, sizeof kComingUp - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                emit ComeUpRequested(*token);
            } else if (request->size() > kLongestRequest) {
                Hangup(connection);
            }
        });
    }
}

bool TSingleInstance::AskRunningToComeUp(std::chrono::steady_clock::time_point deadline) const {
    sockaddr_un address{};
    if (!SocketAddress(socketPath_, address)) {
        return false;
    }
    const TFd connection(LocalSocket());
    const int fd = connection.Get();
    if (fd < 0) {
        return false;
    }
    // A connection is made at once or refused (no one listens yet, or any more); a full
    // backlog gets a short wait.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        if (error == EAGAIN || error == EINPROGRESS) {
            socklen_t length = sizeof error;
            if (!WaitFor(fd, POLLOUT,
                         std::min(deadline, std::chrono::steady_clock::now() +
                                                std::chrono::milliseconds(200))) ||
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                return false;
            }
        } else {
            return false;
        }
    }
    QByteArray request;
    const QByteArray token = activationToken_.toLatin1();
    if (IsTokenText(token) && activationToken_ == QString::fromLatin1(token)) {
        request += kTokenPrefix + token + '\n';
    }
    request += kComeUp;
    if (!SendAll(fd, request, deadline)) {
        return false;
    }
    // A program busy closing reads nothing, and ends without an answer.
    QByteArray answer;
    while (!answer.contains(kComingUp) && WaitFor(fd, POLLIN, deadline)) {
        char bytes[64];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            break;
        }
        if (n > 0) {
            answer.append(bytes, n);
        }
    }
    return answer.contains(kComingUp);
}

}  // namespace veltrac
