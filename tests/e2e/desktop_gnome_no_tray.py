"""GNOME Shell 43 as it comes, without a tray: the program sees that no tray holds its icon and
refuses to hide, in a message box centred over its window; its calendar opens below its
field."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import (box_centred_over_window, calendar_below_field,  # noqa: E402
                           hide_refused_without_tray, run_cases, screenshot, splash_answers)
from veltrac_e2e import HIDE_BUTTON  # noqa: E402

CASES = [
    ("hide_refused_without_tray", hide_refused_without_tray),
    ("screenshot", lambda program: screenshot(program, "desktop-gnome-no-tray")),
    ("calendar_below_field", calendar_below_field),
    ("box_centred_over_window",
     lambda program: box_centred_over_window(program, HIDE_BUTTON, shot="desktop-gnome-box")),
    ("splash_answers", splash_answers),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
