"""A copy installed in a folder its user cannot write (as a system-wide copy in /opt): the start
says so once, with the folder and the remedy, before its start-up check; a close that cannot
save reports why and asks whether to close all the same; "Oui" keeps what was typed, and the
settings, in the recovery folder, says where, and ends the program, the data files untouched.
As root the folder is mounted read-only (root writes through permission bits)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (NOW, ReadOnlyFolder, check, check_equal, check_file, click,  # noqa: E402
                         find, notes_lines, one_due_settings, run, type_into, wait_for,
                         windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "appeler avant"


def answer(alert, button):
    click(wait_for(f"the button {button!r}",
                   lambda: find(alert, name=button, role=pyatspi.ROLE_PUSH_BUTTON)))


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    with ReadOnlyFolder(program.folder):
        program.start(NOW)
        alert, texts = program.wait_alert()
        check(any(str(program.folder) in text and "n'avez pas le droit d'écrire" in text
                  and "make install INSTALL_DIR=" in text for text in texts),
              f"the start says {texts!r}")
        program.answer_alert(alert)
        program.answer_due_warning()
        type_into(program.open_note(), TYPED)

        program.close()
        alert, texts = program.wait_alert()
        check(any(f"{program.folder}/Notes.not" in text for text in texts),
              f"the close's error says {texts!r}")
        program.answer_alert(alert)
        root = program.data_home / "Veltrac" / "recovery"
        alert, texts = program.wait_alert("Avertissement")
        check(any("Fermer Veltrac quand même" in text and str(root) in text for text in texts),
              f"the question says {texts!r}")
        answer(alert, "Oui")
        alert, texts = program.wait_alert()
        copies = sorted(root.iterdir())
        check_equal(len(copies), 1, "recovery copies")
        check(any(str(copies[0]) in text for text in texts), f"the close says {texts!r}")
        program.answer_alert(alert)
        check_equal(program.wait_exit(), 0, "exit code")
        check_file(program.folder / "Notes.not", windows_1252(notes_lines(NOTES)), "notes file")
        check_file(program.folder / "Veltrac.ini", one_due_settings(), "settings file")
    check_file(copies[0] / "Notes.not", windows_1252(notes_lines({1: [TYPED], **NOTES})),
               "notes file of the copy")


if __name__ == "__main__":
    sys.exit(run(test))
