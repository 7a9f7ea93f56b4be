/*
 * Emits Click on a left-button press, before QLabel handles that press.
 */
#include "ui/ClickableLabel.h"

#include <QMouseEvent>

namespace veltrac::ui {

void TClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit Click();
    }
    QLabel::mousePressEvent(event);
}

}  // namespace veltrac::ui

namespace veltrac::ui {

void TClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's default handler would call mousePressEvent and emit Click again.
    event->accept();
}

}  // namespace veltrac::ui
