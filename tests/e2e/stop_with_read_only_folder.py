"""Told to stop when the files cannot be saved (their folder became read-only): the program
ends all the same, what was typed is kept in the recovery folder in the program's own file
formats, and the next start says where, in French."""

import os
import signal
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, TODAY, check_equal, check_file, notes_lines,  # noqa: E402
                         one_due_settings, run, type_into, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "appeler avant"


class ReadOnlyFolder:
    """Makes a folder read-only for the program. Root writes through permission bits, so as
    root the folder is bound read-only onto itself; elsewhere its bits are taken away."""

    def __init__(self, folder):
        self.folder = folder
        self.mounted = False

    def __enter__(self):
        if os.geteuid() == 0:
            done = subprocess.run(["mount", "--bind", str(self.folder), str(self.folder)],
                                  stderr=subprocess.DEVNULL).returncode == 0
            self.mounted = done
            done = done and subprocess.run(
                ["mount", "-o", "remount,bind,ro", str(self.folder)],
                stderr=subprocess.DEVNULL).returncode == 0
            if not done:
                self.__exit__()
                print("SKIP: running as root, and a read-only bind mount was refused here")
                sys.exit(77)
        else:
            self.folder.chmod(0o555)
        return self

    def __exit__(self, *exc):
        if self.mounted:
            subprocess.run(["umount", "-l", str(self.folder)], check=False)
            self.mounted = False
        self.folder.chmod(0o755)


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
