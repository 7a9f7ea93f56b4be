"""A walk through the program with the keyboard alone, on the desktop's real keyboard path
(xdotool on the X server, a virtual keyboard on Wayland), followed on the accessibility bus
as a screen reader follows it: the due warning answered with Enter, the due-notes panel closed
with its mnemonic, Tab into a note and out of it again (no tab character typed), Ctrl+S
validates and saves, the calendar opened from the due date with Alt+Down and with F4, its days
a table whose selected cell follows the arrows, the tab strip's arrows stay on the seven note
tabs, and the toolbar's other commands from their shortcuts."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import NOTE_TEXT  # noqa: E402
from veltrac_e2e import (DUE_MESSAGE, NOW, ONE_DUE_DATES, check, check_equal,  # noqa: E402
                         descendants, find, is_focused, is_showing, key, notes_lines, run,
                         settings_lines, text_of, type_text, wait_for, windows_1252)

import pyatspi  # noqa: E402

NOTES = {1: ["texte 1"], 2: ["Rendez-vous"]}
TITLES = {1: "Courses", 2: "Dentiste", 3: "Trois", 4: "Quatre", 5: "Cinq", 6: "Six", 7: "Sept"}
DATE_FIELD = "Date d'échéance de la note"


def focused(program):
    """The control of the main window that has the keyboard, or None. Qt says "focused" of
    more than that: of the current tab and list row whoever has the keyboard, and of a page
    control or text area's inner parts; with the tab strip focused, its current tab is meant."""
    for accessible in descendants(program.main_window()):
        if accessible is None or not is_focused(accessible) or not is_showing(accessible):
            continue
        role = accessible.getRole()
        if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM):
            continue
        if role == pyatspi.ROLE_PAGE_TAB_LIST:
            return next((tab for tab in accessible if tab is not None
                         and tab.getState().contains(pyatspi.STATE_SELECTED)), None)
        return accessible
    return None


def focused_is(program, name, role=None):
    now = focused(program)
    return now is not None and now.name == name and (role is None or now.getRole() == role)


def tab_to(program, name, role=None, limit=25):
    """Presses Tab until the control named `name` has the keyboard."""
    for _ in range(limit):
        if focused_is(program, name, role):
            return focused(program)
        key("Tab")
        try:
            wait_for("the keyboard to move", lambda: focused(program) is not None, timeout=5)
        except Exception:  # noqa: BLE001 - the next Tab goes on
            pass
    return wait_for(f"the keyboard on {name!r}", lambda: focused_is(program, name, role)
                    and focused(program))


def selected_tab(program):
    tabs = find(program.main_window(), role=pyatspi.ROLE_PAGE_TAB_LIST)
    for tab in tabs:
        if tab is not None and tab.getState().contains(pyatspi.STATE_SELECTED):
            return tab.name
    return None


def calendar_grid(program):
    for dialog in program.top_levels(role=pyatspi.ROLE_DIALOG):
        if is_showing(dialog):
            return find(dialog, role=pyatspi.ROLE_TABLE)
    return None


def selected_day(grid):
    table = grid.queryTable()
    for row in range(table.nRows):
        for column in range(table.nColumns):
            cell = table.getAccessibleAt(row, column)
            if cell.getState().contains(pyatspi.STATE_SELECTED):
                return cell.name
    return None


def answer_and_close_panel(program, panel=True):
    """Answers the due warning with Enter and closes the due-notes panel with its mnemonic."""
    alert, texts = program.wait_alert()
    check(DUE_MESSAGE in texts, f"the message box says {texts!r}")
    key("Return")
    wait_for("the message box to close", lambda: not is_showing(alert))
    wait_for("the main window on screen", program.main_window_mapped)
    if not panel:
        return
    wait_for("the due-notes panel", lambda: find(program.main_window(), name="NOTES A ECHEANCES",
                                                 showing=True))
    key("alt+f")  # "&Fermer la fenetre"
    wait_for("the due-notes panel to close", lambda: find(
        program.main_window(), name="NOTES A ECHEANCES", showing=True) is None)


