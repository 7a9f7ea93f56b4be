#include "platform/XEmbedTray.h"

#include "platform/X11.h"

#include <xcb/xcb.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <memory>

namespace veltrac {

namespace {

// The screen Qt's connection was opened on, as the display name says (":0.1" is screen 1).
int ScreenNumber() {
    int screen = 0;
    int display = 0;
    char* host = nullptr;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

}  // namespace

TXEmbedPath::TXEmbedPath(QObject* parent) : ITrayPath(parent) {}

TXEmbedPath::~TXEmbedPath() {
    if (connection_ != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void TXEmbedPath::Watch() {
    if (connection_ != nullptr || X11Connection() == nullptr) {
        return;
    }
    connection_ = X11Connection();
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(ScreenNumber());
    selection_ = InternAtom(connection_, selection.toStdString());
    manager_ = InternAtom(connection_, "MANAGER");
    // Qt listens to the root window's structure, which brings the MANAGER messages.
    QCoreApplication::instance()->installNativeEventFilter(this);
    LocateTray();
}

void TXEmbedPath::LocateTray() {
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_),
                                      nullptr),
        &std::free);
    tray_ = reply ? reply->owner : 0;
    if (tray_ != 0) {
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, tray_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
    }
}

bool TXEmbedPath::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    bool changed = false;
    if (kind == XCB_CLIENT_MESSAGE) {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        changed = client->type == manager_ && client->format == 32 &&
                  client->data.data32[1] == selection_;
    } else if (kind == XCB_DESTROY_NOTIFY) {
        changed =
            tray_ != 0 && static_cast<const xcb_destroy_notify_event_t*>(message)->window == tray_;
    }
    if (changed) {
        LocateTray();
        refused_ = false;
        emit Changed();
    }
    return false;  // Qt's own icon follows the same events
}

bool TXEmbedPath::HostPresent() const {
    return tray_ != 0 && !refused_;
}

void TXEmbedPath::Show(const QIcon& icon, const QString& tooltip) {
    if (!HostPresent()) {
        return;
    }
    if (icon_ == nullptr) {
        // Made only when a tray is there and no host on the session bus was: Qt decides
        // then, once for the whole run, that its icons go to the X11 tray.
        icon_ = new QSystemTrayIcon(icon, this);
        icon_->setObjectName(QStringLiteral("TrayIcon"));
        icon_->setToolTip(tooltip);
        // A left press arrives as Trigger; a double click as Trigger then DoubleClick, so
        // the second part adds nothing. Right and middle buttons do nothing.
        connect(icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) {
                        emit LeftButtonPressed();
                    }
                });
    }
    if (icon_->isVisible()) {
        return;
    }
    icon_->show();
    // Qt's X11 icon has a place as soon as it is docked; one that went elsewhere has none.
    if (icon_->geometry().isEmpty()) {
        icon_->hide();
        refused_ = true;
        emit Changed();
    }
}

void TXEmbedPath::Hide() {
    if (icon_ != nullptr && icon_->isVisible()) {
        icon_->hide();
    }
}

bool TXEmbedPath::Shown() const {
    return HostPresent() && icon_ != nullptr && icon_->isVisible();
}

}  // namespace veltrac
