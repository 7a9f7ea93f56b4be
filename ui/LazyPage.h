#pragma once

#include <QWidget>
#include <functional>

namespace veltrac {

// A page of the window's page control whose controls are made the first time it is shown or
// they are needed, not at start: the user sees one page of twelve. Until then it is an empty
// page of its own name (its tab, caption and highlight are the page control's), and what its
// controls would show is kept by the book's controller or by the page itself. Once made, its
// controls, their names and what they show are those of a page made at start.
class TLazyPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    bool Made() const { return made_; }
    // Makes the controls, once, then lets the window wire them (WhenMade).
    void Make();
    // What the window does once the controls are made: shows in them what they would show
    // had they been made at start, and connects their handlers.
    void WhenMade(std::function<void()> wire) { wire_ = std::move(wire); }

protected:
    virtual void MakeControls() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool made_ = false;
    std::function<void()> wire_;
};

}  // namespace veltrac
