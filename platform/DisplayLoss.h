#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace veltrac {

// Whether a message Qt logs says that the connection to the display has just broken. Qt 6.4
// then ends the process on the spot: its X11 plugin with qWarning("The X11 connection broke
// (error %d). Did the X11 server die?") and exit(1) (from the event loop; Xlib's own I/O
// error handler says "The X11 connection broke: ..." before its exit(1)), its Wayland plugin
// with qWarning("The Wayland connection broke. Did the Wayland compositor die?") or "The
// Wayland connection experienced a fatal error: ..." and _exit(1), from the event loop or
// from its frame-event thread.
bool IsDisplayLostMessage(QtMsgType type, const QString& message);

// While it lives, turns that message into `onLoss`, run on the thread of the event loop
// before Qt ends the process; `onLoss` is expected to end the process itself. Reported from
// another thread, the loss reaches the event loop as a stop request (TTerminationWatcher)
// while that thread waits for the end. Every message still reaches the handler that was
// there before.
class TDisplayLossGuard {
public:
    explicit TDisplayLossGuard(std::function<void()> onLoss);
    ~TDisplayLossGuard();
    TDisplayLossGuard(const TDisplayLossGuard&) = delete;
    TDisplayLossGuard& operator=(const TDisplayLossGuard&) = delete;
};

}  // namespace veltrac
