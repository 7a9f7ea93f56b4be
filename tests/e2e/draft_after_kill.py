"""Killed outright with typing not yet saved (out of memory, a session that kills after its
timeout, a dead battery): a moment after the last key the typing is in the draft, and the
next start keeps it as a recovery copy and says where, in French."""

import signal
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (NOW, check_equal, check_file, notes_lines, run,  # noqa: E402
                         type_into, wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
TYPED = "pain, lait écrémé"


def drafts(program):
    """The drafts' notes files under the recovery folder."""
    return sorted((program.data_home / "Veltrac" / "recovery" / "draft").glob("*/Notes.not"))


def test(program):
    program.start_with_one_due(NOTES)
    type_into(program.open_note(), TYPED)

    typed = windows_1252(notes_lines({1: [TYPED], **NOTES}))
    wait_for("the typing in the draft",
             lambda: any(p.read_bytes() == typed for p in drafts(program)))
    program.process.send_signal(signal.SIGKILL)
    program.wait_exit()
    check_file(program.folder / "Notes.not", windows_1252(notes_lines(NOTES)),
               "notes file (never saved)")

    # The next start keeps the draft as a copy and says where, before its start-up check.
    program.start(NOW)
    recovery = program.data_home / "Veltrac" / "recovery"
    copies = wait_for("the copy of the draft",
                      lambda: [p for p in recovery.iterdir() if p.name != "draft"])
    check_equal(len(copies), 1, "recovery copies")
    program.check_copy_told(copies[0])
    check_file(copies[0] / "Notes.not", typed, "notes file of the copy")
    check_equal(drafts(program), [], "drafts left")


if __name__ == "__main__":
    sys.exit(run(test))
