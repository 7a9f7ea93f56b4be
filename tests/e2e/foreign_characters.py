"""Characters the notes file cannot hold, typed and pasted into a note (from the clipboard
with the keys, from the selected text with the middle button): the zero-width joiners go
silently, the emoji is refused, the letters around them stay, and the close ends the program
with them saved."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from selection import SelectionOwner  # noqa: E402
from veltrac_e2e import (NOW, check_equal, check_file, click, click_at, extents,  # noqa: E402
                         find, is_focused, key, notes_lines, one_due_settings, run, text_of,
                         type_text, wait_for, windows_1252)

NOTES = {2: ["Rendez-vous"]}
ZWNJ, ZWJ, EMOJI = "\u200c", "\u200d", "\U0001F600"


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
