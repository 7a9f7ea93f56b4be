/*
 * Sizes, colours and drives a tab strip in which some tabs may be hidden, and the tab widget that
 * owns it. Keys and wheel turns become a signed step, which ShownTab resolves to the index of a
 * tab that is both visible and enabled. The strip's own keys stop at the ends, while the widget's
 * Ctrl shortcuts wrap round. Tab sizes are cached per index and dropped when the font or style
 * changes.
 */
#include "ui/PageControl.h"

#include "ui/CompactTabStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace veltrac {

QSize TCompactTabBar::tabSizeHint(int index) const {
    if (!isTabVisible(index)) {
        return QTabBar::tabSizeHint(index);
    }
    // The strip lays every tab out again for each tab added: a caption is measured once.
    const QString text = tabText(index);
    if (static_cast<std::size_t>(index) >= sizes_.size()) {
        sizes_.resize(static_cast<std::size_t>(count()));
    }
    TMeasured& measured = sizes_[static_cast<std::size_t>(index)];
    // An entry just added has an invalid size and is measured here. Comparing the text also
    // catches a tab whose index now belongs to another caption. The width is the text plus 14
    // pixels, but at least 24: a 6-pixel caption gives 20 and so takes 24.
    if (!measured.size.isValid() || measured.text != text) {
        const QSize natural = QTabBar::tabSizeHint(index);
        const int width = fontMetrics().horizontalAdvance(text) + 2 * kPadding + 4;
        measured = {text, QSize(std::max(width, 24), natural.height())};
    }
    return measured.size;
}

void TCompactTabBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Cleared before the base class sees the event, so that a layout it starts measures the
        // captions afresh.
        sizes_.clear();
    }
    QTabBar::changeEvent(event);
}

void TCompactTabBar::TakeDesktopColours() {
    const auto own = [](QWidget* widget) {
        QPalette palette = QApplication::palette(widget);
        palette.setResolveMask(~QPalette::ResolveMask(0));  // every role its own: none inherited
        widget->setPalette(palette);
    };
    own(this);
    for (QToolButton* arrow : findChildren<QToolButton*>()) {
        own(arrow);
    }
}

int TCompactTabBar::ShownTab(int from, int step, bool wrap) const {
    std::vector<int> shown;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i) && isTabEnabled(i)) {
            shown.push_back(i);
        }
    }
    if (shown.empty()) {
        return -1;
    }
    const auto here = std::find(shown.begin(), shown.end(), from);
    if (here == shown.end()) {
        return step > 0 ? shown.front() : shown.back();
    }
    const int size = static_cast<int>(shown.size());
    int at = static_cast<int>(here - shown.begin()) + step;
    if (wrap) {
        // The remainder of a negative number is negative in C++, hence the added size. With 7
        // shown tabs, a step of -1 from position 0 gives -1, then 6, the last tab; a step of 1
        // from position 6 gives 0.
        at = ((at % size) + size) % size;
    } else {
        at = std::clamp(at, 0, size - 1);
    }
    return shown[static_cast<std::size_t>(at)];
}

void TCompactTabBar::Step(int step, bool wrap) {
    const int next = ShownTab(currentIndex(), step, wrap);
    if (next >= 0) {
        setCurrentIndex(next);
    }
}

void TCompactTabBar::keyPressEvent(QKeyEvent* event) {
    const bool back =
        isRightToLeft() ? event->key() == Qt::Key_Right : event->key() == Qt::Key_Left;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            Step(back ? -1 : 1, false);
            break;
        case Qt::Key_Home:
            Step(-count(), false);
            break;
        case Qt::Key_End:
            Step(count(), false);
            break;
        default:
            // An ignored key goes on to the parent widget, which is how Ctrl+Tab reaches
            // TPageControl while the strip has the focus.
            event->ignore();
            return;
    }
    event->accept();
}

void TCompactTabBar::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The axis that turned further decides, the vertical one on a tie; one event moves one tab,
    // however large its angle.
    const int amount = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (amount != 0) {
        Step(amount > 0 ? -1 : 1, false);
    }
    event->accept();
}

void TCompactTabBar::paintEvent(QPaintEvent* event) {
    QTabBar::paintEvent(event);
    if (!hasFocus() || currentIndex() < 0 || isTabVisible(currentIndex())) {
        return;
    }
    // No tab is selected: the focus frame goes round the shown tabs.
    QRect shown;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i)) {
            // Uniting with the null rectangle it starts as gives the other one, so the first shown
            // tab needs no special case.
            shown |= tabRect(i);
        }
    }
    if (shown.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the far edges
    // move in by 2 to leave the same one-pixel margin as the near ones.
    painter.drawRect(shown.adjusted(1, 1, -2, -2));
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), bar_(new TCompactTabBar(this)) {
    bar_->setObjectName(QStringLiteral("PageControl1Tabs"));
    auto* style = new TCompactTabStyle(TCompactTabBar::kPadding, bar_);
    bar_->setStyle(style);
    // A widget's style is not passed on to its children, so each scroll arrow has to be given it
    // too.
    for (QToolButton* arrow : bar_->findChildren<QToolButton*>()) {
        arrow->setStyle(style);
    }
    bar_->TakeDesktopColours();
    setTabBar(bar_);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
}

void TPageControl::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    // Qt usually reports Shift+Tab as Key_Backtab; the Shift test below covers a plain Key_Tab
    // that comes with Shift held.
    if (control && event->key() == Qt::Key_Backtab) {
        step = -1;
    } else if (control && event->key() == Qt::Key_Tab) {
        step = event->modifiers() & Qt::ShiftModifier ? -1 : 1;
    } else if (control && event->key() == Qt::Key_PageUp) {
        step = -1;
    } else if (control && event->key() == Qt::Key_PageDown) {
        step = 1;
    }
    if (step == 0) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    const int next = bar_->ShownTab(currentIndex(), step, true);
    if (next >= 0) {
        setCurrentIndex(next);
    }
    event->accept();
}

}  // namespace veltrac
