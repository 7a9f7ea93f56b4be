#include "ui/WindowAccessibility.h"

#include "dateedit/EzDatePopup.h"
#include "ui/HelpWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace veltrac::ui {

namespace {

// The month calendar is a popup to Qt, so that on Wayland it hangs from its field, and Qt
// leaves popups out of the application's windows on the accessibility bus. To a screen reader
// it is a window of its own, as it has always been: listed among the application's windows
// while it is open, and announced as it comes and goes. Other popups stay as Qt has them.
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

// Tells the bus when a calendar opens and closes, as the coming and going of one of the
// application's windows: its children change. (Qt itself then tells that the calendar is
// showing, or no longer.)
class TCalendarAnnouncer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() &&
            IsCalendar(watched)) {
            QAccessibleEvent changed(watched, type == QEvent::Show ? QAccessible::ObjectCreated
                                                                   : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&changed);
        }
        return false;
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
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowInterface);
    static QPointer<TCalendarAnnouncer> announcer;
    if (!announcer) {
        announcer = new TCalendarAnnouncer(qApp);
        qApp->installEventFilter(announcer);
    }
}

}  // namespace veltrac::ui
