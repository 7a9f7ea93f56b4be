"""A second start on the same folder: it ends at once without touching the files, and the
program already running comes up from the notification area exactly as a left click on its
icon brings it (the start-up check, with its warning, first)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import (MAIN_TITLE, NOW, check, check_equal, click, notes_lines,  # noqa: E402
                         one_due_settings, run, wait_for, windows_1252)


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({2: ["Rendez-vous"]})))
    program.start(NOW)
    program.answer_due_warning()
    wait_for("the icon in the notification area", program.tray_icon)
    click(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())

    files = {name: ((program.folder / name).read_bytes(), (program.folder / name).stat().st_mtime_ns)
             for name in ("Notes.not", "Veltrac.ini")}
    second = program.start_another(NOW)
    try:
        code = second.wait(30)
    except Exception:  # noqa: BLE001 - reported below
        second.kill()
        second.wait()
        raise
    check_equal(code, 0, "exit code of the second start")

    # The first program runs its start-up check and comes up, as from its icon.
    program.answer_due_warning()
    check(program.running(), "the first program ended")
    check_equal(len([w for w in program.x.root.query_tree().children
                     if program.x.is_mapped(w) and w.get_wm_name() == MAIN_TITLE]), 1,
                "main windows on screen")
    for name, (data, mtime) in files.items():
        path = program.folder / name
        check(path.read_bytes() == data and path.stat().st_mtime_ns == mtime,
              f"{name} was written by the second start")


if __name__ == "__main__":
    sys.exit(run(test))
