#include "ui/WindowAccessibility.h"

#include "ui/HelpWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace veltrac::ui {

namespace {

QAccessibleInterface* WindowInterface(const QString&, QObject* object) {
    if (qobject_cast<TForm1*>(object) || qobject_cast<TSplash*>(object) ||
        qobject_cast<THelpWindow*>(object)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowInterface);
}

}  // namespace veltrac::ui
