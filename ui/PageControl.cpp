/*
 * Sizes visible tabs from their captions and installs that tab bar in the page control.
 */
#include "ui/PageControl.h"

namespace veltrac::ui {

QSize TCompactTabBar::tabSizeHint(int index) const {
    const QSize natural = QTabBar::tabSizeHint(index);
    if (!isTabVisible(index)) {
        return natural;
    }
    // A caption 30 pixels wide gives 30 + 10 + 4 = 44; one of 8 gives 22, raised to 24.
    const int width = fontMetrics().horizontalAdvance(tabText(index)) + 2 * kPadding + 4;
    return QSize(std::max(width, 24), natural.height());
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new TCompactTabBar(this);
    bar->setObjectName(QStringLiteral("PageControl1Tabs"));
    bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding-left: %1px; padding-right: %1px; }")
                           .arg(TCompactTabBar::kPadding));
    // QTabWidget requires its bar to be set before any page is added.
    setTabBar(bar);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

}  // namespace veltrac::ui
