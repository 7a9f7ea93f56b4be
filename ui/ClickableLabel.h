#pragma once

#include <QLabel>

namespace veltrac {

// A label that acts on a press of the mouse. A double click sends one press and then a
// double-click event, so it acts once, as a single click does.
class TClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second click of a double click is not a new press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace veltrac
