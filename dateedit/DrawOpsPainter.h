#pragma once

#include "dateedit/model/CalendarDrawOps.h"

#include <QColor>
#include <QFont>

#include <functional>

class QPainter;

namespace veltrac {

// Runs drawing operations on a QPainter. The pen, brush and font weight live here, so they
// carry over from one run to the next as on a window's own drawing surface.
class TDrawOpsPainter {
public:
    TDrawOpsPainter(QFont font, QColor textColor);

    // A TRepaint runs the operations that `whole` gives, in its place.
    void Run(QPainter& painter, const TDrawOps& ops, const std::function<TDrawOps()>& whole);

private:
    void Line(QPainter& painter, const TPoint& from, const TPoint& to) const;

    QFont font_;
    QColor textColor_;
    TRgb pen_ = kBlack;
    TRgb brush_ = kSilver;
    bool bold_ = false;
};

}  // namespace veltrac
