"""The installed program's first run, with no data file beside it: the notes file's error
names its full path, the empty due date is reported by the start-up check, and closing the
window writes both files, the settings with their defaults and the date of the day."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (check, check_equal, check_file, run, settings_lines,  # noqa: E402
                         wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"
TODAY = "10/03/2003"


def expect_error(program, message):
    alert, texts = program.wait_alert()
    check(message in texts, f"the error box says {texts!r}, not {message!r}")
    check(not program.main_window_mapped(), "the main window is on screen behind the error")
    program.answer_alert(alert)


def test(program):
    for name in ("Veltrac.ini", "Notes.not"):
        check(not (program.folder / name).exists(), f"{name} is already there")
    program.start(NOW)

    # Read at start-up: the notes file is missing; the settings take their defaults.
    expect_error(program, f"Impossible d'ouvrir le fichier {program.folder / 'Notes.not'}.")
    # The start-up check meets the first note's empty due date.
    expect_error(program, "'' n'est pas une date correcte.")

    # The window comes up all the same, and the splash window, up since the start, stays:
    # the check ended before deciding between it and the alarm.
    wait_for("the main window on screen", program.main_window_mapped)
    check(program.splash_mapped(), "the splash window went although the check failed")
    wait_for("the icon in the notification area", program.tray_icon)

    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")
    check_file(program.folder / "Notes.not", b"", "notes file")
    check_file(program.folder / "Veltrac.ini", windows_1252(settings_lines(TODAY, {}, {})),
               "settings file")


if __name__ == "__main__":
    sys.exit(run(test))
