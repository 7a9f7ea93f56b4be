"""XFCE 4.18 on an X server, as a user logs into it: xfwm4 and the panel of a first login, with
its task list and its tray (which hosts the program's StatusNotifierItem), driven with xdotool.
The icon shows in the panel's tray and a click on it brings the hidden window back, and a
minimised one; a message box lies centred over the window; the calendar opens below its field;
a launcher start raises the window from under another; the panel killed while the window is
hidden brings the window back."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import (box_centred_over_window, calendar_below_field,  # noqa: E402
                           icon_shown_and_clicked_back, launcher_start_raises,
                           minimised_then_icon, panel_killed_while_hidden, run_cases,
                           screenshot, splash_answers)


CASES = [
    ("icon_shown_and_clicked_back", icon_shown_and_clicked_back),
    ("screenshot", lambda program: screenshot(program, "desktop-xfce")),
    ("calendar_below_field", calendar_below_field),
    ("launcher_start_raises", launcher_start_raises),
    ("splash_answers", splash_answers),
    ("panel_killed_while_hidden", panel_killed_while_hidden),
    ("minimised_then_icon", minimised_then_icon),
    ("box_centred_over_window", box_centred_over_window),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
