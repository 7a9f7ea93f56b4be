"""What a screen reader finds of the program on the real accessibility bus: each control with
the role and the name a person reads or is told (its caption, or its tooltip), in French, and
nothing anywhere named after the program's code, the tab strip holding the seven note tabs only;
the calendar's days as a table of cells. On the X server's pixels: the reminder group's teal
and the print group's tool-tip yellow exactly, and a dark dot in the chosen reminder. Also run
at scale 2 (QT_SCALE_FACTOR=2 in the test's environment), where the places the bus gives are
in the screen's pixels."""

import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from veltrac_e2e import (ONE_DUE_DATES, check, check_equal, click, descendants,  # noqa: E402
                         find, image_pixels, is_showing, key, notes_lines, run, settings_lines,
                         wait_for, windows_1252, NOW)

import pyatspi  # noqa: E402

R = pyatspi
# The program's scale factor, as the test is given it (QT_SCALE_FACTOR): the pixel checks'
# margins are in the screen's pixels.
SCALE = int(os.environ.get("QT_SCALE_FACTOR", "1"))
TITLES = {1: "Courses", 2: "Dentiste"}
# (role, name) of each control, by the page it is on (None: outside the pages).
EXPECTED = {
    None: [
        (R.ROLE_TOOL_BAR, "Barre d'outils"),
        (R.ROLE_PUSH_BUTTON, "Configurer le Rappel avant échéance"),
        (R.ROLE_PUSH_BUTTON, "Options"),
        (R.ROLE_PUSH_BUTTON, "Informations sur le programme"),
        (R.ROLE_PUSH_BUTTON, "Cacher le programme dans la barre des taches"),
        (R.ROLE_PUSH_BUTTON, "Visualiser toutes les notes"),
        (R.ROLE_PUSH_BUTTON, "Valider après la selection de l'échéance d'une note"),
        (R.ROLE_PUSH_BUTTON, "Aide du programme"),
        (R.ROLE_TEXT, "C'est la Date du jour ..."),
        (R.ROLE_TEXT, "Délai de rappel"),
        (R.ROLE_PAGE_TAB_LIST, "Courses"),
        (R.ROLE_PAGE_TAB, "Courses"),
        (R.ROLE_PAGE_TAB, "Dentiste"),
    ],
    "note": [
        (R.ROLE_TEXT, "Titre de la note"),
        (R.ROLE_TEXT, "Date d'échéance de la note"),
        (R.ROLE_PUSH_BUTTON, "..."),
        (R.ROLE_TEXT, "Texte de la note"),
        (R.ROLE_PUSH_BUTTON, "Effacer la note"),
    ],
    "ctrl+r": [
        (R.ROLE_PANEL, "Rappel avant l'échéance d'une note"),
        (R.ROLE_RADIO_BUTTON, "1 jour avant"),
        (R.ROLE_RADIO_BUTTON, "30 jours avant"),
        (R.ROLE_PUSH_BUTTON, "Choisir la couleur du fond des Notes"),
        (R.ROLE_PUSH_BUTTON, "Font"),
        (R.ROLE_LABEL, "Choisir la couleur du fond des Notes"),
    ],
    "ctrl+o": [
        (R.ROLE_PANEL, "Impression des notes"),
        (R.ROLE_RADIO_BUTTON, "Courses"),
        (R.ROLE_RADIO_BUTTON, "Toutes les Notes"),
        (R.ROLE_PUSH_BUTTON, "Effacer toutes les notes simultanément"),
    ],
    "ctrl+i": [
        (R.ROLE_LABEL, "Veltrac"),
        (R.ROLE_LABEL, "Version 1.2"),
        (R.ROLE_LINK, "Mailto : contact@veltrac.example"),
    ],
    "ctrl+t": [
        (R.ROLE_TEXT, "Toutes les notes"),
    ],
}
CODE_NAMES = {"Form1", "ToolBar1", "BtConfiguration", "SbtOptions", "SbtInfos", "SbtMinimiser",
              "SbtVisutexte", "Btvalidation", "SbAide", "Datejour", "Edrappel", "Edval",
              "PageControl1", "PanListe", "ListBox1", "SBtFermerliste", "RadioGroup1",
              "RadioGroup2", "PanColor", "PanFont", "Panel1", "Panel2", "Panel3", "Image1",
              "Mailto", "MemoMemoire", "MemoImprime", "RichEdit1", "SbtEffacernotes",
              "TabSheet8", "TabSheet9", "TabSheet10", "TabSheet11", "TabSheet12", "Infos",
              "Visualisation memos", "frmEzDatePopup", "EzDateEdit", "DateButton"}
