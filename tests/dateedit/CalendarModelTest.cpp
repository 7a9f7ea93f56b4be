/*
 * Drives the calendar's state machine without a window: a date is selected, keys or mouse events
 * go in, and each response carries a result (None, OK or Cancel) and the drawing operations to
 * run. The selected date is the state behind the cell numbers, day labels and title, so the tests
 * read it back after each step. A mouse pick needs its press, moves and release in that order on
 * one model. The geometry is fixed at units 8 and 17, which lets points be worked out by hand.
 */
#include "dateedit/model/CalendarModel.h"

#include "CalendarTestLocale.h"
#include "DateFixture.h"
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace veltrac {
namespace {

using test::Day;

TCalendarModel MakeModel(std::int32_t date) {
    TCalendarModel model(TCalendarGeometry(8, 17), EnglishLocale());
    model.SelectDate(date);
    return model;
}

bool HasRepaint(const TDrawOps& ops) {
    return std::any_of(ops.begin(), ops.end(),
                       [](const TDrawOp& op) { return std::holds_alternative<TRepaint>(op); });
}

// Every month the calendar can show, against the standard library's calendar.
TEST(CalendarLayout, EveryMonthFrom1601To2400MatchesStdChrono) {
    namespace chr = std::chrono;
    // One model serves all the months, so a label or cell left over from the month before would
    // show up as a mismatch.
    TCalendarModel model(TCalendarGeometry(8, 17), EnglishLocale());
    // These 800 years are two full 400-year Gregorian cycles, so each combination of first weekday
    // and month length occurs.
    for (int y = 1601; y <= 2400; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const chr::year_month_day first{chr::year{y}, chr::month{m}, chr::day{1}};
            // Weeks start on Sunday, which c_encoding() counts as 0: 1 February 2003 is a
            // Saturday, 6, so the month starts in cell 7 and its 28 days end in cell 34.
            const int firstCell =
                static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding()) + 1;
            const int days = static_cast<int>(unsigned(
                chr::year_month_day_last{chr::year{y}, chr::month_day_last{chr::month{m}}}.day()));
            ASSERT_EQ(TCalendarModel::DaysInMonth(static_cast<int>(m), y), days) << y << "-" << m;

            model.SelectDate(Day(y, static_cast<int>(m), days));
            // ASSERT rather than EXPECT ends the test at the first wrong month instead of flooding
            // the log from some 400,000 cell checks.
            ASSERT_EQ(model.SelectedCell(), firstCell + days - 1) << y << "-" << m;
            for (int n = 1; n <= 42; ++n) {
                const bool inMonth = n >= firstCell && n < firstCell + days;
                // Cells outside the month are labelled with two spaces, not with an empty string.
                const std::string expected = inMonth ? std::to_string(n - firstCell + 1) : "  ";
                ASSERT_EQ(model.DayLabels(n), expected) << y << "-" << m << " cell " << n;
                ASSERT_EQ(model.IsDayCell(n), inMonth) << y << "-" << m << " cell " << n;
            }
        }
    }
}

struct TMove {
    const char* name;
    TCivilDate from;
    TCalendarKey key;
    TCivilDate to;
};

// PageUp and PageDown treat a missing day differently. Going back stops at the month's last day,
// so 31 March gives 28 February; going forward lets the excess run on, so 31 January becomes day
// 31 of a 28-day February, which is 3 March, or 2 March in a leap year. Home and End move by a
// year and turn 29 February into the 28th. A move that would leave years 1 to 9999 is dropped
// whole.
const TMove kMoves[] = {
    {"PageUpFrom31MarchCommonYear", {2003, 3, 31}, TCalendarKey::PageUp, {2003, 2, 28}},
    {"PageUpFrom31MarchLeapYear", {2004, 3, 31}, TCalendarKey::PageUp, {2004, 2, 29}},
    {"PageUpFromJanuary", {2003, 1, 15}, TCalendarKey::PageUp, {2002, 12, 15}},
    {"PageDownFrom31JanuaryCommonYear", {2003, 1, 31}, TCalendarKey::PageDown, {2003, 3, 3}},
    {"PageDownFrom31JanuaryLeapYear", {2004, 1, 31}, TCalendarKey::PageDown, {2004, 3, 2}},
    {"PageDownFrom15January", {2003, 1, 15}, TCalendarKey::PageDown, {2003, 2, 15}},
    {"HomeFrom29February", {2004, 2, 29}, TCalendarKey::Home, {2003, 2, 28}},
    {"EndFrom29February", {2004, 2, 29}, TCalendarKey::End, {2005, 2, 28}},
    {"HomeKeepsOtherDays", {2004, 3, 31}, TCalendarKey::Home, {2003, 3, 31}},
    {"LeftFromFirst", {2003, 3, 1}, TCalendarKey::Left, {2003, 2, 28}},
    {"RightFromLast", {2003, 2, 28}, TCalendarKey::Right, {2003, 3, 1}},
    {"UpAcrossMonths", {2003, 3, 3}, TCalendarKey::Up, {2003, 2, 24}},
    {"DownAcrossYears", {2003, 12, 28}, TCalendarKey::Down, {2004, 1, 4}},
    {"OtherKeyDoesNothing", {2003, 2, 14}, TCalendarKey::Other, {2003, 2, 14}},
    {"NoMoveBeforeYear1", {1, 1, 15}, TCalendarKey::PageUp, {1, 1, 15}},
    {"NoMoveAfterYear9999", {9999, 12, 31}, TCalendarKey::Right, {9999, 12, 31}},
};

