"""Where a screen reader is told that things lie, on the X server at any scale factor: in the
screen's pixels, as the X server and the pointer count them. For the window, a toolbar button,
the date fields, the due list and a row of it, a note tab, the calendar and a day of it, and a
date's characters: the places the accessibility bus gives are where the X server has the
windows, a click in the middle of a place reaches that control (a row or a tab is selected, a
day is picked, the caret goes next to the character), the bus finds the control again at
that point, and the calendar's day the keys move to is told as focused with its place. On one
1280x1024 screen at scale 1.25, 1 and 2, where every place at scale 2 is twice the one at scale
1 in the window; and (run_e2e.sh --screen 2304x1024) on a 1024x768 monitor at +0+256 scaled 2
beside an unscaled 1280x1024 one at +1024+0."""

import os
import sys
from pathlib import Path

from gi.repository import GLib

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from screens_on_screen import set_monitors  # noqa: E402
from veltrac_e2e import (NOW, VALIDATE_BUTTON, Failure, centre, check, check_equal,  # noqa: E402
                         click, click_at, find, is_showing, key, notes_lines,
                         one_due_settings, place, run, text_of, wait_for, windows_1252)

R = pyatspi
TODAY_FIELD = "C'est la Date du jour ..."
DUE_FIELD = "Date d'échéance de la note"
DUE_LIST = "NOTES A ECHEANCES"
DUE_ROW = "Dentiste"


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + width <= ax + aw and y + height <= ay + ah


def relative(rect, origin):
    return (rect[0] - origin[0], rect[1] - origin[1], rect[2], rect[3])


def found_at(root, point):
    """What the bus finds under `root` at a point of the screen: (role, name), or None."""
    hit = root.queryComponent().getAccessibleAtPoint(*point, R.DESKTOP_COORDS)
    return (hit.getRole(), hit.name) if hit is not None else None


def x_window_rect(program, window):
    geometry = window.get_geometry()
    where = window.translate_coords(program.x.root, 0, 0)
    return (-where.x, -where.y, geometry.width, geometry.height)


def calendar_x_rect(program):
    """The calendar's own window on the X server: the program's mapped window other than the
    main one."""
    main = program.x.top_level("Veltrac v1.1")
    found = [w for w in program.x.program_windows(program.process.pid)
             if program.x.is_mapped(w) and (main is None or w.id != main.id)]
    return x_window_rect(program, found[0]) if len(found) == 1 else None


def check_characters(field, what):
    """Each character of a field lies in the field, and the bus gives its offset at its middle."""
    text = field.queryText()
    box = place(field)
    places = []
    for offset in range(text.characterCount):
        char = tuple(text.getCharacterExtents(offset, R.DESKTOP_COORDS))
        check(char[2] > 0 and char[3] > 0 and inside(char, box),
              f"{what}: character {offset} at {char}, not in the field at {box}")
        check_equal(text.getOffsetAtPoint(*centre(char), R.DESKTOP_COORDS), offset,
                    f"{what}: the offset at the middle of character {offset}")
        places.append(char)
    return places


