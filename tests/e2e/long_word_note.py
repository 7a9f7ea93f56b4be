"""A note of one word of a million letters, no space in it (a pasted key or blob): the window
comes up (the note area lays the word out in time that grows with its length, not with its
square, with a screen reader's bridge on), the whole word is there for a screen reader, and
closing saves every letter, broken into the lines the area shows."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import NOTE_TEXT  # noqa: E402

from veltrac_e2e import (check, check_equal, check_file, run, settings_lines,  # noqa: E402
                         text_of, wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"
TODAY = "10/03/2003"
DATES = {k: "20/04/2003" for k in range(1, 8)}
TITLES = {1: "Clef"}
LETTERS = "AVAWAYToWamilléœuvreTWiijxyz"
WORD = "".join(LETTERS[(i * 7 + i // 5) % len(LETTERS)] for i in range(1_000_000))
# Laid out a line at a time, the word comes up within 15 s in the test build on a busy machine;
# measured again for each of its lines, it takes a minute on a quiet one.
WINDOW_PATIENCE = 50.0
SAVE_PATIENCE = 120.0


def first_difference(a, b):
    return next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))


def test(program):
    settings = windows_1252(settings_lines(TODAY, DATES, TITLES))
    program.write("Veltrac.ini", settings)
    program.write("Notes.not", windows_1252([f"N1!{WORD}"]))
    program.start(NOW)
    # No note is due: the splash window, then the main window.
    wait_for("the main window on screen", program.main_window_mapped, timeout=WINDOW_PATIENCE)
    memo = program.control(NOTE_TEXT)
    # The area holds each line of the note followed by a line break.
    held = text_of(memo)
    check(held == WORD + "\n", f"the note area holds {len(held)} characters, not the word and "
          f"a line break; first difference at {first_difference(held, WORD)}")

    program.close()
    check_equal(program.wait_exit(SAVE_PATIENCE), 0, "exit code of the program")
    lines = (program.folder / "Notes.not").read_bytes().split(b"\r\n")
    check_equal(lines[-1], b"", "end of the notes file")
    lines = lines[:-1]
    check(all(line.startswith(b"N1!") for line in lines), "a line of another note was written")
    check(len(lines) > 10_000, f"the word was saved as {len(lines)} lines, not as the lines shown")
    check(b"".join(line[3:] for line in lines) == WORD.encode("cp1252"),
          "the saved lines do not hold the word, letter for letter")
    check_file(program.folder / "Veltrac.ini", settings, "settings file")


if __name__ == "__main__":
    sys.exit(run(test))
