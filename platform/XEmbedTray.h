#pragma once

#include "platform/TrayIcon.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>

class QSystemTrayIcon;
struct xcb_connection_t;

namespace veltrac {

// The X11 tray (XEmbed): the owner of the screen's tray selection, followed as trays come
// (their MANAGER message on the root window) and go (their window destroyed), with Qt's own
// icon docked in it. Other platforms have no such tray.
class TXEmbedPath final : public ITrayPath, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TXEmbedPath(QObject* parent = nullptr);
    ~TXEmbedPath() override;
    void Watch() override;
    bool HostPresent() const override;
    void Show(const QIcon& icon, const QString& tooltip) override;
    void Hide() override;
    bool Shown() const override;

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // Looks for the tray's window, and from then on hears of its destruction.
    void LocateTray();

    QSystemTrayIcon* icon_ = nullptr;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t selection_ = 0;  // the atom _NET_SYSTEM_TRAY_S<screen>
    std::uint32_t manager_ = 0;    // the atom MANAGER
    std::uint32_t tray_ = 0;       // the tray's window, 0 when there is none
    // The last show reached no tray: Qt took another way (its own D-Bus icon, when a host
    // appeared on the bus meanwhile) or the tray had just gone. Cleared when trays change.
    bool refused_ = false;
};

}  // namespace veltrac
