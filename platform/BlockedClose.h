#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

class QWidget;

namespace veltrac {

// Qt's X11 plugin drops the window manager's request to close a window while a modal window
// (a message box, a dialog) blocks it; its Wayland plugin hands the same request to the
// window, as a close. This filter sees such a request for `window` on X11 before Qt drops it
// and passes it to `onBlockedClose`, so that a close asked for while a box is open is not
// lost on either platform. Elsewhere it does nothing.
class TBlockedCloseWatcher final : public QAbstractNativeEventFilter {
public:
    TBlockedCloseWatcher(QWidget& window, std::function<void()> onBlockedClose);
    ~TBlockedCloseWatcher() override;
    TBlockedCloseWatcher(const TBlockedCloseWatcher&) = delete;
    TBlockedCloseWatcher& operator=(const TBlockedCloseWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> onBlockedClose_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
    bool installed_ = false;
};

}  // namespace veltrac
