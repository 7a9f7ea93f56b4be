#include "platform/DialogPlacement.h"

#include "platform/DesktopShell.h"
#include "platform/ModalWhileMapped.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace veltrac {

QRect CentredOnOwner(const QSize& size, const QRect& ownerFrame, const QRect& ownerClient,
                     const QRect& screen) {
    const int left = ownerClient.left() - ownerFrame.left();
    const int top = ownerClient.top() - ownerFrame.top();
    const int right = ownerFrame.right() - ownerClient.right();
    const int bottom = ownerFrame.bottom() - ownerClient.bottom();
    const QSize frame(size.width() + left + right, size.height() + top + bottom);
    QPoint corner = ownerFrame.center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (screen.isValid()) {
        corner.setX(std::clamp(corner.x(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - frame.width())));
        corner.setY(std::clamp(corner.y(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - frame.height())));
    }
    // The client area: where a window not yet shown has its frame is for the window manager
    // to say, and Qt would take a frame's corner for the client's.
    return QRect(corner + QPoint(left, top), size);
}

void CentreOnOwner(QWidget& dialog) {
    // On Wayland the compositor alone places windows; a position asked for only gets in its way.
    // GNOME places a window over its parent only when told it is a modal dialog, which Qt
    // does not say: the desktop's shell, where there is one, is told instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        IDesktopShell* shell = DesktopShell();
        if (shell != nullptr && dialog.windowHandle() != nullptr) {
            MarkModalWhileMapped(*dialog.windowHandle(), *shell);
        }
        return;
    }
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner == nullptr || !owner->isVisible()) {
        return;
    }
    const QScreen* screen = owner->screen();
    dialog.setGeometry(CentredOnOwner(dialog.size(), owner->frameGeometry(), owner->geometry(),
                                      screen ? screen->availableGeometry() : QRect()));
}

namespace {

class TCentreWhenShown final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt has sized the dialog before it tells of its showing, and places it after.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            CentreOnOwner(*static_cast<QWidget*>(watched));
        }
        return false;
    }
};

}  // namespace

void CentreOnOwnerWhenShown(QWidget& dialog) {
    dialog.installEventFilter(new TCentreWhenShown(&dialog));
}

}  // namespace veltrac
