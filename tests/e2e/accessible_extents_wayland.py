"""Where a screen reader is told that things lie on a Wayland compositor, whatever scales the
screen: in the compositor's own pixels, as its window tree counts them. A Wayland client knows
no place on the screen, so the bus measures from the window: the window lies at 0,0 with the
size the compositor gives it, and each control at its offset in it; the calendar, a popup the
compositor places against the window, where it is drawn. Run unscaled, with the toolkit's scale
factor (QT_SCALE_FACTOR) at 2 and 1.5, with the compositor's output scale at 2 and none of the
toolkit's (which must change nothing), and with both: the window's size equals
the compositor's, the controls' places are the unscaled ones times the toolkit's factor, the
bus finds each control again at its middle, the calendar's place and size on the bus are where
its frame is on the screen, and every control keeps its role and name."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from calendar_frames import WHITE, calendar_frame_at, calendars_on_screen  # noqa: E402
from veltrac_e2e import (MAIN_TITLE, NOW, VALIDATE_BUTTON, Sway, centre, check,  # noqa: E402
                         check_equal, click, descendants, find, image_pixels,
                         is_showing, key, notes_lines, one_due_settings, place, run, wait_for,
                         windows_1252)

R = pyatspi
OUTPUT = "HEADLESS-1"
CONTROLS = {
    "validate button": (VALIDATE_BUTTON, R.ROLE_PUSH_BUTTON),
    "today field": ("C'est la Date du jour ...", R.ROLE_TEXT),
    "due field": ("Date d'échéance de la note", R.ROLE_TEXT),
    "second tab": ("Dentiste", R.ROLE_PAGE_TAB),
}
# name: (the program's environment, the compositor's output scale, the toolkit's own factor)
CASES = {
    "unscaled": ({}, 1, 1),
    "toolkit scale 2": ({"QT_SCALE_FACTOR": "2"}, 1, 2),
    "toolkit scale 1.5": ({"QT_SCALE_FACTOR": "1.5"}, 1, 1.5),
    "output scale 2": ({}, 2, 1),
    "toolkit and output scale 2": ({"QT_SCALE_FACTOR": "2"}, 2, 2),
}


def scaled(rect, factor):
    """A place in the toolkit's pixels in the compositor's: each number rounded as Qt rounds
    its windows' (half up)."""
    return tuple(int(value * factor + 0.5) for value in rect)


def read(window):
    """The showing controls of the window as a screen reader reads them: (role, name)."""
    return [(a.getRole(), a.name) for a in descendants(window) if is_showing(a)]


def measure(program, what, env, output_scale, factor):
    """One run of the program: checks what the bus finds at each control's middle and the
    calendar's place, and returns the window's place and the compositor's size of it, the
    controls' places and the tree as read."""
    # As many of the compositor's pixels whatever its scale: the window and its calendar fit.
    resolution = f"{1280 * output_scale}x{1024 * output_scale}"
    program.sway.message("output", OUTPUT, "resolution", resolution, "scale", output_scale)
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({1: ["texte 1"]})))
    program.start(NOW, env)
    program.answer_due_warning()
    window = wait_for("the main window on the bus", program.main_window)
    view = wait_for("the main window in the compositor's tree",
                    lambda: program.sway.view(program.process.pid, MAIN_TITLE))
    content = Sway.content_rect(view)
    places, hits = {}, {}
    for control, (name, role) in CONTROLS.items():
        accessible = program.control(name, role=role)
        places[control] = place(accessible)
        x, y, width, height = places[control]
        check(width > 0 and height > 0 and x + width <= content[2] and y + height <= content[3],
              f"{what}: the {control} at {places[control]} lies outside the window {content}")
        hit = window.queryComponent().getAccessibleAtPoint(*centre(places[control]),
                                                           R.DESKTOP_COORDS)
        if hit is not None and hit.getRole() == R.ROLE_PAGE_TAB_LIST:
            # The tab strip holds the tab: the bus asks it in turn.
            hit = hit.queryComponent().getAccessibleAtPoint(*centre(places[control]),
                                                            R.DESKTOP_COORDS)
        hits[control] = (hit.getRole(), hit.name) if hit is not None else None
        check_equal(hits[control], (role, name), f"{what}: what the bus finds in the {control}")
    tree = read(window)

    # The calendar of the due date: its frame on the screen where the bus has it, from the
    # window's place in the compositor.
    click(program.control("Fermer la fenetre"))  # the due-notes panel lies over the note
    field = program.control(CONTROLS["due field"][0], role=R.ROLE_TEXT)
    click(find(field, name="...", role=R.ROLE_PUSH_BUTTON))
    calendar = wait_for(f"{what}: the calendar on the bus",
                        lambda: next(iter(program.top_levels(role=R.ROLE_DIALOG)), None))
    shot = program.folder.parent / "calendar.png"

    def frames():
        """Each calendar's frame on the screen: its outer corner and its size."""
        program.screenshot(shot)
        image = image_pixels(shot)
        found = []
        for corner in calendars_on_screen(image):
            size = calendar_frame_at(image, *corner)
            # Where a toolkit pixel is several on the screen, its white edge is as wide.
            x, y = corner
            while x > 0 and image.getpixel((x - 1, y)) == WHITE:
                x -= 1
            while y > 0 and image.getpixel((x, y - 1)) == WHITE:
                y -= 1
            found.append((x, y, size[0] + corner[0] - x, size[1] + corner[1] - y))
        return found

    # The screenshot has the output's buffer pixels: the compositor's times its output scale.
    x, y, width, height = (value * output_scale for value in place(calendar))
    corner = (content[0] * output_scale + x, content[1] * output_scale + y)
    frame = wait_for(f"{what}: the calendar drawn where the bus has it, at {corner}",
                     lambda: next((f[2:] for f in frames() if f[:2] == corner), None))
    # Its frame measures to the inner of its two lines right and below: up to two toolkit
    # pixels short of its place.
    margin = 2 * factor * output_scale
    check(all(size - margin <= drawn <= size for drawn, size in zip(frame, (width, height))),
          f"{what}: the calendar's frame of {frame} in its place of {width}x{height} on the bus")
    check_equal(len(frames()), 1, f"{what}: calendars on the screen")
    key("Escape")
    wait_for(f"{what}: the calendar closed",
             lambda: not program.top_levels(role=R.ROLE_DIALOG) and not frames())

    result = {"window": place(window), "compositor": (0, 0, *content[2:]),
              "places": places, "tree": tree}
    program.close()
    check_equal(program.wait_exit(), 0, f"{what}: exit code")
    return result


def test(program):
    runs = {what: measure(program, what, env, output, factor)
            for what, (env, output, factor) in CASES.items()}
    unscaled = runs["unscaled"]
    for what, (_, _, factor) in CASES.items():
        seen = runs[what]
        check_equal(seen["window"], seen["compositor"],
                    f"{what}: the window's place on the bus (the compositor's size, at 0,0)")
        check_equal(seen["places"], {control: scaled(rect, factor)
                                     for control, rect in unscaled["places"].items()},
                    f"{what}: the controls' places in the window")
        check_equal(seen["tree"], unscaled["tree"], f"{what}: the roles and names read")
    check(len(unscaled["tree"]) > len(CONTROLS), "the window's tree is nearly empty")


if __name__ == "__main__":
    sys.exit(run(test))
