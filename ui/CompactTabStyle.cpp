/*
 * Splits drawing, measuring and placing requests between two styles. Tab shapes, captions and
 * their places, and the drawing and hit testing of arrow tool buttons, go to the Windows base
 * style; the rest goes to the application's style. The base style has this object as its proxy, so
 * the pieces it asks for come back in here and are sorted again. Measuring and placing both work
 * from padding_ and have to agree, or captions would sit wrongly in their tabs.
 */
#include "ui/CompactTabStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

namespace veltrac {

// The classic style draws the tab shapes and lays captions out; as this style's base, whatever it
// asks of its style (metrics, texts, arrows) comes back here.
TCompactTabStyle::TCompactTabStyle(int padding, QObject* parent)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))), padding_(padding) {
    // QProxyStyle's constructors take no parent, so it is set here. QWidget::setStyle takes no
    // ownership either: with a null parent the creator has to delete the style.
    setParent(parent);
}

// Looked up on each call, so a change of the application's style is followed. That style does not
// have this object as its proxy, so what it asks of itself does not come back here. Never install
// this object as the application's style: the lookup would return it and the forwarding would
// recurse without end.
QStyle* TCompactTabStyle::Application() {
    return QApplication::style();
}

// A null widget gives false, so a request made without one falls to the application's style.
bool TCompactTabStyle::ForTabs(const QWidget* widget) {
    return qobject_cast<const QTabBar*>(widget) != nullptr;
}

// Both tests are needed: the option says that the button shows an arrow, the cast that a
// QToolButton is asking. Tool buttons without an arrow stay with the application's style.
bool TCompactTabStyle::ForArrows(const QStyleOption* option, const QWidget* widget) {
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    return button != nullptr && (button->features & QStyleOptionToolButton::Arrow) &&
           qobject_cast<const QToolButton*>(widget) != nullptr;
}

// With a padding of 8, a tab at x 100 and 60 wide gives x 108 and width 44, which takes off the 16
// that sizeFromContents added.
QRect TCompactTabStyle::Inside(const QRect& tab) const {
    return tab.adjusted(padding_, 0, -padding_, 0);
}

void TCompactTabStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    // Tested before the tab cast, since a tool button's option is no tab option. The classic
    // drawComplexControl asks for this label through the proxy, so button and label stay with one
    // style.
    if (element == CE_ToolButtonLabel && ForArrows(option, widget)) {
        baseStyle()->drawControl(element, option, painter, widget);
        return;
    }
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr || !ForTabs(widget)) {
        Application()->drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
        // The classic style splits CE_TabBarTab into shape and label and asks for each through the
        // proxy, so the label still reaches the case below.
        case CE_TabBarTab:
        case CE_TabBarTabShape:
            baseStyle()->drawControl(element, option, painter, widget);
            return;
        case CE_TabBarTabLabel: {
            // The caption inside the padding; the focus frame round it is the application
            // style's (the classic style would draw its own).
            QStyleOptionTab label(*tab);
            label.rect = Inside(tab->rect);
            label.state &= ~State_HasFocus;
            baseStyle()->drawControl(element, &label, painter, widget);
            if (tab->state & State_HasFocus) {
                label.state = tab->state;
                // For a tab at x 100, 60 wide, with padding 8 and a frame width of 1: label.rect
                // runs from 108 to 151, right is 150 and inset 2, so the frame starts at 111 and
                // is 38 wide, ending at 148. Three pixels stay free on either side.
                const int inset =
                    1 + Application()->pixelMetric(PM_DefaultFrameWidth, &label, widget);
                QStyleOptionFocusRect frame;
                frame.QStyleOption::operator=(label);
                const int left = label.rect.left(), right = label.rect.right() - 1;
                frame.rect = QRect(left + 1 + inset, label.rect.top() + inset,
                                   right - left - 2 * inset, label.rect.height() - 2 * inset);
                Application()->drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
            }
            return;
        }
        default:
            Application()->drawControl(element, option, painter, widget);
            return;
    }
}

// QTabBar adds the space metrics to a caption's size before it calls sizeFromContents, and the
// classic style uses them again in its layout. Zero for both leaves padding_ as the only extra
// width; zero shifts keep a caption still when its tab is selected.
int TCompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
    switch (metric) {
        case PM_TabBarTabHSpace:
        case PM_TabBarTabVSpace:
        case PM_TabBarTabShiftHorizontal:
        case PM_TabBarTabShiftVertical:
            if (ForTabs(widget)) {
                return 0;
            }
            break;
        default:
            break;
    }
    return Application()->pixelMetric(metric, option, widget);
}

