"""The cases that every desktop people log into runs (run_e2e.sh --desktop), on one start of
that desktop: each test file names the cases its desktop runs, in order, and every case runs
even when one before it failed; the file fails when one did. Each case leaves the program's
window up with the keyboard, or ends the program.

A file also names, apart, the cases that the program does not pass on that desktop yet (the
behaviour is being mended): they run only with VELTRAC_E2E_PENDING=1 in the environment, never
in the suite, so that the suite holds what passes."""

import os
import queue
import shlex
import subprocess
import threading
import time
import traceback
from pathlib import Path

import pyatspi
from veltrac_e2e import (MAIN_TITLE, NOW, REAL, SPLASH_TEXT, VALIDATE_BUTTON, Failure, check,
                         check_equal, click, find, is_showing, key, run, wait_for,
                         windows_1252)

# Where a desktop says that a window does not answer, in English and in French.
NOT_RESPONDING = ("Not Responding", "Ne répond plus", "ne répond pas", "not responding")
# Qt's print dialog, in French.
PRINT_TITLE = "Imprimer"


def frame_centre(window):
    x, y, width, height = window.frame
    return (x + width / 2, y + height / 2)


def check_centred_on(program, window, main, what, shot=None):
    """`window`'s frame is centred on the main window's, to within a few pixels of rounding
    and decoration; with `shot`, the desktop goes into the test's pictures first."""
    (mx, my), (wx, wy) = frame_centre(main), frame_centre(window)
    print(f"main window {main.frame}, {what} {window.frame}")
    if shot:
        screenshot(program, shot)
    check(abs(mx - wx) <= 8 and abs(my - wy) <= 8,
          f"the {what} {window.frame} is not centred on the window {main.frame}")


def shots_folder(program):
    return program.artifacts or program.folder.parent


# ---- the cases -----------------------------------------------------------------------------

def coming_back(program):
    """Whether the hidden window is on its way back: its start-up check's box, or itself."""
    return any(is_showing(alert) for alert in program.top_levels(role=pyatspi.ROLE_ALERT)) \
        or program.real_window() is not None


def icon_shown_and_clicked_back(program):
    """The icon shows in the desktop's tray; hiding works, and a click on the icon brings the
    window back, with the start-up check, the keyboard in it."""
    wait_for("the icon in the desktop's tray", program.tray_icon, timeout=20)
    program.hide()
    check(program.real_window() is None, "the hidden window is still in the window list")
    # A busy desktop may drop a click of its virtual pointer: the user clicks again.
    for attempt in range(3):
        program.press_tray_icon()
        try:
            wait_for("the window coming back", lambda: coming_back(program), timeout=10)
            break
        except Failure:
            if attempt == 2:
                raise
    program.answer_due_warning()
    wait_for("the window back with the keyboard", program.window_focused, timeout=20)


def minimised_then_icon(program):
    """A window minimised by the desktop comes back from a click on the icon: restored and
    focused."""
    REAL.minimize(program.process.pid, MAIN_TITLE)
    wait_for("the window minimised", lambda: (program.real_window() or None)
             and program.real_window().minimized)
    program.press_tray_icon()
    wait_for("the window restored with the keyboard", program.window_focused, timeout=20)


def hide_refused_without_tray(program):
    """No tray holds the icon: the hide button says so, and the window stays."""
    check(program.tray_icon() is None, "an icon on a desktop without a tray")
    program.hide_refused()


def placed(window):
    """A window the desktop lists may not have its first frame yet: GNOME then gives it no
    place and no size."""
    return window.frame[2] > 0 and window.frame[3] > 0


def box_centred_over_window(program, button=VALIDATE_BUTTON, shot=None):
    """A message box opened while the window is up (by default the due-date check that the
    validation button runs again) lies over the window, centred on it. With `shot`, the
    desktop with the box up goes into the test's pictures under that name."""
    main = program.real_window()
    program_boxes = []

    def box_window():
        found = [w for w in REAL.windows() if w.pid == program.process.pid
                 and w.title != MAIN_TITLE and not w.minimized and placed(w)]
        program_boxes[:] = found
        return found[-1] if found else None
    from veltrac_e2e import press_into_box
    press_into_box(program.control(button))
    alert, _ = program.wait_alert()
    box = wait_for("the message box in the desktop's window list", box_window)
    check_centred_on(program, box, main, "box", shot)
    program.answer_alert(alert)


