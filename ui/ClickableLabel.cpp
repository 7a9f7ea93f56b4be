/*
 * Makes a text label work as a link. The mouse, the keyboard and a screen reader's press action
 * all end in the same Click signal, so one connection serves the three. Focus changes ask for a
 * repaint, which draws or drops the ring.
 */
#include "ui/ClickableLabel.h"

#include "ui/FocusRing.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace veltrac {

TClickableLabel::TClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // In the keyboard's round as a link is; a click acts without taking the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

void TClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Sent on the press, not the release, and before QLabel handles the event: a directly
        // connected slot must leave the label alive.
        emit Click();
    }
    QLabel::mousePressEvent(event);
}

// QWidget's own handler would call mousePressEvent, and a double click would then emit Click
// twice.
void TClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void TClickableLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The keypad's Enter carries KeypadModifier, so it is let through; Ctrl+Return or
            // Shift+Space goes on to QLabel.
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                event->accept();
                emit Click();
                return;
            }
            break;
        default:
            break;
    }
    QLabel::keyPressEvent(event);
}

void TClickableLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        // A 60 by 20 label passes a 59 by 19 rectangle, as a QPainter outline reaches one pixel
        // further right and down.
        DrawFocusRing(painter, rect().adjusted(0, 0, -1, -1));
    }
}

void TClickableLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
}

void TClickableLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

namespace {

class TLinkInterface : public QAccessibleWidget {
public:
    explicit TLinkInterface(TClickableLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    // The cast holds because the constructor takes nothing but a TClickableLabel.
    TClickableLabel* Label() const { return static_cast<TClickableLabel*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the label wins over its visible text.
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
            return Label()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            emit Label()->Click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

}  // namespace

QAccessibleInterface* NewLinkInterface(TClickableLabel* label) {
    return new TLinkInterface(label);
}

}  // namespace veltrac
