#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace veltrac::platform {

// One program per data folder: two copies on the same files would each overwrite the
// other's edits. The first start holds a lock for the life of its process (the system
// releases it however the process ends) and listens on a local socket named from the
// folder; a later start finds the lock taken, asks the first to come up, and ends. The later
// start passes on the activation token its launcher gave it, so that the desktop lets the
// first program's window take the focus.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // `lockFolder` holds the lock files (the user's runtime folder in the program).
    TSingleInstance(const QString& dataFolder, const QString& lockFolder,
                    QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the folder's program: it then listens for requests.
    // False when another process holds the folder; that one has been asked to come up
    // (as far as it could be reached within about a second).
    bool Acquire();

    // The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder Qt provides).
    static QString DefaultLockFolder();

    // The token that a request to come up carries (empty for none). A token that could not
    // be one (too long, control characters) is not passed on.
    void SetActivationToken(const QString& token) { activationToken_ = token; }

signals:
    // A later start on the same folder asked this program to come up, with its activation
    // token (empty when it had none).
    void ComeUpRequested(const QString& activationToken);

private:
    void AskRunningToComeUp() const;
    void OnConnection();

    QString lockPath_;
    QString socketPath_;
    QString activationToken_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

}  // namespace veltrac::platform
