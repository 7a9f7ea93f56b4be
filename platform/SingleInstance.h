#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QSocketNotifier;

namespace veltrac {

// Where the lock of the single instance may live, as the desktop gives them.
struct TLockFolderPlaces {
    QString runtimeFolder;               // $XDG_RUNTIME_DIR
    std::function<QString()> qtRuntime;  // Qt's runtime folder, asked only when needed
    QString cacheHome;                   // $XDG_CACHE_HOME
    QString home;                        // $HOME
    QString temporary = QStringLiteral("/tmp");
};

// The first private folder of the places: the runtime folder, Qt's, else one the program
// makes for itself under the user's cache folder ("Veltrac"), under the temporary folder
// ("veltrac-<uid>"), or, when another user took those first, in the home (".veltrac"). Private: an
// absolute path to a folder (not a link) of the user's that no one else may enter, short enough for
// the socket's name. Empty when there is none: the program must then not start unguarded.
QString ChooseLockFolder(const TLockFolderPlaces& places);

// One program per data folder: two copies on the same files would each overwrite the
// other's edits. The first start holds a lock for the life of its process (the system
// releases it however the process ends) and listens on a local socket named from the
// folder; a later start finds the lock taken, asks the first to come up, and ends. A first
// program that is closing no longer answers; the later start waits for it to end and then
// starts itself. The later start passes on the activation token its launcher gave it, so
// that the desktop lets the first program's window take the focus.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TStart {
        Alone,         // this process now holds the folder and listens for later starts
        BroughtUp,     // another process holds it, and has answered that it comes up
        NotAnswering,  // another process holds it, and neither answered nor ended in time
        Failed,        // the lock could not be had at all (see Failure)
    };

    // `lockFolder` holds the lock files (see ChooseLockFolder).
    TSingleInstance(const QString& dataFolder, const QString& lockFolder,
                    QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Takes the folder, or asks the process holding it to come up, waiting up to `wait` for
    // it to answer or end.
    TStart Acquire(std::chrono::milliseconds wait = std::chrono::seconds(10));
    // Why Acquire failed, for the log.
    QString Failure() const { return failure_; }
    // The lock file and the socket in the lock folder (empty without one).
    QString LockPath() const { return lockPath_; }
    QString SocketPath() const { return socketPath_; }

    // The program is ending: later starts are no longer answered (they wait for the end).
    void StopListening();

    // ChooseLockFolder over this process's environment.
    static QString DefaultLockFolder();

    // The token that a request to come up carries (empty for none). A token that could not
    // be one (too long, control characters) is not passed on.
    void SetActivationToken(const QString& token) { activationToken_ = token; }

signals:
    // A later start on the same folder asked this program to come up, with its activation
    // token (empty when it had none).
    void ComeUpRequested(const QString& activationToken);

private:
    bool AskRunningToComeUp(std::chrono::steady_clock::time_point deadline) const;
    void Listen();
    void OnConnection();
    void Hangup(QSocketNotifier* connection);

    QString lockPath_;
    QString socketPath_;
    QString failure_;
    QString activationToken_;
    int lockFd_ = -1;
    bool listening_ = false;
    // The listening socket and the later starts connected to it (plain local sockets: the
    // program needs no network library for a few bytes between two of its processes).
    int serverFd_ = -1;
    QSocketNotifier* server_ = nullptr;
    QList<QSocketNotifier*> connections_;
};

}  // namespace veltrac
