"""GNOME Shell 43 with the AppIndicator extension (the tray most GNOME users add), as a user
logs into it, driven with the shell's virtual pointer and keyboard. The extension takes the
program's icon into the top bar, and activating it there (a double click, by the extension's
design) brings the hidden window back, and a minimised one; a message box lies centred over
the window; the calendar opens below its field; a start from the shell's own launcher raises
the window from under another; the extension turned off while the window is hidden brings the
window back, and hiding is then refused."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import (box_centred_over_window, calendar_below_field,  # noqa: E402
                           icon_shown_and_clicked_back, launcher_start_raises,
                           minimised_then_icon, run_cases, screenshot, splash_answers)
from veltrac_e2e import REAL, wait_for  # noqa: E402


def tray_turned_off_while_hidden(program):
    wait_for("the icon in the top bar", program.tray_icon, timeout=20)
    program.hide()
    REAL.disable_tray()
    program.answer_due_warning()
    program.hide_refused()


CASES = [
    ("icon_shown_and_clicked_back", icon_shown_and_clicked_back),
    ("screenshot", lambda program: screenshot(program, "desktop-gnome")),
    ("calendar_below_field", calendar_below_field),
    ("box_centred_over_window", box_centred_over_window),
    ("launcher_start_raises", launcher_start_raises),
    ("splash_answers", splash_answers),
    ("minimised_then_icon", minimised_then_icon),
    ("tray_turned_off_while_hidden", tray_turned_off_while_hidden),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
