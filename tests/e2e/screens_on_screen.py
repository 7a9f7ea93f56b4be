"""The windows come up where the user sees them, on screens other than one 1280x1024 monitor,
with no note due (the splash window, then the main window):

- a 1366x768 laptop screen at twice the scale (QT_SCALE_FACTOR=2, run_e2e.sh --screen
  1366x768): the main window is moved up the least to fit, the splash window keeps its place;
- a 1024x768 monitor at +0+256 beside a 1280x1024 one at +1024+0 (run_e2e.sh --screen
  2304x1024, the monitors set with xrandr --setmonitor): both windows are moved down the least
  onto the small monitor, which holds the most of them, and a date field's calendar opens
  wholly on it.

Places are the X server's, in screen pixels; at scale 2 the accessibility bus gives the main
window's place in them too."""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (Failure, check, check_equal, click, descendants, extents,  # noqa: E402
                         find, is_showing, key, notes_lines, run, settings_lines, wait_for,
                         windows_1252)

NOW = "2003-03-10 10:00:00"
# With a lead of 5 days no note is due: the splash window comes first.
DATES = {k: "20/04/2003" for k in range(1, 8)}
NOTES = {1: ["Réserver le train"]}

SPLASH_SIZE = (199, 136)
WINDOW_SIZE = (351, 314)


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + width <= ax + aw and y + height <= ay + ah


def set_monitors():
    """The X server's one screen as two monitors: 1024x768 at +0+256 (taking the server's
    output, whose own monitor it replaces) and 1280x1024 at +1024+0."""
    for name, geometry, output in (("small", "1024/270x768/203+0+256", "screen"),
                                   ("large", "1280/338x1024/270+1024+0", "none")):
        done = subprocess.run(["xrandr", "--setmonitor", name, geometry, output],
                              capture_output=True, text=True)
        check(done.returncode == 0, f"xrandr --setmonitor {name}: {done.stderr.strip()}")


def due_date_button(program):
    """The drop-down button of the note page's date field: of the date fields with one, the
    lowest on screen (today's date is above it)."""
    fields = [f for f in descendants(program.main_window())
              if f.getRole() == pyatspi.ROLE_TEXT and is_showing(f)
              and find(f, role=pyatspi.ROLE_PUSH_BUTTON) is not None]
    if not fields:
        return None
    return find(max(fields, key=lambda f: extents(f).y), role=pyatspi.ROLE_PUSH_BUTTON)


def start_and_wait(program, extra_env):
    program.write("Veltrac.ini", windows_1252(settings_lines("09/03/2003", DATES, {}, rappel=2)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW, extra_env)
    splash = wait_for("the splash window on screen", program.splash_rect)
    window = wait_for("the main window on screen", program.window_rect)
    return splash, window


def test(program):
    screen = os.environ.get("DESKTOP_XVFB_SCREEN", "")
    if screen == "1366x768":
        splash, window = start_and_wait(program, {"QT_SCALE_FACTOR": "2"})
        check_equal(splash, (596, 374, 398, 272), "the splash window at scale 2 (kept)")
        # 226, 112 is 452, 224 on the screen: its 628 rows would run 84 past the bottom.
        check_equal(window, (452, 140, 702, 628), "the main window at scale 2 (moved up)")
        check(inside(window, (0, 0, 1366, 768)), "the main window is not wholly on screen")
        box = extents(wait_for("the main window on the bus", program.main_window))
        check_equal((box.x, box.y, box.width, box.height), window,
                    "the main window's place on the accessibility bus at scale 2")
    elif screen == "2304x1024":
        set_monitors()
        small = (0, 256, 1024, 768)
        splash, window = start_and_wait(program, {})
        check_equal(splash, (298, 256, *SPLASH_SIZE), "the splash window (moved down)")
        check_equal(window, (226, 256, *WINDOW_SIZE), "the main window (moved down)")
        click(wait_for("the first note's due date field's drop-down button",
                       lambda: due_date_button(program)))
        calendar = wait_for("the calendar", lambda: next(
            iter(program.top_levels(role=pyatspi.ROLE_DIALOG)), None))
        box = extents(calendar)
        place = (box.x, box.y, box.width, box.height)
        check(inside(place, small), f"the calendar at {place} is not wholly on the small "
              "monitor")
        key("Escape")
    else:
        raise Failure(f"no case for a screen of {screen!r} (run_e2e.sh --screen)")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code")


if __name__ == "__main__":
    sys.exit(run(test))