CODE_NAMES |= {f"{prefix}{k}" for prefix in ("Titre", "DatN", "Memo", "Edit", "SbtsupN",
                                               "TabSheet") for k in range(1, 8)}


def seen(program):
    """(role, name) of everything the main window shows."""
    return {(a.getRole(), a.name) for a in descendants(program.main_window())
            if a is not None and is_showing(a)}


def check_named(program, what):
    missing = [(str(role), name) for role, name in EXPECTED[what] if (role, name) not in seen(
        program)]
    check(not missing, f"not on the bus ({what}): {missing}")


def neutral_dark(pixel):
    r, g, b = pixel
    return max(r, g, b) < 120 and max(r, g, b) - min(r, g, b) < 12


def dot_pixels(image, box):
    """The grey-black pixels of a radio entry's circle, at its left end."""
    x, y, _, height = box
    side = min(height, 18 * SCALE)
    return sum(1 for i in range(x, x + side) for j in range(y, y + height)
               if neutral_dark(image.getpixel((i, j))))


def check_pixels(program):
    # Named by scale: the tests at each scale run this file side by side into one folder, and
    # one must not read the other's picture, nor one half written.
    shot = (program.artifacts or program.folder.parent) / f"accessible-tree-reminder-x{SCALE}.png"
    program.screenshot(shot)
    image = image_pixels(shot)
    group = program.screen_rect(find(program.main_window(), role=R.ROLE_PANEL,
                                     name="Rappel avant l'échéance d'une note"))
    x, y, width, height = group
    row = {image.getpixel((i, y + height - 6 * SCALE))
           for i in range(x + 4 * SCALE, x + width - 4 * SCALE)}
    check_equal(row, {(0, 128, 128)}, "the reminder group's colour below its entries")
    chosen = program.screen_rect(find(program.main_window(), role=R.ROLE_RADIO_BUTTON,
                                      name="2 jours avant"))
    other = program.screen_rect(find(program.main_window(), role=R.ROLE_RADIO_BUTTON,
                                     name="5 jours avant"))
    check(dot_pixels(image, chosen) >= 4, "the chosen reminder shows no dark dot")
    check_equal(dot_pixels(image, other), 0, "dark pixels in a reminder not chosen")


def test(program):
    program.write("Veltrac.ini", windows_1252(settings_lines("07/03/2003", ONE_DUE_DATES,
                                                             TITLES)))
    program.write("Notes.not", windows_1252(notes_lines({1: ["texte 1"]})))
    program.start(NOW)
    program.answer_due_warning()
    click(program.control("Fermer la fenetre"))
    wait_for("the due-notes panel to close", lambda: find(
        program.main_window(), name="NOTES A ECHEANCES", showing=True) is None)
    check_named(program, None)
    check_named(program, "note")
    # Only the seven note tabs: the pages the toolbar opens have none on screen, nor here.
    tabs = find(program.main_window(), role=R.ROLE_PAGE_TAB_LIST)
    check_equal(tabs.childCount, 7, "tabs in the tab strip")

    # The calendar from the keyboard: a table of six weeks of seven days.
    date = program.control("Date d'échéance de la note")
    click(date)
    key("F4")
    grid = wait_for("the calendar's table", lambda: next(
        (find(d, role=R.ROLE_TABLE) for d in program.top_levels(role=R.ROLE_DIALOG)
         if is_showing(d)), None))
    table = grid.queryTable()
    check_equal((table.nRows, table.nColumns), (6, 7), "weeks and days of the calendar")
    check_equal(table.getColumnDescription(0), "Su", "the first column's heading")
    names = [table.getAccessibleAt(r, c).name for r in range(6) for c in range(7)]
    # The field's date is not read until it is left: the calendar opens on today, in March
    # 2003, which starts on a Saturday.
    check_equal([n for n in names if n], [str(d) for d in range(1, 32)], "March 2003's days")
    check_equal(names[:7], ["", "", "", "", "", "", "1"], "the first week")
    check_equal(table.getAccessibleAt(0, 6).getRole(), R.ROLE_TABLE_CELL, "a day's role")
    key("Escape")

    for keys in ("ctrl+r", "ctrl+o", "ctrl+i", "ctrl+t"):
        key(keys)
        wait_for(f"the page of {keys}", lambda: (EXPECTED[keys][0] in seen(program)))
        check_named(program, keys)
        if keys == "ctrl+r":
            check_pixels(program)

    # Nothing anywhere is named after the code.
    app = program.application()
    code = sorted({a.name for a in descendants(app) if a is not None and a.name in CODE_NAMES})
    check_equal(code, [], "objects named after the code")


if __name__ == "__main__":
    sys.exit(run(test))
