#include "platform/BlockedClose.h"

#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace veltrac::platform {

namespace {

// The X11 plugin has loaded the X library: its functions are taken from the process rather
// than linked, so that a start on Wayland loads nothing of X11.
using TInternAtom = xcb_intern_atom_cookie_t (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
using TInternAtomReply = xcb_intern_atom_reply_t* (*)(xcb_connection_t*, xcb_intern_atom_cookie_t,
                                                      xcb_generic_error_t**);

struct TAtoms {
    std::uint32_t protocols = 0;
    std::uint32_t deleteWindow = 0;
};

TAtoms InternAtoms(xcb_connection_t* connection) {
    TAtoms atoms;
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return atoms;
    }
    const auto intern = reinterpret_cast<TInternAtom>(::dlsym(library, "xcb_intern_atom"));
    const auto reply =
        reinterpret_cast<TInternAtomReply>(::dlsym(library, "xcb_intern_atom_reply"));
    const auto atom = [&](const char* name) -> std::uint32_t {
        xcb_intern_atom_reply_t* answer =
            reply(connection, intern(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                  nullptr);
        if (answer == nullptr) {
            return 0;
        }
        const std::uint32_t value = answer->atom;
        std::free(answer);
        return value;
    };
    if (intern != nullptr && reply != nullptr) {
        atoms.protocols = atom("WM_PROTOCOLS");
        atoms.deleteWindow = atom("WM_DELETE_WINDOW");
    }
    ::dlclose(library);
    return atoms;
}

}  // namespace

TBlockedCloseWatcher::TBlockedCloseWatcher(QWidget& window, std::function<void()> onBlockedClose)
    : window_(window), onBlockedClose_(std::move(onBlockedClose)) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    const TAtoms atoms = InternAtoms(x11->connection());
    if (atoms.protocols == 0 || atoms.deleteWindow == 0) {
        return;
    }
    protocolsAtom_ = atoms.protocols;
    deleteWindowAtom_ = atoms.deleteWindow;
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
    return true;
}

}  // namespace veltrac::platform
