#pragma once

#include <QLabel>

class QAccessibleInterface;

namespace veltrac {

// A label that acts as a link: on a press of the mouse, and, reached with Tab, on Enter or
// Space, showing a ring while it has the keyboard (and looking as a label does without it). A
// double click sends one press and then a double-click event, so it acts once, as a single
// click does. Screen readers find it as a link named by its text, which they can press.
class TClickableLabel : public QLabel {
    Q_OBJECT
public:
    TClickableLabel(const QString& text, QWidget* parent);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second click of a double click is not a new press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Its interface on the accessibility bus.
QAccessibleInterface* NewLinkInterface(TClickableLabel* label);

}  // namespace veltrac
