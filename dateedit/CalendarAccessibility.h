#pragma once

namespace veltrac {

class TfrmEzDatePopup;

// The calendar as a screen reader finds it: a dialog named by the date it shows, holding the
// month as a table of six weeks of seven days, Sunday first. Each cell is named by its day
// number (cells outside the month have no name); the selected day's cell is selected and
// focused, and is told as focused each time the keys or the mouse move the selection.
// Installed once, by the first calendar made.
void InstallCalendarAccessibility();

// Tells screen readers which cell now holds the selection.
void TellCalendarSelection(TfrmEzDatePopup* calendar);

}  // namespace veltrac
