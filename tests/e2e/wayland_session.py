"""On a Wayland desktop the program runs on Qt's own Wayland platform, known to the
compositor by its desktop entry's name; it hides to the bar's tray and its icon brings it back,
with the start-up check, as on X11."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import MAIN_TITLE, check, check_equal, click, run, wait_for  # noqa: E402


def test(program):
    program.start_with_a_due_note({2: ["Rendez-vous"]})

    view = program.sway.view(program.process.pid, MAIN_TITLE)
    check(view is not None, "the main window is not in the compositor's tree")
    check_equal(view.get("shell"), "xdg_shell", "the window's shell (xwayland: not native)")
    check_equal(view.get("app_id"), "veltrac", "the window's app id")

    wait_for("the icon in the bar's tray", program.tray_icon)
    click(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())

    program.press_tray_icon()
    program.answer_due_warning()
    check(program.window_focused(), "the main window came back without the keyboard")


if __name__ == "__main__":
    sys.exit(run(test))
