#pragma once

#include "platform/TrayIcon.h"

#include <QString>
#include <cstdint>

class QDBusServiceWatcher;
class QDBusPendingCallWatcher;

namespace veltrac::platform {

class TStatusNotifierItem;

// The notification areas on the session bus (StatusNotifierItem): the watcher's name is
// followed, and its hosts through its signals, for the whole run. The icon is an object of
// the program's own on a connection of its own, opened to show it and closed to take it out
// (a watcher drops an item when its connection goes). Qt's own icon of this kind cannot be
// used: Qt decides once, when its first icon is made, whether a host exists, and never looks
// again.
class TStatusNotifierPath final : public ITrayPath {
    Q_OBJECT
public:
    explicit TStatusNotifierPath(QObject* parent = nullptr);
    ~TStatusNotifierPath() override;
    void Watch() override;
    bool HostPresent() const override;
    void Show(const QIcon& icon, const QString& tooltip) override;
    void Hide() override;
    bool Shown() const override;

private slots:
    void WatcherOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void HostsChanged();

private:
    // Asks the watcher whether a host is registered; `wait` for the first answer, at start.
    void AskHosts(bool wait);
    void TakeHostsAnswer(bool hosts);
    void Register();
    void CloseConnection();

    QDBusServiceWatcher* watcher_ = nullptr;
    bool hosts_ = false;             // a watcher is there with at least one host
    bool refused_ = false;           // the watcher refused the icon, until it or its hosts change
    bool showing_ = false;           // asked to show the icon
    bool registered_ = false;        // the watcher took the icon
    std::uint64_t registering_ = 0;  // the registration awaiting the watcher's answer
    // Answers to calls made before the latest change are stale.
    std::uint64_t hostsQuestion_ = 0;
    std::uint64_t registration_ = 0;
    QString connectionName_;  // the icon's connection while it is open
    TStatusNotifierItem* item_ = nullptr;
};

}  // namespace veltrac::platform
