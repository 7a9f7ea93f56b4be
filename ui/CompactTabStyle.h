#pragma once

#include <QProxyStyle>

namespace veltrac {

// The note tabs' look: each caption with `padding` pixels either side and no more, on the classic
// tab shape and with the classic scroll arrows' buttons; the parts of these (focus frames, texts,
// arrow heads, button faces) and everything else as the application's style draws it. The look a
// "QTabBar::tab { padding: 0 N }" style sheet gives, without loading the style sheet engine at
// start. Made for the program's strip: text tabs along the top, no icons, no close buttons; set on
// that tab bar and its scroll buttons.
class TCompactTabStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TCompactTabStyle(int padding, QObject* parent = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;

    // The rest is the application's style's, whatever style that is when asked.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    QRect itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                       const QString& text) const override;
    QRect itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& pos, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option,
                      const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                           const QWidget* widget) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
    QPalette standardPalette() const override;
    void polish(QWidget* widget) override;
    void polish(QPalette& palette) override;
    void polish(QApplication* application) override;
    void unpolish(QWidget* widget) override;
    void unpolish(QApplication* application) override;

private:
    static QStyle* Application();
    // Whether the call is about the strip's tabs (the tab bar asks with itself).
    static bool ForTabs(const QWidget* widget);
    // Whether the call is about a scroll arrow of the strip: the classic style draws those.
    static bool ForArrows(const QStyleOption* option, const QWidget* widget);
    QRect Inside(const QRect& tab) const;

    int padding_;
};

}  // namespace veltrac