def print_dialog_centred_over_window(program, shot=None):
    """With a printer installed (run_e2e.sh --printer), the print dialog that a print choice of
    the options page opens lies over the window, centred on it, as the message boxes do;
    cancelled, it goes and nothing is printed. With `shot`, the desktop with the dialog up goes
    into the test's pictures under that name. Leaves the options page open."""
    window = program.main_window()
    panel = find(window, name="Fermer la fenetre")
    if panel is not None and is_showing(panel):
        click(panel)  # the due-notes panel lies over the pages
    click(program.control("Options"))
    entry = wait_for("the entry 'Toutes les Notes'", lambda: find(
        window, name="Toutes les Notes", role=pyatspi.ROLE_RADIO_BUTTON, showing=True))
    click(entry)
    dialog = wait_for("the print dialog", lambda: next(
        (d for d in program.top_levels(role=pyatspi.ROLE_DIALOG, name=PRINT_TITLE)
         if is_showing(d)), None), timeout=20)
    printer = wait_for("the printer's name in the dialog",
                       lambda: find(dialog, role=pyatspi.ROLE_COMBO_BOX))
    check_equal(printer.name, os.environ["CUPS_QUEUE"], "printer offered in the dialog")
    frame = wait_for("the print dialog in the desktop's window list", lambda: next(
        (w for w in REAL.windows() if w.pid == program.process.pid
         and w.title == PRINT_TITLE and not w.minimized and placed(w)), None))
    # Read now: just after its start the window's place may not be final yet.
    main = program.real_window()
    check_centred_on(program, frame, main, "print dialog", shot)
    cancel = find(dialog, name="Annuler", role=pyatspi.ROLE_PUSH_BUTTON, showing=True)
    check(cancel is not None, "the print dialog has no button 'Annuler'")
    click(cancel)
    wait_for("the print dialog to close", lambda: not any(
        is_showing(d) for d in program.top_levels(role=pyatspi.ROLE_DIALOG, name=PRINT_TITLE)))
    queued = subprocess.run(["lpstat", "-W", "all", "-o"], capture_output=True, text=True).stdout
    check_equal(queued.strip(), "", "print jobs after the dialog was cancelled")


def splash_answers(program, folder_name="splash"):
    """A start with no note due: the splash shows for its wait, and the desktop never calls
    the program unresponsive meanwhile; then the window comes up. Runs a program of its own
    in a folder of its own, and ends it."""
    from veltrac_e2e import Program, settings_lines
    other = Program(program.install_dir, program.folder.parent / folder_name,
                    program.pid_file.parent)
    other.pid_file = program.pid_file.parent / "splash-program.pid"
    other.write("Veltrac.ini", windows_1252(settings_lines(
        "07/03/2003", {k: "20/04/2003" for k in range(1, 8)}, {})))
    other.write("Notes.not", b"")
    other.start(NOW)
    try:
        seen = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            windows = [w for w in REAL.windows() if w.pid == other.process.pid]
            titles = [w.extra.get("caption", w.title) for w in windows]
            seen += [t for t in titles if t not in seen]
            if any(w.title == MAIN_TITLE and not w.minimized for w in windows):
                break
            time.sleep(0.2)
        print(f"titles seen during the start: {seen}")
        check(any(t != MAIN_TITLE for t in seen), f"no splash among {seen}")
        check(not any(n in t for t in seen for n in NOT_RESPONDING),
              f"the desktop called the program unresponsive: {seen}")
        check(other.real_window() is not None, "the window did not come up after the splash")
        check(not any(n in w.extra.get("caption", w.title) for w in REAL.windows()
                      for n in NOT_RESPONDING), "a window says the program does not respond")
    finally:
        other.stop()


def calendar_below_field(program):
    """The due-date calendar, opened with a real click, is a popup just below its field, and
    Escape closes it without changing the field."""
    from calendar_popup import Calendar, WindowChanges
    from veltrac_e2e import text_of
    panel = find(program.main_window(), name="Fermer la fenetre")
    if panel is not None and is_showing(panel):
        click(panel)  # the due-notes panel lies over the note
    calendar = Calendar(program, "Date d'échéance de la note", WindowChanges())
    calendar.desktop = REAL.name
    field_text = text_of(calendar.field)
    calendar.open()
    calendar.on_screen(f"calendar-session-{REAL.name}")
    key("Escape")
    calendar.wait_closed("on Escape")
    check_equal(text_of(calendar.field), field_text, "the field after Escape")


