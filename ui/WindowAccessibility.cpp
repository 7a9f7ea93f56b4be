#include "ui/WindowAccessibility.h"

#include "dateedit/CalendarAccessibility.h"
#include "dateedit/EzDatePopup.h"
#include "platform/DevicePixelAccessibility.h"
#include "ui/ClickableLabel.h"
#include "ui/HelpWindow.h"
#include "ui/PageControl.h"
#include "ui/TabStripAccessibility.h"
#include "ui/ToolbarButton.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>

namespace veltrac {

namespace {

// The month calendar is a popup to Qt, so that on Wayland it hangs from its field, and Qt
// leaves popups out of the application's windows on the accessibility bus. To a screen reader
// it is a window of its own: listed among the application's windows
// while it is open (the calendar announces its own coming and going). Other popups stay as Qt
// has them.
bool IsCalendar(const QObject* object) {
    return qobject_cast<const TfrmEzDatePopup*>(object) != nullptr;
}

QObjectList OpenCalendars() {
    QObjectList open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsCalendar(widget) && widget->isVisible()) {
            open.append(widget);
        }
    }
    return open;
}

// The application on the bus: the windows Qt lists, then the open calendars.
class TApplicationInterface : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(OpenCalendars().size());
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || child == nullptr) {
            return index;
        }
        const int calendar = static_cast<int>(OpenCalendars().indexOf(child->object()));
        return calendar < 0 ? -1 : QAccessibleApplication::childCount() + calendar;
    }

    QAccessibleInterface* child(int index) const override {
        const int listed = QAccessibleApplication::childCount();
        if (index < listed) {
            return QAccessibleApplication::child(index);
        }
        const QObjectList calendars = OpenCalendars();
        return index - listed < calendars.size()
                   ? QAccessible::queryAccessibleInterface(calendars.at(index - listed))
                   : nullptr;
    }
};

QAccessibleInterface* WindowInterface(const QString&, QObject* object) {
    if (object == qApp) {
        return new TApplicationInterface;
    }
    if (qobject_cast<TForm1*>(object) || qobject_cast<TSplash*>(object) ||
        qobject_cast<THelpWindow*>(object)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (auto* tabs = qobject_cast<TCompactTabBar*>(object)) {
        return NewTabStripInterface(tabs);
    }
    if (auto* link = qobject_cast<TClickableLabel*>(object)) {
        return NewLinkInterface(link);
    }
    if (auto* toolbar = qobject_cast<TToolBar*>(object)) {
        return new QAccessibleWidget(toolbar, QAccessible::ToolBar);
    }
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowInterface);
    if (AccessibilityNeedsDevicePixels()) {
        // The device-pixel wrapper wraps what the factories installed before it make: the
        // calendar's comes now, not with the first calendar.
        InstallCalendarAccessibility();
        InstallDevicePixelAccessibility();
    }
}

}  // namespace veltrac
