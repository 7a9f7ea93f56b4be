#include "platform/WindowActivation.h"

#include "platform/X11.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace veltrac {

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The window's _NET_STARTUP_ID: the window manager learns from it which launch the window
// answers, and so when the user asked for it.
void SetStartupId(xcb_connection_t* connection, xcb_window_t window, const QByteArray& id) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        InternAtom(connection, "_NET_STARTUP_ID"),
                        InternAtom(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(id.size()), id.constData());
}

// Broadcasts a startup notification message on the window's root: 20-byte pieces, the
// first of type _NET_STARTUP_INFO_BEGIN, the message ending with its zero byte.
void SendStartupMessage(xcb_connection_t* connection, xcb_window_t window,
                        const QByteArray& message) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return;
    }
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    const xcb_atom_t begin = InternAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(connection, "_NET_STARTUP_INFO");
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = at == 0 ? begin : more;
        const qsizetype piece = std::min<qsizetype>(20, bytes.size() - at);
        std::memcpy(event.data.data8, bytes.constData() + at, static_cast<std::size_t>(piece));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

// Wayland tells a program neither that its window was minimised nor lets it restore one: a
// window on screen that is not the active one may be either covered or minimised. Mapped anew
// it is neither, wherever the compositor then puts it. Not while a box or a popup stands on it.
void RemapIfPerhapsMinimised(QWidget& window) {
    if (!window.isVisible() || window.isActiveWindow() ||
        QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    window.hide();
    window.show();
}

}  // namespace

void TDesktopActivation::BringUp(QWidget& window, const QString& token,
                                 const std::function<void()>& bringUp) {
    if (OnWayland()) {
        RemapIfPerhapsMinimised(window);
    }
    if (token.isEmpty()) {
        bringUp();
        return;
    }
    if (OnWayland()) {
        // Qt's Wayland platform hands this variable's token to the compositor with the next
        // activation of one of the program's windows (xdg-activation), then clears it. That
        // activation may be a message box of the start-up check, shown first.
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        bringUp();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        bringUp();
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    SetStartupId(connection, id, token.toUtf8());
    xcb_flush(connection);
    bringUp();
    // The launcher's busy feedback ends: the program has answered.
    SendStartupMessage(connection, id, StartupCompleteMessage(token));
}

QString LaunchActivationToken() {
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return token.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : token;
}

QByteArray StartupCompleteMessage(const QString& startupId) {
    QByteArray value = startupId.toUtf8();
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        value.replace('\\', "\\\\").replace('"', "\\\"");
        value = '"' + value + '"';
    }
    return "remove: ID=" + value;
}

}  // namespace veltrac
