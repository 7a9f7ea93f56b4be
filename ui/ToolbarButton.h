#pragma once

#include <QKeySequence>
#include <QToolButton>
#include <QWidget>

namespace veltrac {

// The main window's toolbar: a screen reader hears it as one.
class TToolBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A toolbar button: it never takes the keyboard, by mouse or otherwise, so a field being
// typed in is not left when it is pressed. Its keyboard shortcut presses it at once, in
// whatever control of the window the keyboard is, and is what a screen reader tells of it
// besides its name.
class TToolbarButton : public QToolButton {
    Q_OBJECT
public:
    explicit TToolbarButton(QWidget* parent = nullptr);

    void SetShortcut(const QKeySequence& keys);

protected:
    bool event(QEvent* event) override;
};

}  // namespace veltrac