class CalendarKeys : public testing::TestWithParam<TMove> {};

TEST_P(CalendarKeys, MoveTheSelectedDate) {
    const TMove& m = GetParam();
    TCalendarModel model = MakeModel(Day(m.from.year, m.from.month, m.from.day));
    const TCalendarResponse r = model.KeyDown(m.key);
    EXPECT_EQ(r.result, TCalendarResult::None);
    EXPECT_EQ(TryDecodeDate(model.SelectedDate()), m.to);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which is why the table's names are written as one word.
INSTANTIATE_TEST_SUITE_P(Moves, CalendarKeys, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// The model only reports how the calendar should close and goes on answering keys, so one instance
// can take both Enter and Escape.
TEST(CalendarKeys, EnterClosesWithOkAndEscapeWithCancel) {
    TCalendarModel model = MakeModel(Day(2003, 2, 14));
    EXPECT_EQ(model.KeyDown(TCalendarKey::Enter).result, TCalendarResult::OK);
    EXPECT_EQ(model.KeyDown(TCalendarKey::Escape).result, TCalendarResult::Cancel);
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 14));
}

TEST(CalendarKeys, MoveInsideMonthRedrawsTwoCellsAndAcrossMonthsRepaintsWhole) {
    TCalendarModel model = MakeModel(Day(2003, 2, 14));
    // Repaints are asked for only while the model counts as visible; without this call the month
    // change below would return none, as the last check shows.
    model.SetVisible(true);

    const TCalendarResponse inside = model.KeyDown(TCalendarKey::Right);
    EXPECT_FALSE(HasRepaint(inside.ops));
    // February 2003 starts in cell 7, so the 14th sits in cell 7 + 13 = 20, which becomes the
    // previous cell once the mark moves on to 21.
    EXPECT_EQ(model.PreviousCell(), 20);
    EXPECT_EQ(model.SelectedCell(), 21);
    // The old mark is wiped first, then the new cell is drawn bold and pressed in.
    ASSERT_GE(inside.ops.size(), 4u);
    EXPECT_EQ(inside.ops[1], TDrawOp(TFillRect{model.Geometry().CellRect(20)}));
    EXPECT_EQ(inside.ops[4], (TDrawOp(TDrawText{model.Geometry().CellRect(21), "15"})));

    const TCalendarResponse across = model.KeyDown(TCalendarKey::PageDown);
    ASSERT_FALSE(across.ops.empty());
    EXPECT_EQ(across.ops.front(), TDrawOp(TRepaint{}));
    EXPECT_EQ(model.DayLabels(1), "  ");  // March 2003 starts on a Saturday
    EXPECT_EQ(model.DayLabels(7), "1");

    model.SetVisible(false);
    EXPECT_FALSE(HasRepaint(model.KeyDown(TCalendarKey::PageDown).ops));
}

// February 2003 starts on a Saturday (cell 7); with U = 8 and H = 17 cell n's centre is at
// (16 + 24 (j - 1), 44 + 17 (r - 1)).
TPoint CellCentre(int cell) {
    // Cells count from 1, so 1 comes off before dividing: cell 14 gives 13 / 7 = 1 and 13 % 7 = 6,
    // the last column of the second row.
    const int row = (cell - 1) / 7;
    const int column = (cell - 1) % 7;
    return {16 + 24 * column, 44 + 17 * row};
}

