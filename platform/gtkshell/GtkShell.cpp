#include "platform/gtkshell/GtkShell.h"

#include "platform/gtkshell/GtkShellModule.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstring>

#include "gtk-shell-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace veltrac {
namespace {

// The oldest version whose gtk_surface1 has a release request, and the newest this program
// speaks.
constexpr std::uint32_t kVersion = 4;

struct TOffer {
    std::uint32_t name = 0;
    std::uint32_t version = 0;
};

void OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0) {
        *static_cast<TOffer*>(data) = {name, version};
    }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// Qt's largest window size, which stands for no limit (QWIDGETSIZE_MAX).
constexpr int kNoLimit = (1 << 24) - 1;

// A window limit of `size` with `margins` added, as xdg-shell takes it: 0 for none.
int Limit(int size, int margins) {
    return size >= kNoLimit ? 0 : size + margins;
}

QPlatformNativeInterface* Native() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? QGuiApplication::platformNativeInterface()
               : nullptr;
}

}  // namespace

std::unique_ptr<TGtkShell> TGtkShell::Bind() {
    QPlatformNativeInterface* native = Native();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
    if (display == nullptr) {
        return nullptr;
    }
    // A queue of this shell's own: the registry's answer is awaited on it alone, and Qt's
    // own objects are neither read nor dispatched here.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    TOffer offer;
    wl_registry_add_listener(registry, &kRegistryListener, &offer);
    gtk_shell1* shell = nullptr;
    if (wl_display_roundtrip_queue(display, queue) >= 0 && offer.version >= kVersion) {
        shell = static_cast<gtk_shell1*>(
            wl_registry_bind(registry, offer.name, &gtk_shell1_interface, kVersion));
    }
    wl_registry_destroy(registry);
    if (shell == nullptr) {
        wl_display_dispatch_queue_pending(display, queue);
        wl_event_queue_destroy(queue);
        return nullptr;
    }
    return std::unique_ptr<TGtkShell>(new TGtkShell(display, queue, shell));
}

TGtkShell::TGtkShell(wl_display* display, wl_event_queue* queue, gtk_shell1* shell)
    : display_(display), queue_(queue), shell_(shell) {}

TGtkShell::~TGtkShell() {
    for (const auto& [window, surface] : surfaces_) {
        gtk_surface1_release(surface.gtk);
    }
    gtk_shell1_destroy(shell_);
    wl_display_flush(display_);
    wl_display_dispatch_queue_pending(display_, queue_);
    wl_event_queue_destroy(queue_);
}

void TGtkShell::DropEvents() {
    wl_display_dispatch_queue_pending(display_, queue_);
}

gtk_surface1* TGtkShell::SurfaceOf(QWindow& window) {
    QPlatformNativeInterface* native = Native();
    auto* surface =
        native && window.handle()
            ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window))
            : nullptr;
    const auto known = surfaces_.find(&window);
    if (known != surfaces_.end() && known->second.surface != surface) {
        // Qt made the window a new surface: the old one's object is of no more use.
        gtk_surface1_release(known->second.gtk);
        surfaces_.erase(known);
    } else if (known != surfaces_.end()) {
        return known->second.gtk;
    }
    if (surface == nullptr) {
        return nullptr;
    }
    gtk_surface1* gtk = gtk_shell1_get_gtk_surface(shell_, surface);
    surfaces_.emplace(&window, TSurface{surface, gtk});
    return gtk;
}

void TGtkShell::SetModal(QWindow& window) {
    DropEvents();
    if (gtk_surface1* gtk = SurfaceOf(window)) {
        // The compositor centres a modal dialog by the size that the window's limits allow.
        // Qt 6.4 gives them for its content alone, though the window's geometry holds the
        // decorations it draws: they are given again with them, for the first frame.
        auto* toplevel = static_cast<xdg_toplevel*>(
            Native()->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), &window));
        if (toplevel != nullptr) {
            const QMargins frame = window.frameMargins();
            const int across = frame.left() + frame.right();
            const int down = frame.top() + frame.bottom();
            xdg_toplevel_set_min_size(toplevel, Limit(window.minimumWidth(), across),
                                      Limit(window.minimumHeight(), down));
            xdg_toplevel_set_max_size(toplevel, Limit(window.maximumWidth(), across),
                                      Limit(window.maximumHeight(), down));
        }
        gtk_surface1_set_modal(gtk);
        wl_display_flush(display_);
    }
}

void TGtkShell::Release(QWindow& window) {
    DropEvents();
    const auto known = surfaces_.find(&window);
    if (known != surfaces_.end()) {
        gtk_surface1_release(known->second.gtk);
        surfaces_.erase(known);
        wl_display_flush(display_);
    }
}

void TGtkShell::Present(QWindow& window, std::uint32_t time) {
    DropEvents();
    if (gtk_surface1* gtk = SurfaceOf(window)) {
        gtk_surface1_present(gtk, time);
        wl_display_flush(display_);
    }
}

void TGtkShell::RequestFocus(QWindow& window, const QByteArray& startupId) {
    DropEvents();
    if (gtk_surface1* gtk = SurfaceOf(window)) {
        gtk_surface1_request_focus(gtk, startupId.isEmpty() ? nullptr : startupId.constData());
        wl_display_flush(display_);
    }
}

}  // namespace veltrac

extern "C" __attribute__((visibility("default"))) veltrac::IDesktopShell* VeltracCreateGtkShell() {
    return veltrac::TGtkShell::Bind().release();
}
