"""Another program changes the files while Veltrac runs: an editor writes the notes file in
place, a sync tool renames a settings file in. The validation, then a stop, keep each such
version beside its file as a ".autre" copy and write the program's own; the validation's box
says where the copy is."""

import os
import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import VALIDATE_BUTTON  # noqa: E402

from veltrac_e2e import (DUE_MESSAGE, NOW, ONE_DUE_DATES, ONE_DUE_TITLES, check,  # noqa: E402
                         check_equal, click, notes_lines, one_due_settings, run, settings_lines,
                         type_into, wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "appeler avant"
OTHER_MESSAGE = "a été modifié par un autre programme"


def other_versions(folder, name):
    return sorted(p for p in folder.iterdir()
                  if p.name.startswith(name + ".") and p.name.endswith(".autre"))


def test(program):
    program.start_with_one_due(NOTES)
    type_into(program.open_note(), TYPED)

    # An editor adds a line to the notes file, in place.
    edited = windows_1252(notes_lines({**NOTES, 5: ["ajoutée dans un éditeur"]}))
    with open(program.folder / "Notes.not", "r+b") as f:
        f.write(edited)
    click(program.control(VALIDATE_BUTTON))
    alert, texts = program.wait_alert()
    copies = other_versions(program.folder, "Notes.not")
    check_equal(len(copies), 1, "copies of the other notes")
    check(any(OTHER_MESSAGE in t and str(copies[0]) in t for t in texts),
          f"the validation's first box says {texts!r}")
    program.answer_alert(alert)
    alert, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the validation's second box says {texts!r}")
    program.answer_alert(alert)
    check_equal(copies[0].read_bytes(), edited, "the editor's version")
    mine = windows_1252(notes_lines({1: [TYPED], **NOTES}))
    check_equal((program.folder / "Notes.not").read_bytes(), mine, "the notes file")

    # A sync tool renames in a settings file with another title, then the session ends.
    synced = windows_1252(settings_lines("07/03/2003", ONE_DUE_DATES, {**ONE_DUE_TITLES,
                                                                        3: "Garage"}))
    incoming = program.folder / ".incoming"
    incoming.write_bytes(synced)
    os.rename(incoming, program.folder / "Veltrac.ini")
    program.process.send_signal(signal.SIGTERM)
    check_equal(program.wait_exit(), 0, "exit code of the stop")
    copies = other_versions(program.folder, "Veltrac.ini")
    check_equal(len(copies), 1, "copies of the other settings")
    check_equal(copies[0].read_bytes(), synced, "the sync tool's version")
    check(b"Titre 3=\r\n" in (program.folder / "Veltrac.ini").read_bytes(),
          "the program's titles are written")
    check(not other_versions(program.folder, "Notes.not")[1:], "the notes kept twice")
    wait_for("the stop's report", lambda: OTHER_MESSAGE in program.log_path.read_text())

    # The stop could show no box: the next start says where the sync tool's version is, once.
    for run_number in (1, 2):
        program.start(NOW)
        alert, texts = program.wait_alert()
        if run_number == 1:
            check(any(OTHER_MESSAGE in t and str(copies[0]) in t for t in texts),
                  f"the next start's first box says {texts!r}")
            program.answer_alert(alert)
            alert, texts = program.wait_alert()
        check(DUE_MESSAGE in texts, f"the start's box says {texts!r}")
        program.process.send_signal(signal.SIGTERM)
        check_equal(program.wait_exit(), 0, "exit code of the next start")


if __name__ == "__main__":
    sys.exit(run(test))
