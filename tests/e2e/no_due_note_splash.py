"""The installed program with no note due: the splash window says so, drawn on screen although
the program does not draw while it waits, at start and again each time the window comes back
from the notification area; no message and no alarm."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

import pyatspi  # noqa: E402
from veltrac_e2e import (check, check_equal, click, click_at, is_showing, notes_lines,  # noqa: E402
                         run, settings_lines, wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"

# With a lead of 5 days, the nearest note (6 days left) is not due.
DATES = {1: "16/03/2003", 2: "20/04/2003", 3: "20/04/2003", 4: "20/04/2003",
         5: "20/04/2003", 6: "20/04/2003", 7: "20/04/2003"}
TITLES = {1: "Vacances"}
NOTES = {1: ["Réserver le train"]}


def splash_drawn(program):
    """The splash window on screen with its red text field and dark text."""
    colours = program.splash_colours()
    red, black = (255, 0, 0), (0, 0, 0)
    return colours is not None and colours.get(red, 0) > 4000 and colours.get(black, 0) > 300


def check_splash_then_window(program):
    # The splash window must be drawn while it is up; the main window follows it.
    seen = wait_for("the splash window drawn, or the main window",
                    lambda: ("splash drawn" if splash_drawn(program) else None)
                    or ("main window" if program.main_window_mapped() else None))
    check_equal(seen, "splash drawn", "first thing on screen")
    wait_for("the main window on screen", program.main_window_mapped)
    check(not program.splash_mapped(), "the splash window stayed up")
    check(not any(is_showing(a) for a in program.top_levels(role=pyatspi.ROLE_ALERT)),
          "a message box is up with no note due")


def test(program, recorder):
    program.write("Veltrac.ini",
                  windows_1252(settings_lines("09/03/2003", DATES, TITLES, rappel=2)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)
    check_splash_then_window(program)

    click(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
    x, y, width, height = wait_for("the icon in the notification area", program.tray_icon)
    click_at(x + width // 2, y + height // 2)
    check_splash_then_window(program)

    check(not recorder.sounding(), "an alarm sounded with no note due")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")


if __name__ == "__main__":
    sys.exit(run(test))
