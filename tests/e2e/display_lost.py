"""The X server dies (it crashed, or the session ended under it) while a note holds typing not
yet saved: the program saves before it ends, as for a stop, and nothing typed is lost."""

import os
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, check, check_equal, check_file, click, find,  # noqa: E402
                         is_focused, notes_lines, one_due_settings, run, text_of, type_text,
                         wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "juste avant la panne"


def x_server_pid():
    """The test's X server, from the lock file it keeps for its display."""
    display = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    return int(Path(f"/tmp/.X{display}-lock").read_text().strip())


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)
    program.answer_due_warning()

    click(program.control("Fermer la fenetre"))  # the due-notes panel lies over the note
    memo = program.control("Memo1")
    wait_for("the due-notes panel to close",
             lambda: find(program.main_window(), name="NOTES A ECHEANCES", showing=True) is None)
    click(memo)
    wait_for("the keyboard in the first note", lambda: is_focused(memo))
    type_text(TYPED)
    wait_for("the typed text", lambda: text_of(memo) == TYPED)

    os.kill(x_server_pid(), signal.SIGKILL)
    check_equal(program.wait_exit(), 0, "exit code once the display is gone")
    check_file(program.folder / "Notes.not", windows_1252(notes_lines({1: [TYPED], **NOTES})),
               "notes file")
    check("The X11 connection broke" in program.log(), "Qt did not report the loss")


if __name__ == "__main__":
    sys.exit(run(test))
