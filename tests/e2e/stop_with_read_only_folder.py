"""Told to stop when the files cannot be saved (their folder became read-only): the program
ends all the same, what was typed is kept in the recovery folder in the program's own file
formats, and the next start says where, in French."""

import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, TODAY, ReadOnlyFolder, check_equal, check_file,  # noqa: E402
                         notes_lines, one_due_settings, run, type_into, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "appeler avant"


def test(program):
    program.start_with_one_due(NOTES)
    type_into(program.open_note(), TYPED)

    with ReadOnlyFolder(program.folder):
        program.process.send_signal(signal.SIGTERM)
        check_equal(program.wait_exit(), 0, "exit code of the program")
        check_file(program.folder / "Notes.not", windows_1252(notes_lines(NOTES)),
                   "notes file (not writable)")

    copies = sorted((program.data_home / "Veltrac" / "recovery").iterdir())
    check_equal(len(copies), 1, "recovery copies")
    copy = copies[0]
    check_file(copy / "Notes.not", windows_1252(notes_lines({1: [TYPED], **NOTES})),
               "notes file of the copy")
    check_file(copy / "Veltrac.ini", one_due_settings(TODAY), "settings file of the copy")

    # The next start says where the copy is, before its start-up check.
    program.start(NOW)
    program.check_copy_told(copy)


if __name__ == "__main__":
    sys.exit(run(test))
