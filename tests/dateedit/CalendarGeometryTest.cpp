/*
 * Pins the pixel layout of the calendar, its hit testing and its placement beside an edit field.
 * One geometry, built from a small font's metrics, serves the layout and cell tests, and its size
 * of 176 by 138 is passed on as plain numbers to the placement tests. Rectangles are written left,
 * top, right, bottom, while a screen is x, y, width, height.
 */
#include "dateedit/model/CalendarGeometry.h"

#include <gtest/gtest.h>

namespace veltrac {
namespace {

// A font 5 pixels wide on average and 13 high.
const TCalendarGeometry kGeometry(CalendarCharWidth(5), CalendarLineHeight(13));

// A column is three units wide, 3 * 8 = 24, and seven of them with 4 pixels at each side give 4 +
// 168 + 4 = 176. Six rows of 17 below y 36 end at 138. Cells count from 1 along the rows, so cell
// 9 is the second of row 2: left 4 + 24 = 28, top 36 + 17 = 53.
TEST(CalendarGeometry, UnitsAndRectanglesFromFontMetrics) {
    EXPECT_EQ(kGeometry.CharWidth(), 8);
    EXPECT_EQ(kGeometry.LineHeight(), 17);
    EXPECT_EQ(kGeometry.Width(), 176);
    EXPECT_EQ(kGeometry.Height(), 138);
    EXPECT_EQ(kGeometry.PrevArrowRect(), (TRect{4, 2, 20, 18}));
    EXPECT_EQ(kGeometry.NextArrowRect(), (TRect{156, 2, 172, 18}));
    EXPECT_EQ(kGeometry.TitleRect(), (TRect{20, 2, 156, 17}));
    EXPECT_EQ(kGeometry.HeadingRect(2), (TRect{28, 19, 52, 36}));
    EXPECT_EQ(kGeometry.GridRect(), (TRect{4, 36, 172, 138}));
    EXPECT_EQ(kGeometry.CellRect(1), (TRect{4, 36, 28, 53}));
    EXPECT_EQ(kGeometry.CellRect(9), (TRect{28, 53, 52, 70}));
    EXPECT_EQ(kGeometry.CellRect(42), (TRect{148, 121, 172, 138}));
}

TEST(CalendarGeometry, UnitsRoundToNearest) {
    EXPECT_EQ(CalendarCharWidth(4), 6);     // 6.4
    EXPECT_EQ(CalendarCharWidth(6), 10);    // 9.6
    EXPECT_EQ(CalendarLineHeight(10), 13);  // 13.33
    EXPECT_EQ(CalendarLineHeight(11), 15);  // 14.67
}

// A border between columns belongs to the cell on its left, but one between rows to the cell
// below. The grid's outer borders belong to no cell and give -1, so hits lie in x 5 to 171 and y
// 37 to 137.
TEST(CalendarGeometry, CellAtPointOnBorders) {
    struct {
        const char* what;
        int x, y, cell;
    } const cases[] = {
        {"left column's right border", 28, 40, 1},
        {"next column", 29, 40, 2},
        {"last row of row 1", 10, 52, 1},
        {"row 2 starts at y 53", 10, 53, 8},
        {"last cell", 171, 137, 42},
        {"grid's left border", 4, 40, -1},
        {"grid's top border", 10, 36, -1},
        {"grid's right border", 172, 40, -1},
        {"grid's bottom border", 10, 138, -1},
        {"above the grid", 10, 20, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kGeometry.CellAtPoint(c.x, c.y), c.cell) << c.what;
    }
}

// Unlike the cell lookup, the right and bottom edges count here, so x 20 is inside and 21 is not.
TEST(CalendarGeometry, PointInRectCountsAllEdgesInside) {
    const TRect r{4, 2, 20, 18};
    EXPECT_TRUE(PointInRect(r, 4, 2));
    EXPECT_TRUE(PointInRect(r, 20, 18));
    EXPECT_FALSE(PointInRect(r, 3, 10));
    EXPECT_FALSE(PointInRect(r, 21, 10));
    EXPECT_FALSE(PointInRect(r, 10, 19));
}

// The calendar goes one pixel right of the edit's left and one below its bottom. With the bottom
// at 661 it ends at 662 + 138 = 800 and just fits; at 662 it goes above, to 641 - 138 = 503. Past
// the right edge it is set to 1024 - 176 - 1 = 847, one pixel short of touching.
TEST(CalendarGeometry, PlacedBelowAboveOrPushedLeft) {
    struct {
        const char* what;
        TPoint topLeft, bottomRight, expected;
    } const cases[] = {
        {"below the edit", {100, 200}, {197, 221}, {101, 222}},
        {"just fits below", {100, 640}, {197, 661}, {101, 662}},
        {"above when too low", {100, 641}, {197, 662}, {101, 503}},
        {"just fits at the right", {847, 200}, {944, 221}, {848, 222}},
        {"pushed left", {848, 200}, {945, 221}, {847, 222}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceCalendar(c.topLeft, c.bottomRight, 176, 138, {0, 0, 1024, 800}), c.expected)
            << c.what;
    }
}

// Limits are the screen's own edges, offset included: on the right screen 1024 + 1280 - 176 - 1 =
// 2127. In the last case neither side has room, and above would give 50 - 138 = -88, so y is held
// at the screen's top, 0.
TEST(CalendarGeometry, PlacedOnTheScreenOfItsEdit) {
    struct {
        const char* what;
        TPoint topLeft, bottomRight;
        TArea screen;
        TPoint expected;
    } const cases[] = {
        // A 1024x768 monitor at +0+256 beside a 1280x1024 one at +1024+0.
        {"below the edit, on a screen lower down",
         {100, 700},
         {197, 721},
         {0, 256, 1024, 768},
         {101, 722}},
        {"above when too low for that screen",
         {100, 950},
         {197, 971},
         {0, 256, 1024, 768},
         {101, 812}},
        {"pushed left at the right edge of the left screen",
         {900, 300},
         {997, 321},
         {0, 256, 1024, 768},
         {847, 322}},
        {"on the right screen, at its own right edge",
         {2200, 300},
         {2297, 321},
         {1024, 0, 1280, 1024},
         {2127, 322}},
        {"a screen too short for it either way: its top on the screen",
         {100, 50},
         {197, 71},
         {0, 0, 683, 150},
         {101, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceCalendar(c.topLeft, c.bottomRight, 176, 138, c.screen), c.expected)
            << c.what;
    }
}

}  // namespace
}  // namespace veltrac
