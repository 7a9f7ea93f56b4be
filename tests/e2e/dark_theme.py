"""Under a desktop's dark theme (Qt's Adwaita-Dark style, as QT_STYLE_OVERRIDE gives it), the
window's fixed colours stay and their texts read on them, on the screen: the due-notes list's
lime and tool-tip bands with black titles, the yellow due date and today's date on white, and
the calendar's silver with its black days."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (NOW, check, check_equal, click, descendants, extents,  # noqa: E402
                         find, image_pixels, is_showing, key, notes_lines, run, settings_lines,
                         wait_for, windows_1252)

STYLES = [Path("/usr/lib/x86_64-linux-gnu/qt6/plugins/styles/adwaita.so")]
DATES = {**{k: "20/04/2003" for k in range(1, 8)}, 1: "10/03/2003", 2: "11/03/2003"}
TITLES = {1: "Impôts", 2: "Dentiste"}
NOTES = {1: ["déclaration"], 2: ["Rendez-vous"]}
LIME, INFO, YELLOW, WHITE, SILVER = ((0, 255, 0), (255, 255, 220), (255, 255, 0),
                                     (255, 255, 255), (192, 192, 192))
ROW_HEIGHT = 23


def luminance(rgb):
    def channel(v):
        s = v / 255
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def look(image, area):
    """The colour most of an area of the screen shows, and the strongest contrast a pixel of
    the area has with it (its text's)."""
    x, y, width, height = area
    counts = {}
    for j in range(y, y + height):
        for i in range(x, x + width):
            rgb = image.getpixel((i, j))
            counts[rgb] = counts.get(rgb, 0) + 1
    background = max(counts, key=counts.get)
    return background, max(contrast(rgb, background) for rgb in counts)


def check_readable(image, area, background, least, what):
    seen, text = look(image, area)
    check_equal(seen, background, f"the colour of {what}")
    check(text >= least, f"the text of {what} has a contrast of {text:.2f} only")


def shot(program, name):
    path = (program.artifacts or program.folder.parent) / f"dark-theme-{name}.png"
    program.screenshot(path)
    return image_pixels(path)


def date_fields(program):
    """The showing date fields (the edits with a drop-down button), top first."""
    fields = [f for f in descendants(program.main_window())
              if f.getRole() == pyatspi.ROLE_TEXT and is_showing(f)
              and find(f, role=pyatspi.ROLE_PUSH_BUTTON) is not None]
    return sorted(fields, key=lambda f: extents(f).y)


def test(program):
    if not any(path.exists() for path in STYLES):
        print("SKIP: the Adwaita-Dark style is not installed (package adwaita-qt6)")
        sys.exit(77)
    program.write("Veltrac.ini", windows_1252(settings_lines("09/03/2003", DATES, TITLES)))
    program.write("Notes.not", windows_1252(notes_lines(NOTES)))
    program.start(NOW, {"QT_STYLE_OVERRIDE": "Adwaita-Dark"})
    program.answer_due_warning()

    rows = wait_for("the due-notes list", lambda: find(program.main_window(),
                                                       role=pyatspi.ROLE_LIST, showing=True))
    box = extents(rows)
    image = shot(program, "due-list")
    for row, band in enumerate((LIME, INFO)):
        area = (box.x + 30, box.y + row * ROW_HEIGHT + 3, box.width - 40, ROW_HEIGHT - 6)
        check_readable(image, area, band, 4.5, f"row {row + 1} of the due-notes list")

    click(program.control("Fermer la fenetre"))
    fields = wait_for("today's date and the due date", lambda: date_fields(program)
                      if len(date_fields(program)) >= 2 else None)
    image = shot(program, "fields")
    for field, background, what in ((fields[0], WHITE, "today's date"),
                                    (fields[1], YELLOW, "the due date")):
        box = extents(field)
        check_readable(image, (box.x + 3, box.y + 3, 60, box.height - 6), background, 4.5,
                       what)

    click(find(fields[1], role=pyatspi.ROLE_PUSH_BUTTON))
    calendar = wait_for("the calendar", lambda: next(
        iter(program.top_levels(role=pyatspi.ROLE_DIALOG)), None))
    box = extents(calendar)
    wait_for("the calendar drawn", lambda: look(shot(program, "calendar"),
                                                (box.x + 5, box.y + 40, box.width - 10,
                                                 box.height - 44))[0] == SILVER)
    image = shot(program, "calendar")
    check_readable(image, (box.x + 5, box.y + 40, box.width - 10, box.height - 44), SILVER, 9,
                   "the calendar's days")
    key("Escape")
    program.close()
    check_equal(program.wait_exit(), 0, "exit code")


if __name__ == "__main__":
    sys.exit(run(test))
