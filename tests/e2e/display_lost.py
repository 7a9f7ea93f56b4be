"""The X server dies (it crashed, or the session ended under it) while a note holds typing not
yet saved: the program saves before it ends, as for a stop, and nothing typed is lost."""

import os
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (check, check_equal, check_file, notes_lines, run,  # noqa: E402
                         type_into, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "juste avant la panne"


def x_server_pid():
    """The test's X server, from the lock file it keeps for its display."""
    display = os.environ["DISPLAY"].lstrip(":").split(".")[0]
    return int(Path(f"/tmp/.X{display}-lock").read_text().strip())


def test(program):
    program.start_with_one_due(NOTES)
    type_into(program.open_note(), TYPED)

    os.kill(x_server_pid(), signal.SIGKILL)
    check_equal(program.wait_exit(), 0, "exit code once the display is gone")
    check_file(program.folder / "Notes.not", windows_1252(notes_lines({1: [TYPED], **NOTES})),
               "notes file")
    check("The X11 connection broke" in program.log(), "Qt did not report the loss")


if __name__ == "__main__":
    sys.exit(run(test))
