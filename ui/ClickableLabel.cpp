#include "ui/ClickableLabel.h"

#include <QMouseEvent>

namespace veltrac {

void TClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit Click();
    }
    QLabel::mousePressEvent(event);
}

}  // namespace veltrac

namespace veltrac {

void TClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace veltrac
