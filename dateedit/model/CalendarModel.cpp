/*
 * Keeps one selected day and the 42 labels of its month, and answers keys and mouse events with
 * drawing operations and a result. A move works out a new date, SelectDate stores it with its
 * cell, and AppendSelection then unmarks the previous cell and marks the new one. Only the first
 * selection or a change of month rewrites the labels. Until SelectDate first succeeds, labelled_
 * stays false and keys, presses on cells and painting yield nothing, so a date must be selected
 * before the window is used.
 */
#include "dateedit/model/CalendarModel.h"

#include "core/DateTime.h"

#include <algorithm>

namespace veltrac {

namespace {

constexpr const char* kDayNames[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
constexpr const char* kBlankLabel = "  ";

}  // namespace

const char* TCalendarModel::DayName(int column) {
    return kDayNames[column - 1];
}

TCalendarModel::TCalendarModel(TCalendarGeometry geometry, TLocaleDates locale)
    : geometry_(geometry), locale_(std::move(locale)) {}

int TCalendarModel::DaysInMonth(int month, int year) {
    // The namespace qualifier is needed: a bare DaysInMonth would find this member and call itself
    // without end.
    return veltrac::DaysInMonth(month, year);
}

// The weekday of the month's first day serves directly as its cell number, since the first grid
// row starts on Sunday.
int TCalendarModel::FirstCell() const {
    const TCivilDate d = *TryDecodeDate(selectedDate_);
    return DayOfWeek(*TryEncodeDate(d.year, d.month, 1));
}

bool TCalendarModel::IsDayCell(int cell) const {
    if (!labelled_ || cell < 1 || cell > 42) {
        return false;
    }
    const TCivilDate d = *TryDecodeDate(selectedDate_);
    const int first = FirstCell();
    return first <= cell && cell < first + DaysInMonth(d.month, d.year);
}

std::string TCalendarModel::TitleText() const {
    return labelled_ ? FormatDate("MMMM d, yyyy", selectedDate_, locale_) : std::string();
}

TDrawOps TCalendarModel::SelectDate(std::int32_t newDate) {
    const auto date = TryDecodeDate(newDate);
    if (!date) {
        return {};
    }
    // Saved before selectedCell_ is overwritten, so that AppendSelection knows which cell to
    // clear. A rejected date has returned by now and changes nothing.
    previousCell_ = selectedCell_;
    const auto old = TryDecodeDate(selectedDate_);
    const bool newMonth =
        !labelled_ || !old || old->month != date->month || old->year != date->year;
    selectedDate_ = newDate;
    // FirstCell reads selectedDate_, so the new date has to be stored first. With the 1st in cell
    // 4, the 10th gets cell 4 + 10 - 1 = 13.
    const int first = FirstCell();
    selectedCell_ = first + date->day - 1;
    if (!newMonth) {
        return {};
    }
    const int days = DaysInMonth(date->month, date->year);
    // With the 1st in cell 4 and 30 days, cells 4 to 33 get "1" to "30", and cells 1 to 3 and 34
    // to 42 the blank label.
    for (int n = 1; n <= 42; ++n) {
        dayLabels_[n - 1] =
            n < first || n > first + days - 1 ? kBlankLabel : std::to_string(n - first + 1);
    }
    labelled_ = true;
    if (visible_) {
        return {TRepaint{}};
    }
    return {};
}

TDrawOps TCalendarModel::MoveTo(std::int32_t newDate) {
    // Checked here as well because SelectDate returns an empty list both for a rejected date and
    // for a move within the month; without this test a rejected move would draw the mark again.
    if (!TryDecodeDate(newDate)) {
        return {};
    }
    TDrawOps ops = SelectDate(newDate);
    AppendSelection(ops, selectedCell_);
    return ops;
}

TCalendarResponse TCalendarModel::KeyDown(TCalendarKey key) {
    TCalendarResponse response;
    if (!labelled_) {
        return response;
    }
    const TCivilDate d = *TryDecodeDate(selectedDate_);
    // The target of each move; encoding fails at the ends of the date range.
    std::optional<std::int32_t> target;
    switch (key) {
        case TCalendarKey::Enter:
            response.result = TCalendarResult::OK;
            return response;
        case TCalendarKey::Escape:
            response.result = TCalendarResult::Cancel;
            return response;
        case TCalendarKey::PageUp: {
            const int month = d.month == 1 ? 12 : d.month - 1;
            const int year = d.month == 1 ? d.year - 1 : d.year;
            target = TryEncodeDate(year, month, std::min(d.day, DaysInMonth(month, year)));
            break;
        }
        case TCalendarKey::PageDown:
            // Steps by the length of the current month, not to the same day number: 15 January
            // goes to 15 February, but 31 January of a common year to 3 March.
            target = selectedDate_ + DaysInMonth(d.month, d.year);
            break;
        case TCalendarKey::Home:
        case TCalendarKey::End: {
            // A year next to a leap year is never leap, so 29 February has no counterpart there
            // and becomes the 28th.
            const int day = d.month == 2 && d.day == 29 ? 28 : d.day;
            target = TryEncodeDate(d.year + (key == TCalendarKey::Home ? -1 : 1), d.month, day);
            break;
        }
        case TCalendarKey::Left:
            target = selectedDate_ - 1;
            break;
        case TCalendarKey::Right:
            target = selectedDate_ + 1;
            break;
        case TCalendarKey::Up:
            target = selectedDate_ - 7;
            break;
        case TCalendarKey::Down:
            target = selectedDate_ + 7;
            break;
        case TCalendarKey::Other:
            break;
    }
    if (target) {
        response.ops = MoveTo(*target);
    }
    return response;
}

TCalendarResponse TCalendarModel::MouseDown(int x, int y) {
    if (PointInRect(geometry_.PrevArrowRect(), x, y)) {
        return KeyDown(TCalendarKey::PageUp);
    }
    if (PointInRect(geometry_.NextArrowRect(), x, y)) {
        return KeyDown(TCalendarKey::PageDown);
    }
    TCalendarResponse response;
    if (!PointInRect(geometry_.GridRect(), x, y)) {
        response.result = TCalendarResult::Cancel;
        return response;
    }
    // PointInRect includes the grid's edges but CellAtPoint gives -1 there, so a press on an edge
    // or a blank cell does nothing and leaves the window open.
    const int cell = CellAtPoint(x, y);
    if (IsDayCell(cell)) {
        // Cells and days run in step within a month: with the 10th in cell 13, a press on cell 20
        // adds 7 and selects the 17th.
        response.ops = SelectDate(selectedDate_ + cell - selectedCell_);
        AppendSelection(response.ops, cell);
        dragging_ = true;
    }
    return response;
}

TCalendarResponse TCalendarModel::MouseMove(int x, int y) {
    TCalendarResponse response;
    if (!dragging_ || !PointInRect(geometry_.GridRect(), x, y)) {
        return response;
    }
    const int cell = CellAtPoint(x, y);
    if (IsDayCell(cell) && cell != selectedCell_) {
        response.ops = SelectDate(selectedDate_ + cell - selectedCell_);
        AppendSelection(response.ops, cell);
    }
    return response;
}

TCalendarResponse TCalendarModel::MouseUp(int, int) {
    TCalendarResponse response;
    // The release point is ignored: once a press has landed on a day, letting go anywhere accepts
    // the day last selected.
    if (dragging_) {
        response.result = TCalendarResult::OK;
    }
    return response;
}

TDrawOps TCalendarModel::Paint() const {
    TDrawOps ops;
    if (!labelled_) {
        return ops;
    }
    PaintFrame(ops);
    PaintTitle(ops);
    PaintDayNames(ops);
    PaintDays(ops);
    PaintArrows(ops);
    AppendSelection(ops, selectedCell_);
    return ops;
}

TDrawOps TCalendarModel::PaintSelection(int cell) const {
    TDrawOps ops;
    AppendSelection(ops, cell);
    return ops;
}

void TCalendarModel::PaintFrame(TDrawOps& ops) const {
    const int w = geometry_.Width();
    const int bottom = geometry_.Height() - 1;
    ops.push_back(TDrawRectangle{geometry_.ClientRect()});
    ops.push_back(TSetPen{kWhite});
    ops.push_back(TPolyline{{{0, bottom}, {0, 0}, {w - 1, 0}}});
    ops.push_back(TSetPen{kGrey});
    ops.push_back(TPolyline{{{w - 1, 0}, {w - 1, bottom}, {0, bottom}}});
    ops.push_back(TSetPen{kBlack});
}

void TCalendarModel::PaintTitle(TDrawOps& ops) const {
    ops.push_back(TSetFont{true});
    ops.push_back(TFillRect{geometry_.TitleRect()});
    ops.push_back(TDrawText{geometry_.TitleRect(), TitleText(), TVAlign::Center, true});
}

// Sets no font of its own, so the headings take the one PaintTitle has set; Paint has to keep that
// order.
void TCalendarModel::PaintDayNames(TDrawOps& ops) const {
    for (int j = 1; j <= 7; ++j) {
        ops.push_back(TDrawText{geometry_.HeadingRect(j), kDayNames[j - 1], TVAlign::Top, true});
    }
    const int h = geometry_.LineHeight();
    const int right = 21 * geometry_.CharWidth() + 4;
    ops.push_back(TSetPen{kGrey});
    ops.push_back(TPolyline{{{4, 2 * h - 1}, {right, 2 * h - 1}}});
    ops.push_back(TSetPen{kWhite});
    ops.push_back(TPolyline{{{4, 2 * h}, {right, 2 * h}}});
}

void TCalendarModel::PaintDays(TDrawOps& ops) const {
    ops.push_back(TSetFont{false});
    ops.push_back(TSetPen{kBlack});
    for (int n = 1; n <= 42; ++n) {
        ops.push_back(TDrawText{geometry_.CellRect(n), DayLabels(n), TVAlign::Center, true});
    }
}

void TCalendarModel::PaintArrows(TDrawOps& ops) const {
    const TRect boxes[2] = {geometry_.PrevArrowRect(), geometry_.NextArrowRect()};
    ops.push_back(TSetPen{kBlack});
    for (const TRect& r : boxes) {
        ops.push_back(TDrawRectangle{r});
    }
    ops.push_back(TSetPen{kWhite});
    for (const TRect& r : boxes) {
        ops.push_back(TPolyline{
            {{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}}});
    }
    ops.push_back(TSetPen{kGrey});
    for (const TRect& r : boxes) {
        ops.push_back(TPolyline{
            {{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left + 1, r.bottom - 2}}});
    }
    ops.push_back(TSetBrush{kBlack});
    // With the box at 4, 2, 20, 18 the corners are (15, 5), (15, 14) and (7, 9), a triangle
    // pointing left.
    const TRect& p = boxes[0];
    ops.push_back(
        TPolygon{{{p.right - 5, p.top + 3}, {p.right - 5, p.bottom - 4}, {p.left + 3, p.top + 7}}});
    const TRect& n = boxes[1];
    ops.push_back(
        TPolygon{{{n.left + 4, n.top + 3}, {n.left + 4, n.bottom - 4}, {n.right - 4, n.top + 7}}});
    ops.push_back(TSetBrush{kSilver});
    ops.push_back(TSetPen{kBlack});
}

void TCalendarModel::AppendSelection(TDrawOps& ops, int cell) const {
    if (!labelled_ || cell < 1 || cell > 42 || DayLabels(cell) == kBlankLabel) {
        return;
    }
    // Clearing precedes marking because both can be the same cell, as when the selected day is
    // pressed again; the other way round the mark would be erased. Zero means that there was no
    // earlier selection.
    if (previousCell_ > 0) {
        const TRect prev = geometry_.CellRect(previousCell_);
        ops.push_back(TSetFont{false});
        ops.push_back(TFillRect{prev});
        ops.push_back(TDrawText{prev, DayLabels(previousCell_), TVAlign::Center, true});
    }
    const TRect r = geometry_.CellRect(cell);
    ops.push_back(TSetFont{true});
    ops.push_back(TDrawText{r, DayLabels(cell), TVAlign::Center, true});
    ops.push_back(TSetPen{kGrey});
    ops.push_back(TPolyline{{{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}}});
    ops.push_back(TSetPen{kWhite});
    ops.push_back(
        TPolyline{{{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}});
    ops.push_back(TSetPen{kBlack});
    ops.push_back(TSetFont{false});
}

}  // namespace veltrac
