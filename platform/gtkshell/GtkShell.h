#pragma once

#include "platform/DesktopShell.h"

#include <memory>
#include <unordered_map>

struct gtk_shell1;
struct gtk_surface1;
struct wl_display;
struct wl_event_queue;
struct wl_surface;

namespace veltrac {

// GNOME's gtk_shell1, bound on the wl_display of Qt's Wayland platform, with an event queue
// of its own so that it never runs inside Qt's dispatch. Each window gets its gtk_surface1 at
// its first request and keeps it until Release: the compositor takes one per wl_surface.
class TGtkShell final : public IDesktopShell {
public:
    // Null when Qt is not on Wayland, or the compositor offers no gtk_shell1 of version 4
    // (the first whose surfaces can be released) or later.
    static std::unique_ptr<TGtkShell> Bind();
    ~TGtkShell() override;

    void SetModal(QWindow& window) override;
    void Release(QWindow& window) override;
    void Present(QWindow& window, std::uint32_t time) override;
    void RequestFocus(QWindow& window, const QByteArray& startupId) override;

private:
    TGtkShell(wl_display* display, wl_event_queue* queue, gtk_shell1* shell);

    struct TSurface {
        wl_surface* surface;
        gtk_surface1* gtk;
    };
    // The gtk_surface1 of the window's present wl_surface, made when needed; null while Qt
    // has no surface for it.
    gtk_surface1* SurfaceOf(QWindow& window);
    // Frees what the compositor sent to this queue; none of it is of use here.
    void DropEvents();

    wl_display* display_;
    wl_event_queue* queue_;
    gtk_shell1* shell_;
    std::unordered_map<const QWindow*, TSurface> surfaces_;
};

}  // namespace veltrac
