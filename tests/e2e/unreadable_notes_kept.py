"""A notes file that could not be read at start (its synced folder was not there yet) and is
there by the close: the close keeps it, byte for byte, in Notes.not.bak before it writes the
notes over it, through its link."""

import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import NOTE_TEXT  # noqa: E402

from veltrac_e2e import (NOW, check, check_equal, check_file, click, find,  # noqa: E402
                         is_focused, notes_lines, one_due_settings, run, text_of, type_text,
                         wait_for, windows_1252)

TYPED = "appeler avant"
WRITTEN_ELSEWHERE = {3: ["Écrite sur l'autre machine", "avant la synchronisation"]}


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    synced = program.folder.parent / "synced"  # not there yet
    os.symlink(synced / "Notes.not", program.folder / "Notes.not")
    program.start(NOW)

    alert, texts = program.wait_alert()
    unreadable = f"Impossible d'ouvrir le fichier {program.folder / 'Notes.not'}"
    check(any(unreadable in text for text in texts), f"the first message says {texts!r}")
    program.answer_alert(alert)
    program.answer_due_warning()

    # The synced folder arrives with notes written elsewhere.
    synced.mkdir()
    elsewhere = windows_1252(notes_lines(WRITTEN_ELSEWHERE))
    (synced / "Notes.not").write_bytes(elsewhere)

    click(program.control("Fermer la fenetre"))  # the due-notes panel lies over the note
    wait_for("the due-notes panel to close",
             lambda: find(program.main_window(), name="NOTES A ECHEANCES", showing=True) is None)
    memo = program.control(NOTE_TEXT)
    click(memo)
    wait_for("the keyboard in the first note", lambda: is_focused(memo))
    type_text(TYPED)
    wait_for("the typed text", lambda: text_of(memo) == TYPED)

    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")
    check_file(program.folder / "Notes.not.bak", elsewhere, "the notes file as it was at the close")
    check_file(synced / "Notes.not", windows_1252(notes_lines({1: [TYPED]})),
               "notes file, through its link")
    check(os.path.islink(program.folder / "Notes.not"), "the notes file is no longer a link")


if __name__ == "__main__":
    sys.exit(run(test))
