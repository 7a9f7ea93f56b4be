"""Told to stop when the files cannot be saved (their folder became read-only): the program
ends all the same, what was typed is kept in the recovery folder in the program's own file
formats, and the next start says where, in French."""

import os
import signal
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (DUE_MESSAGE, NOW, TODAY, check, check_equal, check_file,  # noqa: E402
                         click, find, is_focused, notes_lines, one_due_settings, run, text_of,
                         type_text, wait_for, windows_1252)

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
    alert, texts = program.wait_alert()
    check(any(str(copy) in text and "Veltrac n'a pas pu enregistrer vos notes" in text
              for text in texts), f"the first message says {texts!r}")
    program.answer_alert(alert)
    alert, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the second message says {texts!r}")
    program.process.send_signal(signal.SIGTERM)
    check_equal(program.wait_exit(), 0, "exit code of the second run")


if __name__ == "__main__":
    sys.exit(run(test))
