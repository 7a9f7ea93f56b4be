/*
 * Watches the application's raw X11 events for a close request aimed at one window. The
 * constructor looks up the two atoms that identify such a request and installs the filter only if
 * it gets both; the destructor removes it. The callback runs only while a modal window is open,
 * and events that do not lead to it pass on to Qt.
 */
#include "platform/BlockedClose.h"

#include "platform/X11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace veltrac {

TBlockedCloseWatcher::TBlockedCloseWatcher(QWidget& window, std::function<void()> onBlockedClose)
    : window_(window), onBlockedClose_(std::move(onBlockedClose)) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    protocolsAtom_ = InternAtom(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(connection, "WM_DELETE_WINDOW");
    if (protocolsAtom_ == XCB_ATOM_NONE || deleteWindowAtom_ == XCB_ATOM_NONE) {
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

TBlockedCloseWatcher::~TBlockedCloseWatcher() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool TBlockedCloseWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as these requests are: 0xA1 masked with
    // 0x7f gives 0x21, a client message.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    const QWindow* handle = window_.windowHandle();
    if (request->format != 32 || request->type != protocolsAtom_ ||
        request->data.data32[0] != deleteWindowAtom_ || handle == nullptr ||
        request->window != handle->winId()) {
        return false;
    }
    // Unblocked, Qt delivers the close itself.
    if (QGuiApplication::modalWindow() == nullptr) {
        return false;
    }
    onBlockedClose_();
    // True keeps the event from Qt, so the request is handled once.
    return true;
}

}  // namespace veltrac
