"""Characters the notes file cannot hold, typed and pasted into a note (from the clipboard
with the keys, from the selected text with the middle button): the zero-width joiners go
silently, the emoji is refused, the letters around them stay, and the close ends the program
with them saved."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from selection import SelectionOwner  # noqa: E402
from veltrac_e2e import (check_equal, check_file, click_at, extents, key,  # noqa: E402
                         notes_lines, run, text_of, type_text, wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
ZWNJ, ZWJ, EMOJI = "\u200c", "\u200d", "\U0001F600"


def test(program):
    program.start_with_one_due(NOTES)
    memo = program.open_note()
    type_text(f"a{ZWNJ}b{ZWJ}c{EMOJI}d")
    wait_for("the typed letters", lambda: text_of(memo) == "abcd")

    SelectionOwner("CLIPBOARD", f" e{ZWNJ}f{EMOJI}g")
    key("ctrl+v")
    wait_for("the pasted letters", lambda: text_of(memo) == "abcd efg")

    # The middle button pastes the selected text where it is pressed: below the text, at
    # its end.
    SelectionOwner("PRIMARY", f" h{ZWJ}i")
    box = extents(memo)
    click_at(box.x + box.width // 3, box.y + box.height - 10, button=2)
    wait_for("the letters pasted with the middle button", lambda: text_of(memo) == "abcd efg hi")

    program.close()
    check_equal(program.wait_exit(), 0, "exit code after the close")
    check_file(program.folder / "Notes.not",
               windows_1252(notes_lines({1: ["abcd efg hi"], **NOTES})), "notes file")


if __name__ == "__main__":
    sys.exit(run(test))