class FocusEvents:
    """The objects the bus tells as having taken the focus from now on, as (path, place)."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self._told, "object:state-changed:focused")

    def _told(self, event):
        if event.detail1:
            self.seen.append((event.source.path, place(event.source)))

    def received(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        return self.seen

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._told, "object:state-changed:focused")


def measure(program, env):
    """One run of the program: checks what holds at any scale, and returns the places in the
    window (and the calendar's in it) and what the bus finds at each, for comparison."""
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({1: ["texte 1"]})))
    program.start(NOW, env)
    program.answer_due_warning()
    window = wait_for("the main window on the bus", program.main_window)
    x_rect = wait_for("the main window on screen", program.window_rect)
    check_equal(place(window), x_rect, "the main window's place on the bus")
    origin = x_rect[:2]
    places, hits = {}, {}

    # The due list and its row: the row a click in its middle reaches is selected.
    due_list = program.control(DUE_LIST, role=R.ROLE_LIST)
    row = wait_for("the due note's row", lambda: find(due_list, name=DUE_ROW,
                                                      role=R.ROLE_LIST_ITEM))
    check(inside(place(row), place(due_list)), "the row lies outside its list")
    places["due list"] = relative(place(due_list), origin)
    places["due row"] = relative(place(row), origin)
    hits["due row"] = found_at(due_list, centre(place(row)))
    check_equal(hits["due row"], (R.ROLE_LIST_ITEM, DUE_ROW), "what the list has under the row")
    # Left of its middle: the message box's button, just clicked, may lie over the middle, and
    # a second press there would be a double click.
    x, y, width, height = place(row)
    click_at(x + width // 4, y + height // 2)
    wait_for("the clicked row selected", lambda: row.getState().contains(R.STATE_SELECTED))
    click(program.control("Fermer la fenetre"))
    wait_for("the due list to close", lambda: find(window, name=DUE_LIST, showing=True) is None)

    # Controls of the window, and what the bus finds in their middle.
    controls = {
        "validate button": program.control(VALIDATE_BUTTON, role=R.ROLE_PUSH_BUTTON),
        "today field": program.control(TODAY_FIELD, role=R.ROLE_TEXT),
        "due field": program.control(DUE_FIELD, role=R.ROLE_TEXT),
    }
    for what, control in controls.items():
        rect = place(control)
        check(inside(rect, x_rect), f"the {what} at {rect} lies outside the window at {x_rect}")
        places[what] = relative(rect, origin)
        hits[what] = found_at(window, centre(rect))
        check_equal(hits[what], (control.getRole(), control.name), f"what is under the {what}")
    check_characters(controls["today field"], "today's date")

    # A click in the middle of a character of the due date puts the caret next to it (Qt's
    # own places of characters are a pixel or two off what it draws, at any scale).
    due = controls["due field"]
    chars = check_characters(due, "the due date")
    click_at(*centre(chars[3]))
    wait_for("the caret next to the clicked character",
             lambda: due.queryText().caretOffset in (3, 4))

    # The second note's tab: selected by a click in its middle.
    tab = program.control(DUE_ROW, role=R.ROLE_PAGE_TAB)
    strip = tab.parent
    hits["tab"] = found_at(strip, centre(place(tab)))
    check_equal(hits["tab"], (R.ROLE_PAGE_TAB, DUE_ROW), "what the tab strip has under the tab")
    click(tab)
    wait_for("the clicked tab selected", lambda: tab.getState().contains(R.STATE_SELECTED))

    # The calendar, from the second note's due date: where the X server has its window, and
    # a day of it picked by a click in its middle.
    due = wait_for("the second note's due date", lambda: find(window, name=DUE_FIELD,
                                                              role=R.ROLE_TEXT, showing=True))
    click(due)
    key("F4")
    grid = wait_for("the calendar's table", lambda: next(
        (find(d, role=R.ROLE_TABLE) for d in program.top_levels(role=R.ROLE_DIALOG)
         if is_showing(d)), None))
    # The day the keys move to is told as focused: the very cell of the table, at its place.
    def selected_day():
        return next((c for c in grid if c.getState().contains(R.STATE_SELECTED)), None)

    next_day = str(int(wait_for("a selected day", selected_day).name) + 1)
    focus = FocusEvents()
    try:
        key("Right")
        moved = wait_for("the next day selected", lambda: (
            (c := selected_day()) is not None and c.name == next_day and c))
        wait_for("the next day told as focused on the bus",
                 lambda: (moved.path, place(moved)) in focus.received())
    finally:
        focus.close()
    dialog = grid.parent
    calendar = place(dialog)
    check_equal(calendar, wait_for("the calendar's window on screen",
                                   lambda: calendar_x_rect(program)),
                "the calendar's place on the bus")
    cell = grid.queryTable().getAccessibleAt(2, 3)
    day = cell.name
    check(day.isdigit(), f"the calendar's cell (2, 3) is named {day!r}")
    # Kept on the screen, it may lie elsewhere in the window at another scale: only its size.
    places["calendar"] = (0, 0, *calendar[2:])
    places["calendar day"] = relative(place(cell), calendar[:2])
    hits["calendar day"] = found_at(dialog, centre(place(cell)))
    check_equal(hits["calendar day"], (R.ROLE_TABLE_CELL, day), "what the calendar has there")
    click_at(*centre(place(cell)))
    wait_for("the calendar to close", lambda: not is_showing(dialog))
    wait_for(f"the day {day} picked", lambda: text_of(due).split("/")[0] == day.zfill(2))

    program.close()
    check_equal(program.wait_exit(), 0, "exit code")
    return places, hits


def scaled(places, factor):
    return {what: tuple(v * factor for v in rect) for what, rect in places.items()}


def test(program):
    screen = os.environ.get("DESKTOP_XVFB_SCREEN", "")
    if screen == "2304x1024":
        set_monitors()
        measure(program, {"QT_SCREEN_SCALE_FACTORS": "small=2;large=1"})
        return
    if screen:
        raise Failure(f"no case for a screen of {screen!r} (run_e2e.sh --screen)")
    # A factor that makes fractions of pixels: places and sizes rounded as the X server's.
    measure(program, {"QT_SCALE_FACTOR": "1.25"})
    unscaled, unscaled_hits = measure(program, {"QT_SCALE_FACTOR": "1"})
    doubled, doubled_hits = measure(program, {"QT_SCALE_FACTOR": "2"})
    check_equal(doubled, scaled(unscaled, 2), "places in the window at scale 2")
    check_equal(doubled_hits, unscaled_hits, "what the bus finds at scale 2")


if __name__ == "__main__":
    sys.exit(run(test))
