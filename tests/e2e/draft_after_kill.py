"""Killed outright with typing not yet saved (out of memory, a session that kills after its
timeout, a dead battery): a moment after the last key the typing is in the draft, and the
next start keeps it as a recovery copy and says where, in French."""

import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (DUE_MESSAGE, NOW, check, check_equal, check_file, click,  # noqa: E402
                         find, is_focused, notes_lines, one_due_settings, run, text_of,
                         type_text, wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "pain, lait écrémé"


def drafts(program):
    """The drafts' notes files under the recovery folder."""
    return sorted((program.data_home / "Veltrac" / "recovery" / "draft").glob("*/Notes.not"))


def test(program):
    saved = windows_1252(notes_lines(NOTES))
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", saved)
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

    typed = windows_1252(notes_lines({1: [TYPED], **NOTES}))
    wait_for("the typing in the draft",
             lambda: any(p.read_bytes() == typed for p in drafts(program)))
    program.process.send_signal(signal.SIGKILL)
    program.wait_exit()
    check_file(program.folder / "Notes.not", saved, "notes file (never saved)")

    # The next start says where the typing is, before its start-up check.
    program.start(NOW)
    alert, texts = program.wait_alert()
    recovery = program.data_home / "Veltrac" / "recovery"
    copies = [p for p in recovery.iterdir() if p.name != "draft"]
    check_equal(len(copies), 1, "recovery copies")
    check(any(str(copies[0]) in text and "Veltrac n'a pas pu enregistrer vos notes" in text
              for text in texts), f"the first message says {texts!r}")
    check_file(copies[0] / "Notes.not", typed, "notes file of the copy")
    check_equal(drafts(program), [], "drafts left")
    program.answer_alert(alert)
    alert, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the second message says {texts!r}")
    program.process.send_signal(signal.SIGTERM)
    check_equal(program.wait_exit(), 0, "exit code of the second run")


if __name__ == "__main__":
    sys.exit(run(test))
