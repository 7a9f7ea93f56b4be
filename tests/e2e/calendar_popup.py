"""The month calendar of a due-date field opens as a popup of the main window, just below the
field (one pixel right of its left edge, one pixel below its bottom), takes the keys while it
is open, closes on Escape without changing the field, writes the day picked with the keys,
and goes with its window when the window hides to the tray. On both desktops: on Wayland it
is the window's xdg_popup, placed against the window wherever the compositor put the window,
though no pointer or key event reached the program before (a screen reader's press).
The calendar is found on the screen, by its raised frame, and on the accessibility bus, where a
screen reader finds it while it is open: one of the program's windows, a dialog named by the
date it shows, where it is drawn; the program tells it as it comes and as it goes."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from calendar_frames import calendar_frame_at, calendars_on_screen  # noqa: E402
from veltrac_e2e import HIDE_BUTTON  # noqa: E402

from veltrac_e2e import (APP_NAME, ON_WAYLAND, check, check_equal, click, find,  # noqa: E402
                         image_pixels, is_showing, key, press, run, text_of, wait_for)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

NOTES = {1: ["Acheter du pain", "Appeler le garage avant midi"], 2: ["Rendez-vous"]}


class WindowChanges:
    """What a screen reader listening from before the start hears of the program's windows
    coming and going: the application's children-changed events. Like a screen reader it
    listens to states too, without which Qt does not tell of a window that goes."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._event, "object:children-changed",
                                               "object:state-changed:showing")

    def _event(self, event):
        source = event.source
        if (event.type.startswith("object:children-changed")
                and source.getRole() == pyatspi.ROLE_APPLICATION and source.name == APP_NAME):
            self.heard.append((event.type, event.any_data.path))

    def told(self, change, window):
        """Whether the program has told that it gained ("add") or lost ("remove") `window`."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return (f"object:children-changed:{change}", window.path) in self.heard


class Calendar:
    """The calendar of one date field, seen on the screen and on the accessibility bus."""

    def __init__(self, program, name, changes):
        self.program = program
        self.changes = changes
        self.window = None
        self.name = name
        self.field = program.control(name)
        self.button = find(self.field, name="...", role=pyatspi.ROLE_PUSH_BUTTON)
        check(self.button is not None, f"{name} has no drop-down button")
        self.shots = program.artifacts or program.folder.parent
        self.desktop = "wayland" if ON_WAYLAND else "x11"

    def place(self):
        """Where the calendar belongs: one pixel right of the field's left edge, one pixel
        below its bottom, in screen pixels."""
        x, y, _, height = self.program.screen_rect(self.field)
        return x + 1, y + height + 1

    def on_screen(self, shot_name="calendar"):
        """The calendar's size if it is on screen at its place, else None."""
        shot = self.shots / f"{shot_name}-{self.desktop}.png"
        self.program.screenshot(shot)
        return calendar_frame_at(image_pixels(shot), *self.place())

    def on_bus(self):
        """The calendar among the program's windows on the accessibility bus, or None."""
        dialogs = self.program.top_levels(role=pyatspi.ROLE_DIALOG)
        return dialogs[0] if dialogs else None

    def open(self):
        """Opens the calendar and checks it on the screen and on the accessibility bus."""
        # On Wayland no pointer or key event comes before: the button's press comes over the
        # accessibility bus, as a screen reader's does.
        click(self.button)
        size = wait_for(f"the calendar of {self.name} on screen below the field",
                        self.on_screen, timeout=20)
        window = wait_for(f"the calendar of {self.name} among the program's windows on the "
                          "accessibility bus", self.on_bus)
        check(is_showing(window), "the calendar on the bus is not showing")
        x, y, width, height = self.program.screen_rect(window)
        check_equal(((x, y), (width, height)), (self.place(), size),
                    "the calendar's place and size on the bus")
        wait_for("the program to tell that it has a window more",
                 lambda: self.changes.told("add", window))
        self.window = window
        return window

    def wait_closed(self, why):
        """Until no calendar is left anywhere on the screen, nor among the program's windows
        on the accessibility bus."""
        def gone():
            shot = self.shots / f"calendar-closed-{self.desktop}.png"
            self.program.screenshot(shot)
            return not calendars_on_screen(image_pixels(shot))
        wait_for(f"the calendar to close {why}", gone, timeout=20)
        wait_for(f"the calendar to leave the accessibility bus {why}",
                 lambda: self.on_bus() is None)
        wait_for(f"the program to tell that the calendar went {why}",
                 lambda: self.changes.told("remove", self.window))


def test(program):
    changes = WindowChanges()
    program.start_with_a_due_note(NOTES)
    click(program.control("Fermer la fenetre"))  # the due-notes panel lies over the note

    calendar = Calendar(program, "Date d'échéance de la note", changes)
    field_text = text_of(calendar.field)
    check_equal(calendar.open().name, "mars 10, 2003", "the calendar's name on the bus")
    # A notes session for people to look at: a note with its text, the calendar open.
    calendar.on_screen("calendar-session")
    key("Escape")
    calendar.wait_closed("on Escape")
    check_equal(text_of(calendar.field), field_text, "the field after Escape")

    # The calendar has the keyboard: the next day, which a screen reader hears, then Enter.
    window = calendar.open()
    key("Right")
    wait_for("the next day in the calendar's name", lambda: window.name == "mars 11, 2003")
    key("Return")
    calendar.wait_closed("on Enter")
    wait_for("the picked day in the field", lambda: text_of(calendar.field) == "11/03/2003")

    # The window hides to the tray while the calendar is open (a screen reader's press of the
    # button reaches it): the calendar goes with it, and is not there when the icon brings
    # the window back.
    calendar.open()
    press(program.control(HIDE_BUTTON))
    wait_for("the main window to be hidden", lambda: not program.main_window_mapped())
    calendar.wait_closed("with its window")
    program.press_tray_icon()
    program.answer_due_warning()
    check(calendar.on_screen("calendar-after-tray") is None and calendar.on_bus() is None,
          "the calendar came back with the window")
    check_equal(text_of(calendar.field), "11/03/2003", "the field after the round trip")


if __name__ == "__main__":
    sys.exit(run(test))
