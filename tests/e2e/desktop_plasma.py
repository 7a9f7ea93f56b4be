"""Plasma 5.27 on Wayland, as a user logs into it: kwin_wayland, kded5 (where the tray's watcher
lives) and plasmashell (the panel, its task manager and its tray), driven with real pointer and
key events through KWin's fake-input protocol. The icon shows in the panel's tray and a click
on it brings the hidden window back, and a minimised one; the splash's wait is never called
unresponsive in KWin's window list; a message box lies centred over the window; the calendar
opens below its field; a launcher start (with the activation token KWin gives a launcher)
raises the window from under another; plasmashell stopped before the program starts (its
watcher in kded5 stays, listing the icon) refuses hiding until plasmashell is back, and then
the icon shows and brings the window back; plasmashell killed while the window is hidden
(its watcher in kded5 stays) brings the window back."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import (box_centred_over_window, calendar_below_field,  # noqa: E402
                           icon_shown_and_clicked_back, launcher_start_raises,
                           minimised_then_icon, panel_killed_while_hidden,
                           panel_stopped_before_start, run_cases, screenshot, splash_answers)


CASES = [
    ("icon_shown_and_clicked_back", icon_shown_and_clicked_back),
    ("screenshot", lambda program: screenshot(program, "desktop-plasma")),
    ("box_centred_over_window", box_centred_over_window),
    ("calendar_below_field", calendar_below_field),
    ("launcher_start_raises", launcher_start_raises),
    ("splash_answers", splash_answers),
    ("panel_stopped_before_start", panel_stopped_before_start),
    ("panel_killed_while_hidden", panel_killed_while_hidden),
    ("minimised_then_icon", minimised_then_icon),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
