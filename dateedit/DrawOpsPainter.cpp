/*
 * Replays a list of drawing operations on a QPainter. Operations that set the pen, brush or font
 * weight only update the stored state, and the drawing ones hand that state to the painter as they
 * draw. A repaint operation runs the full list in the middle of the current one, on the same
 * painter and the same state.
 */
#include "dateedit/DrawOpsPainter.h"

#include <QPainter>

#include <type_traits>

namespace veltrac {

namespace {

QColor ToQColor(const TRgb& c) {
    return QColor(c.r, c.g, c.b);
}

// The right and bottom edges are exclusive: left 2 and right 6 give a width of 4, columns 2 to 5.
QRect ToQRect(const TRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

TDrawOpsPainter::TDrawOpsPainter(QFont font, QColor textColor)
    : font_(std::move(font)), textColor_(std::move(textColor)) {}

// A segment without its end point, so that a polyline draws each corner once.
void TDrawOpsPainter::Line(QPainter& painter, const TPoint& from, const TPoint& to) const {
    // Qt would still mark one pixel for a segment of no length.
    if (from == to) {
        return;
    }
    // drawLine includes its end point, so the end is pulled back one pixel on each axis that
    // moves: (2,5) to (6,5) is drawn through (5,5).
    const QPoint last(to.x - Sign(to.x - from.x), to.y - Sign(to.y - from.y));
    painter.drawLine(QPoint(from.x, from.y), last);
}

void TDrawOpsPainter::Run(QPainter& painter, const TDrawOps& ops,
                          const std::function<TDrawOps()>& whole) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TDrawOp& op : ops) {
        std::visit(
            [&](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                // Taken from the color before this operation runs, so a TSetPen shows only in the
                // operations after it.
                const QPen pen(ToQColor(pen_), 1);
                if constexpr (std::is_same_v<T, TSetPen>) {
                    pen_ = o.color;
                } else if constexpr (std::is_same_v<T, TSetBrush>) {
                    brush_ = o.color;
                } else if constexpr (std::is_same_v<T, TSetFont>) {
                    bold_ = o.bold;
                } else if constexpr (std::is_same_v<T, TDrawRectangle>) {
                    painter.setPen(pen);
                    painter.setBrush(ToQColor(brush_));
                    // Qt's outline runs one pixel past the width; the surface's stays inside.
                    painter.drawRect(QRect(o.rect.left, o.rect.top, o.rect.right - o.rect.left - 1,
                                           o.rect.bottom - o.rect.top - 1));
                } else if constexpr (std::is_same_v<T, TFillRect>) {
                    painter.fillRect(ToQRect(o.rect), ToQColor(brush_));
                } else if constexpr (std::is_same_v<T, TPolyline>) {
                    painter.setPen(pen);
                    // Starting at 1 means that an empty list or a single point draws nothing.
                    for (std::size_t i = 1; i < o.points.size(); ++i) {
                        Line(painter, o.points[i - 1], o.points[i]);
                    }
                } else if constexpr (std::is_same_v<T, TPolygon>) {
                    painter.setPen(pen);
                    painter.setBrush(ToQColor(brush_));
                    QPolygon polygon;
                    for (const TPoint& p : o.points) {
                        polygon << QPoint(p.x, p.y);
                    }
                    painter.drawPolygon(polygon);
                } else if constexpr (std::is_same_v<T, TDrawText>) {
                    QFont font = font_;
                    font.setBold(bold_);
                    painter.setFont(font);
                    painter.setPen(textColor_);
                    // Opaque text has the brush color painted behind its characters; transparent
                    // text leaves what is already there.
                    painter.setBackgroundMode(o.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
                    painter.setBackground(ToQColor(brush_));
                    const int valign = o.valign == TVAlign::Top ? Qt::AlignTop : Qt::AlignVCenter;
                    painter.drawText(ToQRect(o.rect),
                                     Qt::AlignHCenter | valign | Qt::TextSingleLine,
                                     QString::fromStdString(o.text));
                } else if constexpr (std::is_same_v<T, TRepaint>) {
                    // The nested run shares the pen, brush and weight, so the operations after it
                    // continue with whatever the full list set last. The list from `whole` must
                    // not itself hold a TRepaint, or the recursion would not end.
                    Run(painter, whole(), whole);
                }
            },
            op);
    }
}

}  // namespace veltrac
