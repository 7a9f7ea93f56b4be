#pragma once

#include <QByteArray>
#include <cstdint>

class QWindow;

namespace veltrac {

// What a Wayland desktop's own shell protocol lets the program say of its windows beyond what
// Qt says: GNOME's gtk_shell1. Each request acts on a window whose toplevel Qt has made (from
// its showing on) and is a no-op for a window that has none.
class IDesktopShell {
public:
    virtual ~IDesktopShell() = default;
    // `window` is a modal dialog of its transient parent; said before its first frame, the
    // desktop places it as one.
    virtual void SetModal(QWindow& window) = 0;
    // The shell forgets `window`: it is hidden or about to be destroyed, its surface gone or
    // going with it. A later request starts anew.
    virtual void Release(QWindow& window) = 0;
    // Raises and activates `window` with the time of the user's event that asked for it.
    virtual void Present(QWindow& window, std::uint32_t time) = 0;
    // Activates `window` with a startup notification id; without a known one the desktop only
    // shows that the window wants attention.
    virtual void RequestFocus(QWindow& window, const QByteArray& startupId) = 0;
};

// The desktop's shell where the program runs on Wayland and the compositor offers one, bound
// on Qt's connection at the first call (its module is loaded only then); null elsewhere.
IDesktopShell* DesktopShell();

}  // namespace veltrac