def test(program):
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", ONE_DUE_DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW)
    answer_and_close_panel(program)

    # Into the note and out again: Tab leaves the text, typing nothing into it.
    memo = tab_to(program, NOTE_TEXT)
    key("ctrl+Home")
    type_text("ok ")
    wait_for("the typed text", lambda: text_of(memo).startswith("ok texte 1"))
    key("Tab")
    wait_for("the keyboard on the title, after the text",
             lambda: focused_is(program, "Titre de la note"))
    key("shift+Tab")
    wait_for("the keyboard back in the text", lambda: focused_is(program, NOTE_TEXT))
    check("\t" not in text_of(memo), f"a tab was typed into the note: {text_of(memo)!r}")

    # The calendar from the due date: Alt+Down, the arrows, Enter.
    key("shift+Tab")
    field = wait_for("the keyboard on the due date", lambda: focused_is(program, DATE_FIELD)
                     and focused(program))
    key("alt+Down")
    grid = wait_for("the calendar's days on the accessibility bus", lambda: calendar_grid(program))
    table = grid.queryTable()
    check_equal((table.nRows, table.nColumns), (6, 7), "the calendar's weeks and days")
    # The field was passed through on the way to the text: the calendar starts on its date.
    check_equal(selected_day(grid), "20", "the day selected when the calendar opens")
    key("Right")
    wait_for("the next day selected", lambda: selected_day(grid) == "21")
    cell = next(table.getAccessibleAt(r, c) for r in range(6) for c in range(7)
                if table.getAccessibleAt(r, c).name == "21")
    check(cell.getState().contains(pyatspi.STATE_FOCUSED), "the selected day is not focused")
    key("Return")
    wait_for("the picked day in the field", lambda: text_of(field) == "21/04/2003")
    wait_for("the calendar gone", lambda: calendar_grid(program) is None)
    key("F4")
    wait_for("the calendar from F4", lambda: calendar_grid(program))
    key("Escape")
    wait_for("the calendar gone on Escape", lambda: calendar_grid(program) is None)
    check_equal(text_of(field), "21/04/2003", "the field after Escape")

    # The tab strip: its arrows stay on the note tabs.
    tab_to(program, "Courses", pyatspi.ROLE_PAGE_TAB)
    key("End")
    wait_for("the last note's tab", lambda: selected_tab(program) == "Sept")
    key("Right")  # nothing beyond the seventh...
    key("Left")  # ...so this is the sixth, not the seventh back from a hidden page
    wait_for("the sixth note's tab", lambda: selected_tab(program) == "Six")

    # The toolbar's commands that open a page.
    for keys, shows in (("ctrl+r", "Rappel avant l'échéance d'une note"),
                        ("ctrl+o", "Impression des notes"),
                        ("ctrl+i", "Veltrac"),
                        ("ctrl+t", "Toutes les notes")):
        key(keys)
        wait_for(f"{keys} to show {shows!r}",
                 lambda: find(program.main_window(), name=shows, showing=True))
        if keys == "ctrl+i":
            # The mail address is a link in the keyboard's round.
            tab_to(program, "Mailto : contact@veltrac.example", pyatspi.ROLE_LINK)
    key("ctrl+h")
    wait_for("the window hidden by Ctrl+H", lambda: not program.main_window_mapped())
    program.press_tray_icon()
    answer_and_close_panel(program)

    # Ctrl+S: the validation's save, wherever the keyboard is.
    key("ctrl+s")
    wait_for("the notes saved", lambda: b"N1!ok texte 1" in
             (program.folder / "Notes.not").read_bytes())
    check(b"\t" not in (program.folder / "Notes.not").read_bytes(), "a tab was saved")
    # Note 2 is still due: the check warns again. (With no window manager on this X server,
    # nothing would give the window the keyboard back after the box: the walk ends here.)
    answer_and_close_panel(program, panel=False)
    program.stop()


if __name__ == "__main__":
    sys.exit(run(test))
