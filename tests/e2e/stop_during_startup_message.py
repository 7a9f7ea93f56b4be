"""Told to stop (a logout's SIGTERM) while the start-up warning is up, or during the pause
of the splash window that says no note is due: the program saves both files and ends; the
window does not come up afterwards."""

import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (DUE_MESSAGE, NOW, TODAY, WindowsMapped, check, check_equal,  # noqa: E402
                         check_file, notes_lines, one_due_settings, run, settings_lines,
                         wait_for, windows_1252)

NOTES = {2: ["Rendez-vous à 9 h"]}


def stop(program):
    """Sends the stop and waits for the end; checks that no window came up in between, such as
    the main window once the message or the pause is over."""
    windows = WindowsMapped()
    try:
        ours = program.x.program_windows(program.process.pid)
        program.process.send_signal(signal.SIGTERM)
        check_equal(program.wait_exit(), 0, "exit code of the program")
        wait_for("the program's windows gone", lambda: windows.all_destroyed(ours))
        check_equal(windows.mapped, [], "windows put on screen after the stop")
    finally:
        windows.close()


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)
    _, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the message box says {texts!r}")

    stop(program)
    check(not program.main_window_mapped(), "the main window came up")
    # Saved: the start-up check had set the date of the day.
    check_file(program.folder / "Veltrac.ini", one_due_settings(TODAY), "settings file")
    check_file(program.folder / "Notes.not", windows_1252(notes_lines(NOTES)), "notes file")

    # No note due: the splash window's pause, which handles no event, is cut short.
    not_due = {k: "20/04/2003" for k in range(1, 8)}
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", not_due, {})))
    program.start(NOW)
    wait_for("the splash window", program.splash_mapped)
    stop(program)
    check(not program.main_window_mapped(), "the main window came up")
    check_file(program.folder / "Veltrac.ini",
               windows_1252(settings_lines(TODAY, not_due, {})), "settings file")


if __name__ == "__main__":
    sys.exit(run(test))
