"""The installed program under the locales of other countries: the first start under French
Canada's year-first dates, where going from the date of the day into a due date and back
leaves every field as it was and the program running; a date typed month first under
American English, saved and read again; and a folder written under French that moves through
American English, German, Canadian French, no locale and a locale the system lacks, and
back, each start finding the due note, and only it, and showing every date on its day in its
own form. A file that records no form, read where its dates do not read, says which notes to
fix."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (check, check_equal, check_file, click, find, is_focused,  # noqa: E402
                         is_showing, key, run, settings_lines, text_of, type_text, wait_for,
                         windows_1252)

NOW = "2003-03-10 10:00:00"


def locale(name):
    return {"LANG": f"{name}.UTF-8"}


def no_alert(program):
    return not any(is_showing(a) for a in program.top_levels(role=pyatspi.ROLE_ALERT))


# The fields as a screen reader names them.
TODAY_FIELD = "C'est la Date du jour ..."
DUE_FIELD = "Date d'échéance de la note"
TITLE_FIELD = "Titre de la note"


def field(program, name):
    return program.control(name, pyatspi.ROLE_TEXT)


def focus(program, control):
    """Clicks a control and waits until it has the keyboard, or the program has ended."""
    name = control.name
    click(control)
    wait_for(f"the keyboard in {name}", lambda: not program.running() or is_focused(control))
    check(program.running(), f"the program ended when {name} took the keyboard")


def settings_file(program):
    return (program.folder / "Veltrac.ini").read_bytes().decode("cp1252").split("\r\n")


def first_start_under_fr_ca(program):
    program.start(NOW, locale("fr_CA"))
    wait_for("the main window on screen", program.main_window_mapped)
    check(no_alert(program), "a message box is up at the first start")
    datejour, due = field(program, TODAY_FIELD), field(program, DUE_FIELD)
    title = field(program, TITLE_FIELD)
    check_equal(text_of(datejour), "2003-03-10", "the date of the day under fr_CA")
    check_equal(text_of(due), "2003-04-10", "the due date of note 1 under fr_CA")
    # The first click into a due date, from the date of the day, then on through the fields.
    for control in (datejour, due, title, due, datejour, title):
        focus(program, control)
        check(no_alert(program), f"a message box came up when {control.name} took the keyboard")
    check_equal(text_of(datejour), "2003-03-10", "the date of the day once left")
    check_equal(text_of(due), "2003-04-10", "the due date once left")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code under fr_CA")
    saved = settings_file(program)
    for line in ("DatN1=2003-04-10", "[Dates]", "ShortDateFormat=yyyy-MM-dd"):
        check(line in saved, f"{line!r} is not in the settings file saved under fr_CA")


def typed_under_en_us(program):
    # The same folder, now under American English: its dates come month first.
    program.start(NOW, locale("en_US"))
    wait_for("the main window on screen", program.main_window_mapped)
    check(no_alert(program), "a message box is up under en_US")
    due = field(program, DUE_FIELD)
    check_equal(text_of(due), "4/10/2003", "the fr_CA due date under en_US")
    focus(program, due)
    key("ctrl+a", "BackSpace")
    type_text("12/25/2003")
    focus(program, field(program, TITLE_FIELD))
    check(no_alert(program), "the typed date was refused")
    check_equal(text_of(due), "12/25/2003", "the typed due date")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code under en_US")
    saved = settings_file(program)
    for line in ("DatN1=12/25/2003", "DatN2=4/10/2003", "ShortDateFormat=M/d/yyyy"):
        check(line in saved, f"{line!r} is not in the settings file saved under en_US")

    program.start(NOW, locale("en_US"))
    wait_for("the main window on screen", program.main_window_mapped)
    check(no_alert(program), "a message box is up at the next start under en_US")
    check_equal(text_of(field(program, DUE_FIELD)), "12/25/2003", "the typed date read again")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the next start under en_US")


# Lead 2 days. Note 2 is due in 2 days; note 1, on 3 April, would be due on 4 March if its
# day and month were swapped.
FRENCH_DATES = {1: "03/04/2003", 2: "12/03/2003", **{k: "20/04/2003" for k in range(3, 8)}}
TITLES = {1: "Garage", 2: "Dentiste"}
DUE_ROWS = ["", "Dentiste", "", "", "", "", ""]


def moved_between_locales(program):
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", FRENCH_DATES, TITLES)))
    program.write("Notes.not", b"")
    for name, today, note1, note2 in (("en_US", "3/10/2003", "4/3/2003", "3/12/2003"),
                                      ("de_DE", "10.03.2003", "03.04.2003", "12.03.2003"),
                                      ("fr_CA", "2003-03-10", "2003-04-03", "2003-03-12"),
                                      # No locale, and one the system does not have: the
                                      # program's own French form.
                                      ("C", "10/03/2003", "03/04/2003", "12/03/2003"),
                                      ("zz_ZZ", "10/03/2003", "03/04/2003", "12/03/2003"),
                                      ("fr_FR", "10/03/2003", "03/04/2003", "12/03/2003")):
        program.start(NOW, locale(name))
        program.answer_due_warning()
        rows = [row.name for row in program.control("NOTES A ECHEANCES", pyatspi.ROLE_LIST)]
        check_equal(rows, DUE_ROWS, f"rows of the due-notes list under {name}")
        check_equal(text_of(field(program, TODAY_FIELD)), today, f"the date of the day, {name}")
        check_equal(text_of(field(program, DUE_FIELD)), note1, f"due date of note 1 under {name}")
        # Note 2's page, made when first shown, lies under the due-notes panel.
        click(program.control("Fermer la fenetre"))
        program.open_page("Dentiste")
        due = wait_for("the due date of note 2",
                       lambda: find(program.main_window(), name=DUE_FIELD,
                                    role=pyatspi.ROLE_TEXT, showing=True))
        check_equal(text_of(due), note2, f"due date of note 2 under {name}")
        program.close()
        check_equal(program.wait_exit(), 0, f"exit code under {name}")
    # Back home, the file is as French wrote it.
    check_file(program.folder / "Veltrac.ini",
               windows_1252(settings_lines("10/03/2003", FRENCH_DATES, TITLES)),
               "the settings file back under fr_FR")


def older_file_elsewhere(program):
    # Written by an older copy under French, which recorded no form, and read under German.
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", FRENCH_DATES, TITLES,
                                                             date_form=None)))
    program.start(NOW, locale("de_DE"))
    alert, texts = program.wait_alert()
    check(any("note 1 « Garage » : « 03/04/2003 »" in t and
              "note 2 « Dentiste » : « 12/03/2003 »" in t and
              "Indiquez-les de nouveau sur la page de chaque note, puis validez" in t
              for t in texts), f"the first message says {texts!r}")
    program.answer_alert(alert)
    alert, texts = program.wait_alert()
    check("'03/04/2003' n'est pas une date correcte." in texts, f"the check says {texts!r}")
    program.answer_alert(alert)
    wait_for("the main window on screen", program.main_window_mapped)
    # Each date is left as it was, to be given again.
    check_equal(text_of(field(program, DUE_FIELD)), "03/04/2003", "the unread date, kept")
    check(no_alert(program), "a note was found due from unread dates")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code under de_DE")
    check("DatN2=12/03/2003" in settings_file(program), "the unread date was not kept")


def test(program):
    first_start_under_fr_ca(program)
    typed_under_en_us(program)
    moved_between_locales(program)
    older_file_elsewhere(program)


if __name__ == "__main__":
    sys.exit(run(test))
