"""A second start hands the running program the activation token its launcher gave it, and
the running program comes to the front with it: on Wayland the compositor gives its window
the keyboard on the token's word (xdg-activation), from another workspace, and when the
window was hidden in the tray; on X11 the window carries the launch's startup id and the
launch's feedback is ended ("remove: ID=..."). Where no window manager runs (the X server of
the tests), who gets the keyboard is not the program's to decide: X11 is checked for the
protocol alone."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import (MAIN_TITLE, NOW, ON_WAYLAND, Failure, StartupMessages,  # noqa: E402
                         activation_token, check, check_equal, click, run, wait_for)


def second_start(program, token_variable, token):
    second = program.start_another(NOW, {token_variable: token})
    try:
        code = second.wait(30)
    except Exception:  # noqa: BLE001 - reported below
        second.kill()
        second.wait()
        raise Failure("the second start did not end") from None
    check_equal(code, 0, "exit code of the second start")


def on_wayland(program):
    sway = program.sway
    wait_for("the main window with the keyboard", program.window_focused)

    # The user went to another workspace, then started the program again from a launcher.
    sway.message("workspace", "2")
    wait_for("the main window to lose the keyboard", lambda: not program.window_focused())
    second_start(program, "XDG_ACTIVATION_TOKEN", activation_token())
    wait_for("the main window back with the keyboard", program.window_focused)
    check_equal(sway.view(program.process.pid, MAIN_TITLE)["id"],
                next(v["id"] for v in sway.views() if v.get("focused")), "the focused window")

    # Hidden in the tray: the start-up check comes up first, then the window.
    click(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
    second_start(program, "XDG_ACTIVATION_TOKEN", activation_token())
    program.answer_due_warning()
    wait_for("the main window with the keyboard", program.window_focused)


def on_x11(program):
    startup = StartupMessages()
    try:
        token = "launcher-4242-veltrac-e2e_TIME0"
        second_start(program, "DESKTOP_STARTUP_ID", token)
        wait_for("the end of the launch's feedback",
                 lambda: f"remove: ID={token}" in startup.received())
        window = program.x.top_level(MAIN_TITLE)
        startup_id = window.get_full_property(
            program.x.display.intern_atom("_NET_STARTUP_ID"), 0)
        check(startup_id is not None, "the main window has no startup id")
        check_equal(bytes(startup_id.value).decode(), token, "the main window's startup id")
    finally:
        startup.close()


def test(program):
    program.start_with_a_due_note({2: ["Rendez-vous"]})
    if ON_WAYLAND:
        on_wayland(program)
    else:
        on_x11(program)
    check(program.running(), "the program ended")


if __name__ == "__main__":
    sys.exit(run(test))
