"""The window manager's close arriving while a box of the program is open: it is neither
dropped nor carried out before the box's answer. The erase confirmation is answered "Oui"
after the close came: the note is erased, and the program then ends with the erase saved.
The same when the close follows the answer at once, and when the box is the error a date
field shows on leaving it."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (APP_NAME, check, check_equal, check_file, click, find,  # noqa: E402
                         is_focused, is_showing, key, notes_lines, run, type_text, wait_for,
                         windows_1252)

NOTES = {1: ["à effacer"], 2: ["Rendez-vous"]}
ERASE_CAPTION = "Avertissement"


def open_window(program):
    program.start_with_one_due(NOTES)
    program.open_note()


def ask_erase(program):
    click(program.control("Effacer la note"))
    alert, texts = program.wait_alert(ERASE_CAPTION)
    check(any("EFFACER la note" in text for text in texts), f"the box says {texts!r}")
    return alert


def press(alert, button):
    click(wait_for(f"the button {button!r}",
                   lambda: find(alert, name=button, role=pyatspi.ROLE_PUSH_BUTTON)))


def check_erase_saved(program):
    check_equal(program.wait_exit(), 0, "exit code after the close")
    check_file(program.folder / "Notes.not", windows_1252(notes_lines({2: NOTES[2]})),
               "notes file")


def test(program):
    # The close comes while the confirmation is open: the box stays, the program too.
    open_window(program)
    alert = ask_erase(program)
    program.close()
    # Once the server has taken the request, the close reaches the program before the
    # answer's click does.
    program.x.display.sync()
    check(program.running() and is_showing(alert), "the close did not wait for the box")
    press(alert, "Oui")
    check_erase_saved(program)

    # The close follows the answer at once, while the box's loop is ending.
    open_window(program)
    alert = ask_erase(program)
    press(alert, "Oui")
    program.close()
    check_erase_saved(program)

    # The box is the error of a date field left with a date that is not one.
    open_window(program)
    date = program.control("Date d'échéance de la note")
    click(date)
    wait_for("the keyboard in the date field", lambda: is_focused(date))
    key("ctrl+a")
    type_text("32/02")
    key("Tab")
    alert, texts = program.wait_alert(APP_NAME)
    program.close()
    program.x.display.sync()
    check(program.running(), "the close did not wait for the error box")
    program.answer_alert(alert)
    check_equal(program.wait_exit(), 0, "exit code after the close")
    settings = (program.folder / "Veltrac.ini").read_bytes()
    check(b"DatN1=32/02\r\n" in settings, "the date field's text was not saved")


if __name__ == "__main__":
    sys.exit(run(test))
