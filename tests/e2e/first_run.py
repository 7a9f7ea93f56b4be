"""The installed program's first run, with no data file beside it: no error, the notes start as
erasing them all leaves them on that day, the start-up check finds nothing due (the splash
window for its while, then the window), and closing writes both files. The next start reads
them without a word."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (MAIN_TITLE, check, check_equal, check_file, find,  # noqa: E402
                         is_showing, run, settings_lines, text_of, wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"
TODAY = "10/03/2003"
DUE = "10/04/2003"  # 31 days later
DATES = {k: DUE for k in range(1, 8)}
TITLES = {k: f"Note{k}" for k in range(1, 8)}


def no_alert(program):
    return not any(is_showing(a) for a in program.top_levels(role=pyatspi.ROLE_ALERT))


def start_quietly(program):
    # The splash window says that no note is due, then the main window comes up alone.
    wait_for("the splash window", program.splash_mapped)
    check(no_alert(program), "a message box is up at the first start")
    wait_for("the main window on screen", program.main_window_mapped)
    check(not program.splash_mapped(), "the splash window stayed up")
    check(no_alert(program), "a message box is up at the first start")
    # The class that the desktop entry's StartupWMClass names.
    check_equal(program.x.top_level(MAIN_TITLE).get_wm_class(), ("Veltrac", "Veltrac"),
                "the main window's WM_CLASS")
    wait_for("the icon in the notification area", program.tray_icon)
    check_equal(text_of(program.control("C'est la Date du jour ...", pyatspi.ROLE_TEXT)), TODAY,
                "reference date")


def test(program):
    for name in ("Veltrac.ini", "Notes.not"):
        check(not (program.folder / name).exists(), f"{name} is already there")
    program.start(NOW)
    start_quietly(program)
    # Each note's page, opened as a user would.
    for k in range(1, 8):
        program.open_page(f"Note{k}")
        date = wait_for(f"the due date of note {k}",
                        lambda: find(program.main_window(), name="Date d'échéance de la note",
                                     role=pyatspi.ROLE_TEXT, showing=True))
        check_equal(text_of(date), DUE, f"due date of note {k}")

    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")
    check_file(program.folder / "Notes.not", b"", "notes file")
    check_file(program.folder / "Veltrac.ini", windows_1252(settings_lines(TODAY, DATES, TITLES)),
               "settings file")

    # What the first run saved is read back as it was: no error, nothing due.
    program.start(NOW)
    start_quietly(program)
    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the second run")


if __name__ == "__main__":
    sys.exit(run(test))