QSize TCompactTabStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& contents, const QWidget* widget) const {
    if (type == CT_TabBarTab && ForTabs(widget)) {
        return QSize(contents.width() + 2 * padding_, contents.height());
    }
    return Application()->sizeFromContents(type, option, contents, widget);
}

QRect TCompactTabStyle::subElementRect(SubElement element, const QStyleOption* option,
                                       const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!ForTabs(widget)) {
        return Application()->subElementRect(element, option, widget);
    }
    switch (element) {
        case SE_TabBarTabText:
            if (tab != nullptr) {
                // The caption's place follows the tab, whatever rectangle the option carries.
                const auto* bar = static_cast<const QTabBar*>(widget);
                QStyleOptionTab inside(*tab);
                // drawControl hands the classic style a rectangle already narrowed, and that style
                // asks for the text's place with it. Narrowing it again would give x 116 and width
                // 28 for the tab at 100, not 108 and 44. Without an index the option's own
                // rectangle has to do.
                inside.rect = Inside(tab->tabIndex != -1 ? bar->tabRect(tab->tabIndex) : tab->rect);
                return baseStyle()->subElementRect(element, &inside, widget);
            }
            return baseStyle()->subElementRect(element, option, widget);
        case SE_TabBarTabLeftButton:
        case SE_TabBarTabRightButton:
            return baseStyle()->subElementRect(element, option, widget);
        default:
            return Application()->subElementRect(element, option, widget);
    }
}

// Also reached from the classic style while it draws tabs and arrow buttons: here arrow heads and
// button faces get the application's look.
void TCompactTabStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    Application()->drawPrimitive(element, option, painter, widget);
}

void TCompactTabStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    if (control == CC_ToolButton && ForArrows(option, widget)) {
        baseStyle()->drawComplexControl(control, option, painter, widget);
        return;
    }
    Application()->drawComplexControl(control, option, painter, widget);
}

void TCompactTabStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                    const QPalette& palette, bool enabled, const QString& text,
                                    QPalette::ColorRole textRole) const {
    Application()->drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void TCompactTabStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                      const QPixmap& pixmap) const {
    Application()->drawItemPixmap(painter, rect, alignment, pixmap);
}

QRect TCompactTabStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
    return Application()->subControlRect(control, option, sub, widget);
}

QRect TCompactTabStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags,
                                     bool enabled, const QString& text) const {
    return Application()->itemTextRect(metrics, rect, flags, enabled, text);
}

QRect TCompactTabStyle::itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const {
    return Application()->itemPixmapRect(rect, flags, pixmap);
}

QStyle::SubControl TCompactTabStyle::hitTestComplexControl(ComplexControl control,
                                                           const QStyleOptionComplex* option,
                                                           const QPoint& pos,
                                                           const QWidget* widget) const {
    if (control == CC_ToolButton && ForArrows(option, widget)) {
        return baseStyle()->hitTestComplexControl(control, option, pos, widget);
    }
    return Application()->hitTestComplexControl(control, option, pos, widget);
}

int TCompactTabStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    return Application()->styleHint(hint, option, widget, returnData);
}

int TCompactTabStyle::layoutSpacing(QSizePolicy::ControlType control1,
                                    QSizePolicy::ControlType control2, Qt::Orientation orientation,
                                    const QStyleOption* option, const QWidget* widget) const {
    return Application()->layoutSpacing(control1, control2, orientation, option, widget);
}

QIcon TCompactTabStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                     const QWidget* widget) const {
    return Application()->standardIcon(icon, option, widget);
}

QPixmap TCompactTabStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                         const QWidget* widget) const {
    return Application()->standardPixmap(pixmap, option, widget);
}

QPixmap TCompactTabStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                              const QStyleOption* option) const {
    return Application()->generatedIconPixmap(mode, pixmap, option);
}

// Needed although it only forwards: QProxyStyle would otherwise answer from its base, the classic
// style. The same holds for the other plain forwards.
QPalette TCompactTabStyle::standardPalette() const {
    return Application()->standardPalette();
}

// QWidget::setStyle polishes the widget with its new style; passing that on lets the application's
// style prepare a widget it still partly draws.
void TCompactTabStyle::polish(QWidget* widget) {
    Application()->polish(widget);
}

void TCompactTabStyle::polish(QPalette& palette) {
    Application()->polish(palette);
}

void TCompactTabStyle::polish(QApplication* application) {
    Application()->polish(application);
}

void TCompactTabStyle::unpolish(QWidget* widget) {
    Application()->unpolish(widget);
}

void TCompactTabStyle::unpolish(QApplication* application) {
    Application()->unpolish(application);
}

}  // namespace veltrac
