"""The installed program with two notes due: the warning and the alarm sound, the due-notes
panel, hiding to the notification area and coming back from its icon (which warns again),
edits typed on the keyboard, and the close that writes both data files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import HIDE_BUTTON, NOTE_TEXT  # noqa: E402

import pyatspi  # noqa: E402
from veltrac_e2e import (DUE_MESSAGE, SPLASH_TEXT, check, check_equal, check_file,  # noqa: E402
                         click, click_at, find, is_focused, is_showing, key, notes_lines, run,
                         settings_lines, text_of, type_text, wait_for, windows_1252)

NOW = "2003-03-10 10:00:00"
TODAY = "10/03/2003"

# Reminder lead: 2 days. Note 1 has 3 days left (not due), note 2 exactly 2 (due), note 5 is
# one day late (due; it has text, so the start-up normalisation keeps its date).
DATES = {1: "13/03/2003", 2: "12/03/2003", 3: "20/04/2003", 4: "20/04/2003",
         5: "09/03/2003", 6: "20/04/2003", 7: "20/04/2003"}
TITLES = {1: "Courses", 2: "Dentiste", 5: "Impôts"}
NOTES = {1: ["Acheter du pain", "et du lait écrémé"],
         2: ["Rendez-vous à 9 h 30"],
         5: ["Déclaration à envoyer !"]}
DUE_ROWS = ["", "Dentiste", "", "", "Impôts", "", ""]
DUE_TABS = {2, 5}


def check_due_warning(program, recorder):
    """The start-up check found the due notes: message first, window still hidden, then the
    alarm sound once the message is answered."""
    # Nothing plays before the check.
    wait_for("silence before the check", lambda: recorder.quiet_for(0.5))
    alert, texts = program.wait_alert()
    mark = recorder.position()
    check(DUE_MESSAGE in texts, f"the message box says {texts!r}, not {DUE_MESSAGE!r}")
    # The window comes up only once the check is over, and the splash window is not shown
    # when a note is due.
    check(not program.main_window_mapped(), "the main window is on screen before the warning "
          "is answered")
    splash = program.top_levels(name=SPLASH_TEXT)
    check(not any(is_showing(s) for s in splash), "the splash window is up with a note due")
    # Silence while the message is up: half a second of it recorded, then answered. The alarm
    # begins in the recording after the place it had reached at the answer.
    wait_for("the recording with the message up", lambda: recorder.covers(mark, 0.5))
    check(not recorder.sounding(mark), "the alarm plays before the message is answered")
    answered = recorder.position()
    program.answer_alert(alert)
    wait_for("the alarm sound", lambda: recorder.sounding(mark))
    check(recorder.onset(mark) >= answered, "the alarm plays before the message is answered")


def check_due_panel(program):
    """After the warning: the window, the panel in front with one row per note."""
    wait_for("the main window on screen", program.main_window_mapped)
    window = wait_for("the main window on the accessibility bus",
                      lambda: (w := program.main_window()) and is_showing(w) and w)
    wait_for("the due-notes panel", lambda: find(window, name="NOTES A ECHEANCES",
                                                 showing=True))
    rows = [row.name for row in program.control("NOTES A ECHEANCES", pyatspi.ROLE_LIST)]
    check_equal(rows, DUE_ROWS, "rows of the due-notes list")
    check_equal(text_of(program.control("C'est la Date du jour ...")), TODAY, "the date of the day")
    tabs = find(window, role=pyatspi.ROLE_PAGE_TAB_LIST)
    for k, tab in enumerate(list(tabs)[:7], start=1):
        # A due note's tab is marked, and says so to a screen reader in its description.
        check_equal(bool(tab.description), k in DUE_TABS, f"highlight of the tab of note {k}")
    return window


def focus(control):
    """Clicks a control and waits until it has the keyboard."""
    click(control)
    wait_for(f"the keyboard focus in {control.name}", lambda: is_focused(control))


def panel_showing(window):
    return find(window, name="NOTES A ECHEANCES", showing=True) is not None


def test(program, recorder):
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)

    check_due_warning(program, recorder)
    window = check_due_panel(program)
    wait_for("the icon in the notification area", program.tray_icon)

    # The panel closes with its button's access letter.
    click(program.control("Délai de rappel"))
    key("alt+f")
    wait_for("the due-notes panel to close", lambda: not panel_showing(window))

    # Hide to the notification area: the window goes, the icon stays.
    click(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
    check(not is_showing(program.main_window()), "the hidden window still shows on the bus")
    icon = wait_for("the icon in the notification area", program.tray_icon)

    # A left click on the icon runs the start-up check again before the window comes back.
    wait_for("the end of the first alarm", lambda: recorder.quiet_for(0.5))
    x, y, width, height = icon
    click_at(x + width // 2, y + height // 2)
    check_due_warning(program, recorder)
    window = check_due_panel(program)
    check(program.tray_icon() is not None, "the icon left the notification area")

    # Edits with real keystrokes. The title takes 12 characters; the tab follows it.
    click(program.control("Fermer la fenetre"))
    wait_for("the due-notes panel to close", lambda: not panel_showing(window))
    title = program.control("Titre de la note")
    memo = program.control(NOTE_TEXT)
    click(title)
    key("ctrl+a", "BackSpace")
    type_text("Médecin à 9h30")
    # Keys and clicks are handled in turn: once the click has moved the focus, every typed
    # key has been handled.
    focus(memo)
    check_equal(text_of(title), "Médecin à 9h", "the typed title")
    tab = list(find(window, role=pyatspi.ROLE_PAGE_TAB_LIST))[0]
    check_equal(tab.name, "Médecin à 9h", "caption of the tab of note 1")

    # A new last line; the character that Windows-1252 cannot hold is refused.
    key("ctrl+End")
    type_text("Œufs ł frais : 12 €")
    focus(title)
    check_equal(text_of(memo), "Acheter du pain\net du lait écrémé\nŒufs  frais : 12 €",
                "the typed text")

    program.close()
    check_equal(program.wait_exit(), 0, "exit code of the program")

    titles = {**TITLES, 1: "Médecin à 9h"}
    notes = {**NOTES, 1: NOTES[1] + ["Œufs  frais : 12 €"]}
    check_file(program.folder / "Notes.not", windows_1252(notes_lines(notes)), "notes file")
    check_file(program.folder / "Veltrac.ini",
               windows_1252(settings_lines(TODAY, DATES, titles)), "settings file")


if __name__ == "__main__":
    sys.exit(run(test))
