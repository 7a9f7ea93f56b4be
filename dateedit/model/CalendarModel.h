#pragma once

#include "core/LocaleDates.h"
#include "dateedit/model/CalendarDrawOps.h"
#include "dateedit/model/CalendarGeometry.h"

#include <array>
#include <cstdint>
#include <string>

namespace veltrac {

enum class TCalendarKey {
    Other,
    Enter,
    Escape,
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Up,
    Down
};

// The window's modal result: still open, OK (1) or Cancel (2).
enum class TCalendarResult { None = 0, OK = 1, Cancel = 2 };

// What the window does after an event: draw these operations at once, then close when the
// result is set.
struct TCalendarResponse {
    TCalendarResult result = TCalendarResult::None;
    TDrawOps ops;
};

// The month calendar without its window: the selected date, the grid's labels, the keys and
// the mouse, and what to draw. The window forwards its events here and runs the operations.
class TCalendarModel {
public:
    TCalendarModel(TCalendarGeometry geometry, TLocaleDates locale);

    const TCalendarGeometry& Geometry() const { return geometry_; }
    std::int32_t SelectedDate() const { return selectedDate_; }
    int SelectedCell() const { return selectedCell_; }
    int PreviousCell() const { return previousCell_; }
    bool Dragging() const { return dragging_; }
    // Cell n (1 to 42): the day number, or two spaces outside the month.
    const std::string& DayLabels(int cell) const { return dayLabels_.at(cell - 1); }
    // Cell n holds a day of the shown month.
    bool IsDayCell(int cell) const;
    // The heading of grid column 1 (Sunday) to 7.
    static const char* DayName(int column);
    // The title: long month name, day and year.
    std::string TitleText() const;

    // While the window is visible a change of month repaints it whole.
    void SetVisible(bool visible) { visible_ = visible; }

    // Makes a day (years 1 to 9999) the selected date; relabels the grid on the first call and
    // on a change of month, and then asks for a whole repaint when visible.
    TDrawOps SelectDate(std::int32_t newDate);

    TCalendarResponse KeyDown(TCalendarKey key);
    TCalendarResponse MouseDown(int x, int y);
    TCalendarResponse MouseMove(int x, int y);
    TCalendarResponse MouseUp(int x, int y);

    // The whole window.
    TDrawOps Paint() const;
    // The pressed-in mark on cell n, clearing the previous one.
    TDrawOps PaintSelection(int cell) const;

    static int DaysInMonth(int month, int year);
    int CellAtPoint(int x, int y) const { return geometry_.CellAtPoint(x, y); }
    static bool PointInRect(const TRect& rect, int x, int y) {
        return veltrac::PointInRect(rect, x, y);
    }

private:
    // Selects the new date and marks its cell; a date outside years 1 to 9999 is ignored.
    TDrawOps MoveTo(std::int32_t newDate);
    int FirstCell() const;
    void PaintFrame(TDrawOps& ops) const;
    void PaintTitle(TDrawOps& ops) const;
    void PaintDayNames(TDrawOps& ops) const;
    void PaintDays(TDrawOps& ops) const;
    void PaintArrows(TDrawOps& ops) const;
    void AppendSelection(TDrawOps& ops, int cell) const;

    TCalendarGeometry geometry_;
    TLocaleDates locale_;
    std::int32_t selectedDate_ = 0;
    int selectedCell_ = 0;
    int previousCell_ = 0;
    bool dragging_ = false;
    bool labelled_ = false;
    bool visible_ = false;
    std::array<std::string, 42> dayLabels_;
};

}  // namespace veltrac
