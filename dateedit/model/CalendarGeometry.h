#pragma once

#include "core/ScreenPlacement.h"

namespace veltrac {

// A rectangle in window pixels; right and bottom are one past the last pixel.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// Width unit U and row height H from the calendar font's average character width and
// character height (ascent plus descent).
int CalendarCharWidth(int averageCharWidth);
int CalendarLineHeight(int charHeight);

// Where everything of the month calendar lies, from U and H alone. Cells are numbered 1 to 42
// row by row, Sunday first.
class TCalendarGeometry {
public:
    TCalendarGeometry(int charWidth, int lineHeight) : u_(charWidth), h_(lineHeight) {}

    int CharWidth() const { return u_; }
    int LineHeight() const { return h_; }
    int Width() const { return 21 * u_ + 8; }
    int Height() const { return 8 * h_ + 2; }

    TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    TRect PrevArrowRect() const { return {4, 2, 20, 18}; }
    TRect NextArrowRect() const { return {21 * u_ - 12, 2, 21 * u_ + 4, 18}; }
    TRect TitleRect() const { return {20, 2, Width() - 20, h_}; }
    TRect HeadingRect(int column) const;  // column 1 to 7
    TRect GridRect() const { return {4, 2 * h_ + 2, 21 * u_ + 4, 8 * h_ + 2}; }
    TRect CellRect(int cell) const;

    // The cell under a point, or -1 on the grid's edges and outside it. A point on the
    // border of two columns belongs to the left one.
    int CellAtPoint(int x, int y) const;

private:
    int u_;
    int h_;
};

// Inclusive on all four edges, unlike the drawing rectangles.
bool PointInRect(const TRect& rect, int x, int y);

// Top-left corner of the calendar window for an edit whose client area runs from
// `clientTopLeft` to `clientBottomRight` (one past the last pixel), in desktop coordinates, on
// `screen` (the available area of the screen that holds the most of the edit): below the edit,
// or above it when the space below is too short, and pushed left to end one pixel before the
// screen's right edge; never beyond the screen's left or top edge.
TPoint PlaceCalendar(TPoint clientTopLeft, TPoint clientBottomRight, int width, int height,
                     const TArea& screen);

}  // namespace veltrac