def panel_killed_while_hidden(program):
    """The panel dies while the window is hidden: the window comes back up (with the start-up
    check). Last of a file: the desktop has no tray afterwards."""
    wait_for("the icon in the desktop's tray", program.tray_icon, timeout=20)
    program.hide()
    REAL.kill_panel()
    program.answer_due_warning()
    program.hide_refused()


def panel_stopped_before_start(program):
    """The panel is stopped before the program starts, the tray's watcher staying and still
    saying a host is there: the window may not hide, with the message that says why. The panel
    starts again: the icon shows in its tray, hiding works and a click on the icon brings the
    window back. Restarts the program."""
    program.stop()
    REAL.stop_panel()
    try:
        program.start_with_a_due_note({2: ["Rendez-vous"]})
        hide_refused_without_tray(program)
    finally:
        # The cases after this one need the panel, whatever came of this one.
        REAL.start_panel(program.pid_file.parent)
    icon_shown_and_clicked_back(program)


def launcher_entry(program):
    """An applications-menu entry named after the program's app id, whose command starts it as
    the tests do; returns its path."""
    env = program.environment(NOW)
    wrapper = program.folder.parent / "launch-veltrac"
    exports = "".join(f"export {name}={shlex.quote(value)}\n" for name, value in env.items()
                      if name not in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"))
    wrapper.write_text(f"#!/bin/sh\n{exports}cd {shlex.quote(str(program.folder))}\n"
                       f"exec {shlex.quote(str(program.executable))} "
                       f">>{shlex.quote(str(program.log_path))}.launched 2>&1\n")
    wrapper.chmod(0o755)
    applications = Path(os.environ["HOME"]) / ".local/share/applications"
    applications.mkdir(parents=True, exist_ok=True)
    entry = applications / "veltrac.desktop"
    entry.write_text("[Desktop Entry]\nType=Application\nName=Veltrac\n"
                     f"Exec={wrapper}\nStartupNotify=true\n")
    return entry


class Cover:
    """A window of another program (GTK) over the program's window, with the keyboard, that
    also serves as a launcher: on a line "launch ENTRY" it starts that entry as a file manager
    or a menu does, through GTK's launch context, which passes the desktop's activation token
    (xdg-activation on Wayland, a startup id on X11) made from the click the user just gave
    it."""

    SCRIPT = """
import sys
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk
window = Gtk.Window(title="Couverture")
window.set_default_size(700, 600)
window.connect("destroy", Gtk.main_quit)
clicked = [0]
def pressed(widget, event):
    clicked[0] = event.time
    print("clicked", flush=True)
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
window.connect("button-press-event", pressed)
window.show_all()
def command(channel, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    word, _, entry = line.strip().partition(" ")
    if word == "launch":
        try:
            context = Gdk.Display.get_default().get_app_launch_context()
            context.set_timestamp(clicked[0])
            Gio.DesktopAppInfo.new_from_filename(entry).launch([], context)
            print("launched", flush=True)
        except Exception as error:
            print(f"failed {error!r}", flush=True)
    return True
GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                  command)
Gtk.main()
"""

    def __init__(self, program):
        env = dict(os.environ)
        env["GDK_BACKEND"] = "x11" if REAL.name == "xfce" else "wayland"
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", self.SCRIPT], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        (program.pid_file.parent / "cover.pid").write_text(str(self.process.pid))
        self.lines = queue.Queue()
        threading.Thread(target=lambda: [self.lines.put(line) for line in self.process.stdout],
                         daemon=True).start()
        self.window = wait_for("the covering window with the keyboard", lambda: next(
            (w for w in REAL.windows() if w.pid == self.process.pid and w.focused), None),
            timeout=20)

    def launch(self, entry):
        """The user clicks into the cover, then starts the entry from it."""
        x, y, width, height = self.window.content
        # A busy desktop may drop a click of its virtual pointer: the user clicks again.
        for attempt in range(4):
            REAL.click_at(x + width // 2, y + height // 2)
            try:
                check_equal(self.answer(timeout=5), "clicked", "the click in the cover")
                break
            except Failure:
                if attempt == 3:
                    raise
        self.process.stdin.write(f"launch {entry}\n")
        self.process.stdin.flush()
        while True:
            line = self.answer()
            check(line in ("clicked", "launched"), f"the cover's launch said {line!r}")
            if line == "launched":
                return

    def answer(self, timeout=20):
        """The cover's next line."""
        try:
            return self.lines.get(timeout=timeout).strip()
        except queue.Empty:
            raise Failure(f"the cover said nothing for {timeout} s") from None

    def close(self):
        self.process.terminate()
        self.process.wait()


def on_top(program):
    """Whether the program's main window is the topmost of the normal windows."""
    stack = [entry for entry in REAL.stack() if entry[0] in (MAIN_TITLE, "Couverture")]
    return bool(stack) and stack[-1] == (MAIN_TITLE, program.process.pid)


def launcher_start_raises(program):
    """Another window covers the program's and has the keyboard; a start from a launcher
    (which passes the desktop's activation token) brings the window to the front with the
    keyboard."""
    entry = launcher_entry(program)
    cover = Cover(program)
    try:
        check(not program.window_focused(), "the window kept the keyboard under the cover")
        cover.launch(entry)
        try:
            wait_for("the window on top with the keyboard",
                     lambda: program.window_focused() and on_top(program), timeout=20)
        except Failure:
            print(f"windows: {REAL.windows()}\nstack, bottom first: {REAL.stack()}")
            raise
    finally:
        cover.close()


def screenshot(program, name):
    """The desktop as it is, into the test's pictures (docs/screenshots/ holds a copy)."""
    program.screenshot(shots_folder(program) / f"{name}.png")


# The cases after which the desktop has no tray any more. A case that takes the panel away
# and brings it back (panel_stopped_before_start) is not one of them: it runs before these.
FINAL_CASES = ("panel_killed_while_hidden", "tray_turned_off_while_hidden")


# ---- running the cases ---------------------------------------------------------------------

def run_cases(cases, pending=(), notes=None):
    """Starts the program with a due note, then runs each (name, function(program)) in turn
    (the pending ones too with VELTRAC_E2E_PENDING=1); reports each, and fails at the end if one failed."""
    notes = notes or {2: ["Rendez-vous"]}
    if os.environ.get("VELTRAC_E2E_PENDING") == "1":
        cases = list(cases) + list(pending)
    else:
        for name, _ in pending:
            print(f"case {name}: not run (VELTRAC_E2E_PENDING=1 runs it)")
    # Those that take the tray away come last.
    cases = sorted(cases, key=lambda case: case[0] in FINAL_CASES)

    def test(program):
        program.start_with_a_due_note(notes)
        failed = []
        for name, case in cases:
            start = time.monotonic()
            try:
                check(program.running(), "the program has ended")
                case(program)
                print(f"case {name}: pass ({time.monotonic() - start:.1f} s)")
            except Exception as error:  # noqa: BLE001 - each case is reported
                print(f"case {name}: FAIL ({time.monotonic() - start:.1f} s): {error}")
                if not isinstance(error, Failure):
                    traceback.print_exc()
                failed.append(name)
                shot = shots_folder(program) / f"{REAL.name}-{name}-failure.png"
                try:
                    program.screenshot(shot)
                    print(f"  screenshot: {shot}")
                except Exception:  # noqa: BLE001
                    pass
                if not program.running():
                    break
                # The next case starts from a window on screen.
                for alert in program.top_levels(role=pyatspi.ROLE_ALERT):
                    if is_showing(alert):
                        program.answer_alert(alert)
                window = program.real_window()
                if window is not None and window.minimized:
                    REAL.restore(program.process.pid, MAIN_TITLE)
                elif window is None and program.tray_icon():
                    program.press_tray_icon()
                    program.answer_due_warning()
        check(not failed, f"cases failed: {', '.join(failed)}")
    return run(test)


__all__ = ["run_cases", "icon_shown_and_clicked_back", "minimised_then_icon",
           "hide_refused_without_tray", "box_centred_over_window", "splash_answers",
           "calendar_below_field", "panel_killed_while_hidden", "panel_stopped_before_start",
           "launcher_start_raises", "print_dialog_centred_over_window",
           "screenshot", "Path", "SPLASH_TEXT"]
