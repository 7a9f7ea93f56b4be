#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <vector>

namespace veltrac {

// The notification-area icon: one for the whole run, no menu. Only a press of the left
// button is reported.
class ITrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A notification area holds the icon now, so that a hidden window can be brought back.
    virtual bool IsAvailable() const = 0;
    virtual void Install(const QIcon& icon, const QString& tooltip) = 0;
    virtual void Remove() = 0;
    virtual bool IsInstalled() const = 0;
    // The desktop's activation token that came with the last left press, once; empty when
    // the host gave none.
    virtual QString TakeActivationToken() { return {}; }

signals:
    void LeftButtonPressed();
    // The icon was in a notification area, and no host is left to show it (a panel that
    // crashed or restarts). It comes back by itself when a host returns.
    void HostGone();
};

// One way for the icon to reach a notification area, with the hosts of its kind.
class ITrayPath : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts following the hosts of this kind: called once, when the icon is installed.
    virtual void Watch() = 0;
    // A host of this kind is there and has not refused the icon.
    virtual bool HostPresent() const = 0;
    // Puts the icon in the host, or takes it out; both may be repeated.
    virtual void Show(const QIcon& icon, const QString& tooltip) = 0;
    virtual void Hide() = 0;
    // The host holds the icon.
    virtual bool Shown() const = 0;
    virtual QString TakeActivationToken() { return {}; }

signals:
    void Changed();  // HostPresent() or Shown() changed
    void LeftButtonPressed();
};

// The icon over several paths, the first in order of preference that has a host: it moves
// to another path when hosts come and go, and says when none is left. Owns its paths.
class TTrayIcon : public ITrayIcon {
    Q_OBJECT
public:
    explicit TTrayIcon(std::vector<ITrayPath*> paths, QObject* parent = nullptr);
    ~TTrayIcon() override;
    bool IsAvailable() const override;
    void Install(const QIcon& icon, const QString& tooltip) override;
    void Remove() override;
    bool IsInstalled() const override;
    QString TakeActivationToken() override;

private:
    // Puts the icon on the preferred path that has a host, and takes it off the others.
    void Follow();

    std::vector<ITrayPath*> paths_;
    ITrayPath* chosen_ = nullptr;
    QIcon icon_;
    QString tooltip_;
    bool installed_ = false;
    bool watching_ = false;
    // A host has held the icon since it was installed or last lost.
    bool held_ = false;
};

// The desktop's notification areas: a StatusNotifierItem host on the session bus first, as
// Qt itself prefers when both exist, then the X11 tray (XEmbed).
class TQtTrayIcon final : public TTrayIcon {
    Q_OBJECT
public:
    explicit TQtTrayIcon(QObject* parent = nullptr);
};

}  // namespace veltrac
