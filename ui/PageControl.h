#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace veltrac::ui {

// Tabs as narrow as their captions, so that the seven note tabs fit the window's width;
// long titles bring scroll arrows instead of hiding tabs.
class TCompactTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
    static constexpr int kPadding = 5;

protected:
    QSize tabSizeHint(int index) const override;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
};

}  // namespace veltrac::ui
