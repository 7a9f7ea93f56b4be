/*
 * Lists the screens' free areas and moves a window when KeepOnScreens gives its frame another
 * corner.
 */
#include "platform/KeepOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace veltrac {

std::vector<TArea> AvailableScreenAreas() {
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Taken out before it is put in front, so that it is listed once: B, A, C with A primary
        // becomes A, B, C.
        screens.removeOne(primary);
        screens.prepend(primary);
    }
    std::vector<TArea> areas;
    for (const QScreen* screen : screens) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return areas;
}

void KeepOnScreen(QWidget& window) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const TArea placed = KeepOnScreens({frame.x(), frame.y(), frame.width(), frame.height()},
                                       AvailableScreenAreas());
    if (placed.x != frame.x() || placed.y != frame.y()) {
        // move() takes the corner of the frame, as frameGeometry() gives it, so no title bar
        // height is added.
        window.move(placed.x, placed.y);
    }
}

}  // namespace veltrac
