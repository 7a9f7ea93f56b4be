/*
 * Turns cell numbers, columns and mouse points into pixel positions from the two font-based units,
 * and finds a place for the calendar beside its edit. A cell is three width units wide and one
 * line high, and the grid starts two lines down. CellAtPoint reverses CellRect, so an offset
 * changed in one must change in the other.
 */
#include "dateedit/model/CalendarGeometry.h"

#include <algorithm>
#include <cmath>

namespace veltrac {

int CalendarCharWidth(int averageCharWidth) {
    return static_cast<int>(std::lround(averageCharWidth * 1.6));
}

int CalendarLineHeight(int charHeight) {
    return static_cast<int>(std::lround(charHeight * 4.0 / 3.0));
}

TRect TCalendarGeometry::HeadingRect(int column) const {
    return {4 + 3 * u_ * (column - 1), h_ + 2, 4 + 3 * u_ * column, 2 * h_ + 2};
}

TRect TCalendarGeometry::CellRect(int cell) const {
    // Cell 10 gives row 9 / 7 + 1 = 2 and column 10 - 7 = 3; subtracting 1 first keeps cell 7 in
    // row 1.
    const int row = (cell - 1) / 7 + 1;
    const int column = cell - 7 * (row - 1);
    return {4 + 3 * u_ * (column - 1), h_ * (row + 1) + 2, 4 + 3 * u_ * column, h_ * (row + 2) + 2};
}

int TCalendarGeometry::CellAtPoint(int x, int y) const {
    const TRect grid = GridRect();
    if (x <= grid.left || y <= grid.top || x >= grid.right || y >= grid.bottom) {
        return -1;
    }
    const int row = (y - 2) / h_ - 1;  // y > 2, so the division floors
    for (int column = 1; column <= 7; ++column) {
        if (4 + 3 * u_ * (column - 1) <= x && x <= 4 + 3 * u_ * column) {
            return 7 * (row - 1) + column;
        }
    }
    return -1;
}

bool PointInRect(const TRect& rect, int x, int y) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

TPoint PlaceCalendar(TPoint clientTopLeft, TPoint clientBottomRight, int width, int height,
                     const TArea& screen) {
    // The far edges are summed in 64 bits, so that large coordinates do not overflow int in the
    // comparisons below.
    const long long right = static_cast<long long>(screen.x) + screen.width;
    const long long bottom = static_cast<long long>(screen.y) + screen.height;
    TPoint p{clientTopLeft.x + 1, clientBottomRight.y + 1};
    if (right < static_cast<long long>(p.x) + width) {
        p.x = static_cast<int>(right - width - 1);
    }
    if (bottom < static_cast<long long>(p.y) + height) {
        p.y = clientTopLeft.y - height;
    }
    // On a screen too small for it either way, its top-left corner stays on the screen.
    p.x = std::max(p.x, screen.x);
    p.y = std::max(p.y, screen.y);
    return p;
}

}  // namespace veltrac
