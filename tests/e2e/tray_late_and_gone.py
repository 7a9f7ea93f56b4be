"""The X11 notification area (trayer) starting after the program, as a panel often does at
login, and crashing while the window is hidden: the icon comes when the tray does and hiding
is allowed from then on; a crash brings the window back up (with the start-up check, as the
icon does), and the icon returns with the next tray."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, Trayer, check, click_at, notes_lines, one_due_settings,  # noqa: E402
                         run, wait_for, wait_within, windows_1252)


def press_icon(program, icon):
    x, y, width, height = icon
    click_at(x + width // 2, y + height // 2)


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({2: ["Rendez-vous"]})))
    program.start(NOW)
    program.answer_due_warning()
    pid_dir = program.pid_file.parent

    # No notification area yet: the window may not hide.
    check(program.tray_icon() is None, "an icon without a notification area")
    program.hide_refused()

    # The panel starts: the icon follows within 2 seconds, and hiding works.
    trayer = Trayer(program.x, pid_dir)
    icon = wait_within("the icon in the tray that came late", program.tray_icon, 2)
    program.hide()
    press_icon(program, icon)
    program.answer_due_warning()

    # The panel crashes while the window is hidden: the window comes back up.
    program.hide()
    trayer.kill()
    program.answer_due_warning()
    check(program.tray_icon() is None, "an icon without a notification area")

    # The next panel gets the icon again.
    trayer = Trayer(program.x, pid_dir)
    icon = wait_within("the icon in the tray that came back", program.tray_icon, 2)
    program.hide()
    press_icon(program, icon)
    program.answer_due_warning()
    wait_for("the icon after the window came back", program.tray_icon)


if __name__ == "__main__":
    sys.exit(run(test))
