/*
 * Strokes one rectangle twice, unfilled, solid white then dashed black, and leaves the painter's
 * state as it found it.
 */
#include "ui/FocusRing.h"

#include <QPainter>
#include <QPen>
#include <QRect>

namespace veltrac {

void DrawFocusRing(QPainter& painter, const QRect& ring) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(ring);
    painter.restore();
}

}  // namespace veltrac
