"""GNOME Shell 43 with the AppIndicator extension (the tray most GNOME users add), as a user
logs into it, driven with the shell's virtual pointer and keyboard. The extension takes the
program's icon into the top bar and a click on it brings the hidden window back, and a
minimised one; a message box lies centred over the window; the calendar opens below its
field; a start from the shell's own launcher raises the window from under another; the
extension turned off while the window is hidden brings the window back, and hiding is then
refused."""

import os
import shlex
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from desktop_cases import (box_centred_over_window, calendar_below_field,  # noqa: E402
                           icon_shown_and_clicked_back, launcher_start_raises,
                           minimised_then_icon, run_cases, screenshot, splash_answers)
from veltrac_e2e import NOW, REAL, wait_for  # noqa: E402


def launch(program):
    """A start from the shell's launcher (the dash, the app grid), with its token: an entry
    named after the program's app id, whose command starts it as the tests do."""
    env = program.environment(NOW)
    wrapper = program.folder.parent / "launch-veltrac"
    exports = "".join(f"export {name}={shlex.quote(value)}\n" for name, value in env.items()
                      if name not in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"))
    wrapper.write_text(f"#!/bin/sh\n{exports}cd {shlex.quote(str(program.folder))}\n"
                       f"exec {shlex.quote(str(program.executable))} "
                       f">>{shlex.quote(str(program.log_path))}.launched 2>&1\n")
    wrapper.chmod(0o755)
    applications = Path(os.environ["HOME"]) / ".local/share/applications"
    applications.mkdir(parents=True, exist_ok=True)
    (applications / "veltrac.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Veltrac\n"
        f"Exec={wrapper}\nStartupNotify=true\n")
    wait_for("the shell to know the entry", lambda: REAL.eval(
        "imports.gi.Shell.AppSystem.get_default().lookup_app('veltrac.desktop') !== null")
        == "true", timeout=20)
    REAL.launch("veltrac.desktop")


def tray_turned_off_while_hidden(program):
    wait_for("the icon in the top bar", program.tray_icon, timeout=20)
    program.hide()
    REAL.disable_tray()
    program.answer_due_warning()
    program.hide_refused()


CASES = [
    ("icon_shown_and_clicked_back", icon_shown_and_clicked_back),
    ("screenshot", lambda program: screenshot(program, "desktop-gnome")),
    ("minimised_then_icon", minimised_then_icon),
    ("box_centred_over_window", box_centred_over_window),
    ("calendar_below_field", calendar_below_field),
    ("launcher_start_raises", lambda program: launcher_start_raises(program, launch)),
    ("splash_answers", splash_answers),
    ("tray_turned_off_while_hidden", tray_turned_off_while_hidden),
]

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
