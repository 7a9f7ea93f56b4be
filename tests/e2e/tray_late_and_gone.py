"""The notification area starting after the program, as a panel often does at login, and
crashing while the window is hidden, on X11 (trayer) and on Wayland (sway's bar, a
StatusNotifierItem host): the icon comes within 2 seconds of the panel and hiding is allowed
from then on; a crash brings the window back up (with the start-up check, as the icon does),
and the icon returns with the next panel."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, check, notes_lines, one_due_settings, run,  # noqa: E402
                         wait_within, windows_1252)


def panel_starts(program, what):
    """The panel starts: the icon follows within 2 seconds; then a hide and a left press on the
    icon bring the window back."""
    program.start_tray_host()
    wait_within(f"the icon in the notification area that {what}", program.tray_icon, 2)
    program.hide()
    program.press_tray_icon()
    program.answer_due_warning()


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({2: ["Rendez-vous"]})))
    program.start(NOW)
    program.answer_due_warning()

    # No notification area yet: the window may not hide.
    check(program.tray_icon() is None, "an icon without a notification area")
    program.hide_refused()

    # The panel starts: the icon follows, and hiding works.
    panel_starts(program, "came late")

    # The panel crashes while the window is hidden: the window comes back up.
    program.hide()
    program.end_tray_host()
    program.answer_due_warning()
    check(program.tray_icon() is None, "an icon without a notification area")
    program.hide_refused()

    # The next panel gets the icon again.
    panel_starts(program, "came back")


if __name__ == "__main__":
    sys.exit(run(test))
