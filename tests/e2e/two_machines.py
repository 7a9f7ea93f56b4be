"""Two copies on one folder that do not share a runtime folder (a home over NFS seen from two
machines, or two sessions): the later one says the folder is open elsewhere and ends without
reading or writing anything; the first runs on."""

import sys
import tempfile
from pathlib import Path

import pyatspi

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (APP_NAME, NOW, check, check_equal, click, descendants,  # noqa: E402
                         find, is_gone, is_showing, notes_lines, one_due_settings, run, wait_for,
                         windows_1252)

ELSEWHERE = "Veltrac est déjà ouvert sur une autre machine"


def alert_of(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != APP_NAME or app.get_process_id() != pid:
            continue
        for window in app:
            if window is not None and window.getRole() == pyatspi.ROLE_ALERT and is_showing(window):
                return window
    return None


def test(program):
    program.start_with_one_due({2: ["Rendez-vous"]})
    files = {name: ((program.folder / name).read_bytes(), (program.folder / name).stat().st_mtime_ns)
             for name in ("Notes.not", "Veltrac.ini")}
    with tempfile.TemporaryDirectory() as runtime:
        Path(runtime).chmod(0o700)
        second = program.start_another(NOW, {"XDG_RUNTIME_DIR": runtime})
        try:
            alert = wait_for("the second start's box", lambda: alert_of(second.pid))
            texts = [label.name for label in descendants(alert)
                     if label.getRole() == pyatspi.ROLE_LABEL and label.name]
            check(any(ELSEWHERE in t and str(program.folder) in t for t in texts),
                  f"the second start says {texts!r}")
            click(wait_for("the button OK", lambda: find(alert, name="OK",
                                                         role=pyatspi.ROLE_PUSH_BUTTON)))
            wait_for("the box to close", lambda: is_gone(alert))
            check_equal(second.wait(30), 1, "exit code of the second start")
        finally:
            if second.poll() is None:
                second.kill()
                second.wait()
    check(program.running(), "the first program ended")
    for name, (data, mtime) in files.items():
        path = program.folder / name
        check(path.read_bytes() == data and path.stat().st_mtime_ns == mtime,
              f"{name} was written by the second start")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the first program")


if __name__ == "__main__":
    sys.exit(run(test))
