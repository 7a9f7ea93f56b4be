"""Where a screen reader is told that things lie on a Wayland compositor, whatever scales the
screen: in the compositor's own pixels, as its window tree counts them. A Wayland client knows
no place on the screen, so the bus measures from the window: the window lies at 0,0 with the
size the compositor gives it, and each control at its offset in it. Run unscaled, with the
toolkit's scale factor (QT_SCALE_FACTOR) at 2 and 1.5, with the compositor's output scale at 2
and none of the toolkit's (which must change nothing), and with both: the window's size equals
the compositor's, the controls' places are the unscaled ones times the toolkit's factor, the
bus finds each control again at its middle, and every control keeps its role and name."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import pyatspi  # noqa: E402
from veltrac_e2e import (MAIN_TITLE, NOW, VALIDATE_BUTTON, Sway, check, check_equal,  # noqa: E402
                         descendants, extents, is_showing, notes_lines, one_due_settings, run,
                         wait_for, windows_1252)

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


def place(accessible):
    box = extents(accessible)
    return (box.x, box.y, box.width, box.height)


def centre(rect):
    x, y, width, height = rect
    return (x + width // 2, y + height // 2)


def scaled(rect, factor):
    """A place in the toolkit's pixels in the compositor's: each number rounded as Qt rounds
    its windows' (half up)."""
    return tuple(int(value * factor + 0.5) for value in rect)


def read(window):
    """The showing controls of the window as a screen reader reads them: (role, name)."""
    return [(a.getRole(), a.name) for a in descendants(window) if is_showing(a)]


def measure(program, what, env, output_scale):
    """One run of the program: the window's place and the compositor's size of it, the
    controls' places, what the bus finds at each one's middle, and the tree as read."""
    program.sway.message("output", OUTPUT, "scale", output_scale)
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
    result = {"window": place(window), "compositor": (0, 0, *content[2:]),
              "places": places, "tree": read(window)}
    program.close()
    check_equal(program.wait_exit(), 0, f"{what}: exit code")
    return result


def test(program):
    runs = {what: measure(program, what, env, output)
            for what, (env, output, _) in CASES.items()}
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
