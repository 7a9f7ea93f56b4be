#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <vector>

namespace veltrac {

// Tabs as narrow as their captions, so that the seven note tabs fit the window's width;
// long titles bring scroll arrows instead of hiding tabs. The keys and the wheel move among
// the tabs shown only (the pages the toolbar opens have none), and the strip shows that it
// has the keyboard even while such a page, whose tab is not there to show it, is open.
class TCompactTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
    static constexpr int kPadding = 5;

    // The shown tab `step` tabs away from `from` (a hidden tab's neighbours are the first
    // and the last shown tab), or -1; with `wrap` the strip's ends meet.
    int ShownTab(int from, int step, bool wrap) const;

    // The strip and its scroll arrows in the desktop's colours as they are now, not in those of
    // the window they lie on (its lime).
    void TakeDesktopColours();

protected:
    QSize tabSizeHint(int index) const override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Step(int step, bool wrap);

    // A shown tab's size for its caption, in the strip's font and style (its tabs have no icons
    // and no buttons); per tab index, measured again when the caption is another.
    struct TMeasured {
        QString text;
        QSize size;
    };
    mutable std::vector<TMeasured> sizes_;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

protected:
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp go round the shown tabs.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TCompactTabBar* bar_;
};

}  // namespace veltrac
