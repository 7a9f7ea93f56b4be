#include "ui/MainWindowStyle.h"

#include "core/NoteBook.h"
#include "platform/Appearance.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace veltrac {

void SetColors(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    if (background.isValid()) {
        // Only the role the control paints its own background with: a container's colour
        // must not spill into the edits and buttons it holds.
        palette.setColor(QPalette::Window, background);
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget)) {
            palette.setColor(QPalette::Base, background);
        }
        if (qobject_cast<QAbstractButton*>(widget)) {
            palette.setColor(QPalette::Button, background);
        }
        widget->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& background) {
    SetColors(widget, background);
}

QFont WindowFont(int pixels, bool bold) {
    return PixelFont(QString::fromUtf8(kPoliceNomInitiale), pixels, bold);
}

}  // namespace veltrac
