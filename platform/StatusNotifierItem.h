#pragma once

#include "platform/StatusNotifierHold.h"
#include "platform/TrayIcon.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>

class QDBusServiceWatcher;

namespace veltrac {

class TStatusNotifierItem;
class TEmptyMenu;

// The notification areas on the session bus (StatusNotifierItem): the watcher's name, the
// hosts' own names, the watcher's hosts and its list of items are followed by their signals
// for the whole run, and the icon notes who reads it. The icon is an object of the program's own on
// a connection of its own, opened to show it and closed to take it out (a watcher drops an item
// when its connection goes). Qt's own icon of this kind cannot be used: Qt decides once, when its
// first icon is made, whether a host exists, and never looks again.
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
    QString TakeActivationToken() override;
    // What is known of the hosts and the icon now.
    const TStatusNotifierFacts& Facts() const { return facts_; }

private slots:
    void WatcherOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void NameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void HostsChanged();
    void ItemRegistered(const QString& item);
    void ItemUnregistered(const QString& item);
    void ItemRead(const QString& reader);

private:
    // Asks the watcher whether a host is registered; `wait` for the first answer, at start.
    void AskHosts(bool wait);
    void TakeHostsAnswer(bool hosts);
    // Asks the watcher which items it holds.
    void AskItems();
    void TakeItemsAnswer(const QStringList& items);
    void SetListed(bool listed);
    void Register();
    void CloseConnection();
    void HostNamesChanged();
    // Whether a reader of the icon is a host now; true when that changed.
    bool UpdateRead();

    QDBusServiceWatcher* watcher_ = nullptr;
    TStatusNotifierFacts facts_;
    QHash<QString, QString> hostOwners_;  // hosts' names owned now, with their owners
    QString watcherOwner_;                // the watcher's connection
    QSet<QString> readers_;               // connections that read the icon since it registered
    bool showing_ = false;                // asked to show the icon
    std::uint64_t registering_ = 0;       // the registration awaiting the watcher's answer
    // Answers to calls made before the latest change are stale.
    std::uint64_t hostsQuestion_ = 0;
    std::uint64_t itemsQuestion_ = 0;
    std::uint64_t registration_ = 0;
    QString connectionName_;  // the icon's connection while it is open
    QString service_;         // that connection's unique name
    TStatusNotifierItem* item_ = nullptr;
    TEmptyMenu* menu_ = nullptr;
};

}  // namespace veltrac
