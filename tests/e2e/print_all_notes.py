"""Printing "Toutes les Notes" from the installed program to the default queue of a real
print scheduler (a cups-pdf queue, started by run_e2e.sh --printer), two copies asked for in
the print dialog: two jobs come out, each with the seven note blocks and their separators
once."""

import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (Failure, check, check_equal, check_lines, click, find,  # noqa: E402
                         is_checked, is_gone, is_showing, key, notes_lines, run,
                         settings_lines, type_text, wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"

# No note is due with a lead of 2 days.
DATES = {1: "14/03/2003", 2: "20/04/2003", 3: "03/04/2003", 4: "20/04/2003",
         5: "20/04/2003", 6: "20/04/2003", 7: "15/05/2003"}
TITLES = {1: "Courses", 3: "Médecin", 7: "Impôts"}
NOTES = {1: ["Pain", "Lait écrémé"],
         3: ["Rendez-vous à 9 h 30", "", "Apporter la carte Vitale"],
         7: ["Déclaration avant le 15 : 120 €"]}
SEPARATOR = "*" * 40
COPIES = 2


def all_notes_text():
    """What "Toutes les Notes" prints: for each note its title, its due date, an empty line
    and its lines; a separator after every note but the last."""
    lines = []
    for k in range(1, 8):
        lines += [f"Notes : {TITLES.get(k, '')}", f"Date d'écheance : {DATES[k]}", ""]
        lines += NOTES.get(k, [])
        if k < 7:
            lines.append(SEPARATOR)
    return lines


def printed_text(pdf):
    """The PDF's text, line by line, as pdftotext lays it out; blanks at line ends and the
    final page break are not part of what was printed."""
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True,
                          capture_output=True, text=True).stdout
    return [line.rstrip() for line in text.rstrip("\f\n").split("\n")]


def wait_pdfs(count):
    """The PDF files of the queue once every job is done (the scheduler's helper)."""
    result = subprocess.run(
        ["bash", "-c", 'source "$E2E_CUPS_LIB" && cups_wait_pdfs "$1" 90', "-", str(count)],
        capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"the print job did not come out as a PDF file:\n{result.stderr}")
    return [Path(line) for line in result.stdout.splitlines() if line]


def test(program):
    program.write("Veltrac.ini", windows_1252(settings_lines("09/03/2003", DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)

    # No note is due: the window comes up after the splash window, with no message.
    wait_for("the main window on screen", program.main_window_mapped)
    check(not any(is_showing(a) for a in program.top_levels(role=pyatspi.ROLE_ALERT)),
          "a message box is up with no note due")

    # The options page holds the print choice.
    click(program.control("Options"))
    window = program.main_window()
    entry = wait_for("the entry 'Toutes les Notes'",
                     lambda: find(window, name="Toutes les Notes",
                                  role=pyatspi.ROLE_RADIO_BUTTON, showing=True))
    click(entry)

    # The print dialog offers the default queue; two copies are asked for there.
    dialog = wait_for("the print dialog", lambda: next(
        (d for d in program.top_levels(role=pyatspi.ROLE_DIALOG, name="Imprimer")
         if is_showing(d)), None))
    printer = wait_for("the printer's name in the dialog",
                       lambda: find(dialog, role=pyatspi.ROLE_COMBO_BOX))
    check_equal(printer.name, os.environ["CUPS_QUEUE"], "printer chosen in the dialog")
    click(find(dialog, name="Options >>", role=pyatspi.ROLE_PUSH_BUTTON))
    copies = wait_for("the number of copies", lambda: find(
        dialog, name="Copies :", role=pyatspi.ROLE_SPIN_BUTTON, showing=True))
    click(copies)
    key("ctrl+a")
    type_text(str(COPIES))
    wait_for(f"{COPIES} copies in the dialog",
             lambda: copies.queryValue().currentValue == COPIES)
    click(find(dialog, name="Imprimer", role=pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the print dialog to close", lambda: is_gone(dialog))

    # One job per copy, each with the whole text once.
    pdfs = wait_pdfs(COPIES)
    check_equal(len(pdfs), COPIES, "number of print jobs")
    for pdf in pdfs:
        # Blanks at line ends do not show on paper.
        check_lines(printed_text(pdf), [line.rstrip() for line in all_notes_text()],
                    f"printed text of {pdf.name}")

    # The choice is cleared after printing, so that the same entry can be chosen again.
    wait_for("the print choice to be cleared", lambda: not is_checked(entry))

    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")


if __name__ == "__main__":
    sys.exit(run(test))
