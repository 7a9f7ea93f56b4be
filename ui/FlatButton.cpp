#include "ui/FlatButton.h"

#include <QPainter>
#include <QPen>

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
    // White under black dashes: one of the two shows on the swatch's colour, whatever it is.
    QPainter painter(this);
    const QRect ring = rect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(ring);
}

}  // namespace veltrac