TEST(CalendarMouse, PressDragAndReleaseAnywherePicksLastDay) {
    TCalendarModel model = MakeModel(Day(2003, 2, 14));
    const TPoint c10 = CellCentre(16);  // 10 February
    EXPECT_EQ(model.MouseDown(c10.x, c10.y).result, TCalendarResult::None);
    EXPECT_TRUE(model.Dragging());
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 10));

    const TPoint c20 = CellCentre(26);
    model.MouseMove(c20.x, c20.y);
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 20));
    // A drag over a blank cell or out of the grid leaves the selection where it was, so the 20th
    // must survive both moves.
    const TPoint blank = CellCentre(40);  // after 28 February
    model.MouseMove(blank.x, blank.y);
    model.MouseMove(-50, 400);  // out of the grid
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 20));

    // Once a day has been pressed the release point no longer matters: the result is OK with the
    // last day dragged over.
    EXPECT_EQ(model.MouseUp(-50, 400).result, TCalendarResult::OK);
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 20));
}

TEST(CalendarMouse, MoveWithoutPressDoesNothing) {
    TCalendarModel model = MakeModel(Day(2003, 2, 14));
    const TPoint c20 = CellCentre(26);
    EXPECT_TRUE(model.MouseMove(c20.x, c20.y).ops.empty());
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 14));
}

TEST(CalendarMouse, PressOutsideActiveAreasCancels) {
    struct {
        const char* what;
        int x, y;
    } const places[] = {{"title band", 80, 10},
                        {"weekday heading", 40, 25},
                        {"frame", 1, 1},
                        {"frame right of the grid", 174, 80}};
    for (const auto& p : places) {
        TCalendarModel model = MakeModel(Day(2003, 2, 14));
        EXPECT_EQ(model.MouseDown(p.x, p.y).result, TCalendarResult::Cancel) << p.what;
    }
}

// On the grid's left and top borders CellAtPoint finds no cell although PointInRect counts them as
// inside the grid. Such a press falls between the two outcomes: no drag starts, so the release
// that follows must not report OK either.
TEST(CalendarMouse, PressOnGridBorderOrBlankCellNeitherCancelsNorSelects) {
    struct {
        const char* what;
        int x, y;
    } const places[] = {{"left border x = 4", 4, 60},
                        {"top border y = 2H + 2", 40, 36},
                        {"blank cell", CellCentre(1).x, CellCentre(1).y}};
    for (const auto& p : places) {
        TCalendarModel model = MakeModel(Day(2003, 2, 14));
        const TCalendarResponse r = model.MouseDown(p.x, p.y);
        EXPECT_EQ(r.result, TCalendarResult::None) << p.what;
        EXPECT_TRUE(r.ops.empty()) << p.what;
        EXPECT_FALSE(model.Dragging()) << p.what;
        EXPECT_EQ(model.MouseUp(p.x, p.y).result, TCalendarResult::None) << p.what;
        EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 14)) << p.what;
    }
}

// The day is clamped for good, not remembered: 31 March goes back to 28 February, and the next
// arrow then leads to 28 March, not the 31st. The release returns None because an arrow press
// starts no pick.
TEST(CalendarMouse, ArrowPressChangesMonthAndReleaseKeepsOpen) {
    TCalendarModel model = MakeModel(Day(2003, 3, 31));
    EXPECT_EQ(model.MouseDown(10, 10).result, TCalendarResult::None);
    EXPECT_EQ(model.SelectedDate(), Day(2003, 2, 28));
    EXPECT_EQ(model.MouseUp(10, 10).result, TCalendarResult::None);

    EXPECT_EQ(model.MouseDown(160, 10).result, TCalendarResult::None);
    EXPECT_EQ(model.SelectedDate(), Day(2003, 3, 28));
    EXPECT_EQ(model.MouseUp(160, 10).result, TCalendarResult::None);
}

TEST(CalendarTitle, LongMonthNameDayAndYear) {
    EXPECT_EQ(MakeModel(Day(2003, 2, 4)).TitleText(), "February 4, 2003");
    // The French locale changes only the month's name; the order of month, day, comma and year
    // stays the same.
    TCalendarModel french(TCalendarGeometry(8, 17), TLocaleDates::French());
    french.SelectDate(Day(2003, 8, 14));
    EXPECT_EQ(french.TitleText(), "août 14, 2003");
}

}  // namespace
}  // namespace veltrac
