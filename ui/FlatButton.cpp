#include "ui/FlatButton.h"

#include "ui/FocusRing.h"

#include <QPainter>

namespace veltrac {

TFlatButton::TFlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFlat(true);
    setFocusPolicy(Qt::TabFocus);
}

void TFlatButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // It reads on the swatch's colour, whatever it is.
    QPainter painter(this);
    DrawFocusRing(painter, rect().adjusted(1, 1, -2, -2));
}

}  // namespace veltrac
