"""Driving the installed program from outside, as its user and a screen reader would.

The program is read and pressed through the accessibility bus (pyatspi), clicked and typed at
through the X server (xdotool), and its windows and tray icon are found with python-xlib. The
desktop (Xvfb, buses, trayer) is started and stopped by run_e2e.sh; this module starts and
stops the program itself.
"""

import argparse
import array
import difflib
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback
from pathlib import Path

import pyatspi
from Xlib import X, protocol
from Xlib import display as xdisplay

# Generous: the program is a sanitizer build, and CI machines are busy.
TIMEOUT = 60.0
# run_e2e.sh says where libfaketime is, having checked that it is there.
FAKETIME_LIB = os.environ["VELTRAC_FAKETIME_LIB"]

MAIN_TITLE = "Veltrac v1.1"
APP_NAME = "Veltrac"
SPLASH_TEXT = "Vous n'avez aucune note à échéance"
DUE_MESSAGE = "Vous avez au moins 1 note à écheance"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def check_lines(actual, expected, what):
    if actual != expected:
        diff = "\n".join(difflib.unified_diff(expected, actual, "expected", "actual",
                                              lineterm=""))
        raise Failure(f"{what} differs from what was expected\n{diff}")


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, and returns that. Objects of the
    accessibility bus may vanish between two calls: errors count as "not yet", except a
    Failure, such as the program having ended."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # noqa: BLE001 - reported if the wait fails
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(0.05)


# ---- data files --------------------------------------------------------------------------

def windows_1252(lines):
    """The bytes of a text file as the program writes it: Windows-1252, CR LF after each line."""
    return b"".join(line.encode("cp1252") + b"\r\n" for line in lines)


NOTE_COUNT = 7
CLBTNFACE = -2147483633
CLWINDOWTEXT = -2147483640


def settings_lines(datejour, dates, titles, rappel=1, edval=None, couleur_fond=CLBTNFACE,
                   police="MS Sans Serif", couleur_police=CLWINDOWTEXT, taille=8):
    """The settings file in the order the program writes it into an empty folder."""
    reminder_leads = {0: "1", 1: "2", 2: "5", 3: "15", 4: "30"}
    if edval is None:
        edval = reminder_leads[rappel]
    lines = ["[Date du jour]", f"Datejour={datejour}",
             "[Valeur Notes]", f"ValeurEcheance={edval}",
             "[OPTIONS NOTES]", f"Couleur du Fond={couleur_fond}",
             f"Police de caractéres={police}",
             f"Couleur de la Police de caractéres={couleur_police}",
             f"Taille de la Police de caractéres={taille}",
             "[Echeance Note]"]
    lines += [f"DatN{k}={dates.get(k, '')}" for k in range(1, NOTE_COUNT + 1)]
    lines.append("[Titre Note]")
    lines += [f"Titre {k}={titles.get(k, '')}" for k in range(1, NOTE_COUNT + 1)]
    lines += ["[CONFIGURATION]", f"Rappel d'écheance={rappel}"]
    return lines


def notes_lines(notes):
    """The notes file: the lines of note 1, then of note 2, and so on, tagged N1! to N7!."""
    return [f"N{k}!{line}" for k in range(1, NOTE_COUNT + 1) for line in notes.get(k, [])]


# A folder where one note (the second) is due at NOW: every start-up check warns.
NOW = "2003-03-10 10:00:00"
TODAY = "10/03/2003"
ONE_DUE_DATES = {**{k: "20/04/2003" for k in range(1, NOTE_COUNT + 1)}, 2: "11/03/2003"}
ONE_DUE_TITLES = {2: "Dentiste"}


def one_due_settings(datejour="07/03/2003"):
    return windows_1252(settings_lines(datejour, ONE_DUE_DATES, ONE_DUE_TITLES))


def check_file(path, expected, what):
    """Compares a file byte for byte, and on a difference shows both as lines."""
    path = Path(path)
    check(path.is_file(), f"{what}: {path} was not written")
    actual = path.read_bytes()
    if actual != expected:
        def lines(data):
            return [repr(line) for line in data.split(b"\n")]
        check_lines(lines(actual), lines(expected), f"{what} {path}")


# ---- the accessibility bus ---------------------------------------------------------------

def descendants(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from descendants(child)


def find(root, name=None, role=None, showing=None):
    """The first object under root (itself included) with that name, role and showing state,
    or None."""
    for accessible in descendants(root):
        if name is not None and accessible.name != name:
            continue
        if role is not None and accessible.getRole() != role:
            continue
        if showing is not None and is_showing(accessible) != showing:
            continue
        return accessible
    return None


def is_showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def is_gone(accessible):
    """Whether a window has closed: hidden, or destroyed and so unknown to the bus."""
    try:
        state = accessible.getState()
        return state.contains(pyatspi.STATE_DEFUNCT) or not state.contains(pyatspi.STATE_SHOWING)
    except Exception:  # noqa: BLE001 - the object is no more
        return True


def is_focused(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def is_checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def describe(accessible, depth=0, limit=6):
    """The showing part of a tree, for failure reports."""
    out = []
    try:
        if depth and not is_showing(accessible):
            return out
        out.append(f"{'  ' * depth}{accessible.getRoleName()} {accessible.name!r}"
                   f" {accessible.description!r}")
        if depth < limit:
            for child in accessible:
                if child is not None:
                    out += describe(child, depth + 1, limit)
    except Exception as error:  # noqa: BLE001 - the tree may change under us
        out.append(f"{'  ' * depth}<{error!r}>")
    return out


# ---- the X server ------------------------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click_at(x, y, button=1):
    xdotool("mousemove", x, y)
    xdotool("click", button)


def click(accessible, button=1):
    """Clicks the middle of a control, as a user would."""
    box = extents(accessible)
    check(box.width > 0 and box.height > 0, f"{accessible.name!r} has no place on screen")
    click_at(box.x + box.width // 2, box.y + box.height // 2, button)


def key(*names):
    xdotool("key", "--delay", 40, *names)


def map_characters(text):
    """Gives every character of `text` that the keyboard map lacks (é, €, Œ...) a spare key
    code of its own, for good. Left to itself, xdotool maps one for each key press and takes
    it back at once; a busy program may read the map after it was taken back and get nothing."""
    x = xdisplay.Display()
    try:
        first = x.display.info.min_keycode
        table = x.get_keyboard_mapping(first, x.display.info.max_keycode - first + 1)
        spare = [first + i for i, syms in enumerate(table) if not any(syms)]
        for char in sorted(set(text)):
            code = ord(char)
            if code < 0x80:
                continue
            keysym = code if code < 0x100 else 0x01000000 | code
            if x.keysym_to_keycode(keysym):
                continue
            check(spare, "no spare key code left for typing")
            x.change_keyboard_mapping(spare.pop(0), [(keysym, keysym)])
        x.sync()
    finally:
        x.close()


def type_text(text):
    map_characters(text)
    xdotool("type", "--delay", 60, text)


def type_into(area, text):
    """Types into an empty text area that has the keyboard, until it holds the text."""
    type_text(text)
    wait_for("the typed text", lambda: text_of(area) == text)


class XServer:
    def __init__(self):
        self.display = xdisplay.Display()
        self.root = self.display.screen().root

    def _windows(self, window):
        try:
            children = window.query_tree().children
        except Exception:  # noqa: BLE001 - a window may be destroyed while we look
            return
        for child in children:
            yield child
            yield from self._windows(child)

    def top_level(self, title):
        """The program's top-level window with that title, or None."""
        for window in self.root.query_tree().children:
            try:
                if window.get_wm_name() == title:
                    return window
            except Exception:  # noqa: BLE001
                continue
        return None

    def program_windows(self, pid, window_type=None):
        """The top-level windows of process `pid`, of one _NET_WM_WINDOW_TYPE if given."""
        type_atom = self.display.intern_atom("_NET_WM_WINDOW_TYPE")
        wanted = self.display.intern_atom(window_type) if window_type else None
        found = []
        for window in self.root.query_tree().children:
            try:
                if self.pid_of(window) != pid:
                    continue
                if wanted is not None:
                    types = window.get_full_property(type_atom, X.AnyPropertyType)
                    if types is None or wanted not in types.value:
                        continue
                found.append(window)
            except Exception:  # noqa: BLE001
                continue
        return found

    def colours(self, window):
        """How many pixels of each colour (r, g, b) the window shows on screen."""
        geometry = window.get_geometry()
        place = window.translate_coords(self.root, 0, 0)
        image = self.root.get_image(-place.x, -place.y, geometry.width, geometry.height,
                                    X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        counts = {}
        # 24-bit screens hold a pixel in 4 bytes, blue first.
        for i in range(0, len(data) - 3, 4):
            rgb = (data[i + 2], data[i + 1], data[i])
            counts[rgb] = counts.get(rgb, 0) + 1
        return counts

    def is_mapped(self, window):
        return window is not None and window.get_attributes().map_state == X.IsViewable

    def tray_panel(self):
        for window in self.root.query_tree().children:
            try:
                if window.get_wm_class() == ("panel", "trayer"):
                    return window
            except Exception:  # noqa: BLE001
                continue
        return None

    def pid_of(self, window):
        pid = window.get_full_property(self.display.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
        return pid.value[0] if pid is not None and len(pid.value) else None

    def tray_icon(self, pid):
        """The place (x, y, width, height) of the icon that process `pid` has in trayer's
        panel, or None."""
        panel = self.tray_panel()
        if panel is None:
            return None
        for window in self._windows(panel):
            try:
                if self.pid_of(window) != pid or not self.is_mapped(window):
                    continue
                geometry = window.get_geometry()
                place = window.translate_coords(self.root, 0, 0)
                return (-place.x, -place.y, geometry.width, geometry.height)
            except Exception:  # noqa: BLE001
                continue
        return None

    def close(self, window):
        """Asks a window to close the way a window manager's close button does: an ICCCM
        WM_DELETE_WINDOW client message."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        offered = window.get_full_property(protocols, X.AnyPropertyType)
        check(offered is not None and delete in offered.value,
              "the window does not take WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()

    def screenshot(self, path):
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", str(path)], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---- the program -------------------------------------------------------------------------

class Program:
    """The installed program, copied with its files into a folder of its own (it keeps its
    data beside the executable), started at a fixed date and time."""

    def __init__(self, install_dir, folder, pid_dir):
        self.install_dir = Path(install_dir)
        self.folder = Path(folder)
        self.pid_file = Path(pid_dir) / "program.pid"
        self.process = None
        self.log_path = self.folder.parent / f"{self.folder.name}.log"
        self.folder.mkdir(parents=True, exist_ok=True)
        for item in self.install_dir.iterdir():
            if item.is_file():
                shutil.copy2(item, self.folder / item.name)
        self.x = XServer()

    @property
    def executable(self):
        return self.folder / "Veltrac"

    def write(self, name, data):
        (self.folder / name).write_bytes(data)

    @property
    def data_home(self):
        """The desktop's data folder the program is given (where a recovery copy goes)."""
        return self.folder.parent / "data-home"

    def _launch(self, now, log_path):
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LANG": "fr_FR.UTF-8",
            "TZ": "Europe/Paris",
            "LD_PRELOAD": FAKETIME_LIB,
            # "@" starts the clock at that moment and lets it run, so Qt's timers work.
            "FAKETIME": f"@{now}",
            # libfaketime comes before the sanitizer runtime; Qt's caches are not leaks.
            "ASAN_OPTIONS": "detect_leaks=0:verify_asan_link_order=0:abort_on_error=1",
            "XDG_DATA_HOME": str(self.data_home),
        })
        env.pop("LC_ALL", None)
        log = open(log_path, "ab")
        process = subprocess.Popen([str(self.executable)], cwd=self.folder, env=env,
                                   stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL)
        log.close()
        return process

    def start(self, now):
        """Starts the program with the clock set to `now` ("YYYY-MM-DD hh:mm:ss"), running."""
        self.process = self._launch(now, self.log_path)
        self.pid_file.write_text(str(self.process.pid))

    def start_another(self, now):
        """Starts a second process of the program on the same folder; returns it."""
        process = self._launch(now, self.log_path.with_suffix(".second.log"))
        (self.pid_file.parent / "second.pid").write_text(str(process.pid))
        return process

    def running(self):
        return self.process is not None and self.process.poll() is None

    def application(self):
        """The program on the accessibility bus."""
        check(self.running(), f"the program has ended (exit code {self.process.returncode})")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_NAME:
                return app
        return None

    def top_levels(self, role=None, name=None):
        app = self.application()
        if app is None:
            return []
        return [w for w in app if w is not None
                and (role is None or w.getRole() == role)
                and (name is None or w.name == name)]

    def main_window(self):
        """The main window on the bus, once it exists there."""
        windows = self.top_levels(name=MAIN_TITLE)
        return windows[0] if windows else None

    def tray_icon(self):
        """The place of the program's icon in the notification area, or None."""
        return self.x.tray_icon(self.process.pid)

    def splash_mapped(self):
        return any(self.x.is_mapped(w) for w in
                   self.x.program_windows(self.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH"))

    def splash_colours(self):
        """The colours the splash window shows while it is on screen, or None."""
        for window in self.x.program_windows(self.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH"):
            if self.x.is_mapped(window):
                return self.x.colours(window)
        return None

    def main_window_mapped(self):
        return self.x.is_mapped(self.x.top_level(MAIN_TITLE))

    def control(self, name, role=None):
        """A control of the main window, by its accessible name."""
        window = wait_for(f"the window {MAIN_TITLE!r} on the accessibility bus",
                          self.main_window)
        found = find(window, name=name, role=role)
        check(found is not None, f"no control {name!r} in the main window")
        return found

    def answer_due_warning(self):
        """Answers the start-up check's warning and waits for the window."""
        alert, texts = self.wait_alert()
        check(DUE_MESSAGE in texts, f"the message box says {texts!r}, not {DUE_MESSAGE!r}")
        self.answer_alert(alert)
        wait_for("the main window on screen", self.main_window_mapped)

    def wait_alert(self, caption=APP_NAME):
        """The message box on screen: its caption is checked, its text returned with it."""
        def showing_alert():
            for alert in self.top_levels(role=pyatspi.ROLE_ALERT):
                if is_showing(alert):
                    return alert
            return None
        alert = wait_for("a message box", showing_alert)
        check_equal(alert.name, caption, "caption of the message box")
        texts = [label.name for label in descendants(alert)
                 if label.getRole() == pyatspi.ROLE_LABEL and label.name]
        return alert, texts

    def answer_alert(self, alert, button="OK"):
        """Clicks a button of a message box and waits for the box to go."""
        click(wait_for(f"the button {button!r}", lambda: find(alert, name=button,
                                                              role=pyatspi.ROLE_PUSH_BUTTON)))
        wait_for("the message box to close", lambda: is_gone(alert))

    def start_with_one_due(self, notes):
        """Starts on the folder of ONE_DUE_DATES holding `notes` ({note: lines}) at NOW, and
        answers the start-up warning."""
        self.write("Veltrac.ini", one_due_settings())
        self.write("Notes.not", windows_1252(notes_lines(notes)))
        self.start(NOW)
        self.answer_due_warning()

    def check_copy_told(self, copy):
        """A start that has a recovery copy to tell of: it says where, in French, before its
        start-up check; then the check warns, and a stop ends the run."""
        alert, texts = self.wait_alert()
        check(any(str(copy) in text and "Veltrac n'a pas pu enregistrer vos notes" in text
                  for text in texts), f"the first message says {texts!r}")
        self.answer_alert(alert)
        alert, texts = self.wait_alert()
        check(DUE_MESSAGE in texts, f"the second message says {texts!r}")
        self.process.send_signal(signal.SIGTERM)
        check_equal(self.wait_exit(), 0, "exit code of the run that told of the copy")

    def open_note(self, number=1):
        """Once the start-up check has warned: closes the due-notes panel, which lies over the
        note pages, and gives note `number`'s text area the keyboard. Returns the area."""
        click(self.control("Fermer la fenetre"))
        wait_for("the due-notes panel to close",
                 lambda: find(self.main_window(), name="NOTES A ECHEANCES", showing=True) is None)
        memo = self.control(f"Memo{number}")
        click(memo)
        wait_for(f"the keyboard in note {number}", lambda: is_focused(memo))
        return memo

    def close(self):
        """Closes the main window through its close button's request."""
        window = self.x.top_level(MAIN_TITLE)
        check(window is not None, "the main window has no X window")
        self.x.close(window)

    def wait_exit(self, timeout=TIMEOUT):
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout:.0f} s") from None
        self.pid_file.unlink(missing_ok=True)
        return code

    def stop(self):
        if self.running():
            end_process(self.process)
        self.pid_file.unlink(missing_ok=True)

    def log(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""


def end_process(process, grace=10):
    """Asks a child process to stop, and kills it if it has not within `grace` seconds."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# ---- sound -----------------------------------------------------------------------------

class Recorder:
    """Records what the desktop's sound server plays (run_e2e.sh --sound), from now on."""

    RATE = 22050

    def __init__(self, path, pid_dir):
        self.path = Path(path)
        self.pid_file = Path(pid_dir) / "recorder.pid"
        self.process = subprocess.Popen(
            ["parecord", "-d", os.environ["SOUND_MONITOR"], "--raw", "--format=s16le",
             "--channels=1", f"--rate={self.RATE}", str(self.path)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid_file.write_text(str(self.process.pid))

    def position(self):
        """Where the recording stands: the bytes recorded so far."""
        return self.path.stat().st_size if self.path.exists() else 0

    def peak(self, since=0):
        """The loudest sample recorded after `since`, as a fraction of full scale."""
        data = self.path.read_bytes()[since:] if self.path.exists() else b""
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        if sys.byteorder != "little":
            samples.byteswap()
        return max((abs(s) for s in samples), default=0) / 32768

    def sounding(self, since=0):
        return self.peak(since) > 0.05

    def quiet_for(self, seconds):
        """Whether the last `seconds` recorded are silence."""
        span = int(seconds * self.RATE) * 2
        end = self.position()
        return end >= span and self.peak(end - span) < 0.01

    def stop(self):
        if self.process.poll() is None:
            end_process(self.process)
        self.pid_file.unlink(missing_ok=True)


# ---- desktop notifications ---------------------------------------------------------------

class NotificationService:
    """A notification service of our own on the test's session bus (lib/notification_service.py),
    which logs every call it gets."""

    def __init__(self, work, pid_dir):
        work = Path(work)
        self.log_path = work / "notifications.log"
        ready = work / "notifications.ready"
        ready.unlink(missing_ok=True)
        self.pid_file = Path(pid_dir) / "notifications.pid"
        script = Path(__file__).resolve().parent / "notification_service.py"
        self.process = subprocess.Popen(["/usr/bin/python3", str(script), str(self.log_path),
                                         str(ready)], stdin=subprocess.DEVNULL)
        self.pid_file.write_text(str(self.process.pid))
        wait_for("the notification service on the bus",
                 lambda: ready.exists() or check(self.process.poll() is None,
                                                 "the notification service ended"))

    def calls(self, name=None):
        """The calls logged so far, of one method if given."""
        if not self.log_path.exists():
            return []
        entries = [json.loads(line) for line in self.log_path.read_text("utf-8").splitlines()]
        return [e for e in entries if name is None or e["call"] == name]

    def notifications(self):
        return self.calls("Notify")

    def click(self, notification, action="default"):
        """Clicks a notification as the user would."""
        subprocess.run(["dbus-send", "--session", "--type=method_call",
                        "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                        "org.veltrac.Test.Click", f"uint32:{notification}", f"string:{action}"],
                       check=True)

    def stop(self):
        if self.process.poll() is None:
            end_process(self.process)
        self.pid_file.unlink(missing_ok=True)


# ---- running a test ----------------------------------------------------------------------

def run(test):
    """Runs test(program), or test(program, recorder) under run_e2e.sh --sound. A pass exits
    0; a failure exits 1 and shows what the program had on screen and printed. (run_e2e.sh
    has already skipped when a piece of the desktop is missing.)"""
    parser = argparse.ArgumentParser()
    parser.add_argument("--install", required=True, help="folder of the installed program")
    parser.add_argument("--work", required=True, help="scratch folder of this test")
    parser.add_argument("--pid-dir", required=True,
                        help="where the ids of the processes started here are kept, for the "
                             "runner to stop them should this script end early")
    parser.add_argument("--artifacts", help="folder for a screenshot when the test fails")
    args = parser.parse_args()
    name = Path(sys.argv[0]).stem

    program = None
    recorder = None
    try:
        program = Program(args.install, Path(args.work) / "Veltrac", args.pid_dir)
        if "SOUND_MONITOR" in os.environ:
            recorder = Recorder(Path(args.work) / "sound.raw", args.pid_dir)
            test(program, recorder)
        else:
            test(program)
    except Exception as error:  # noqa: BLE001 - every failure is reported the same way
        print(f"FAIL: {error}")
        if not isinstance(error, Failure):
            traceback.print_exc()
        if program is not None:
            try:
                app = program.application() if program.running() else None
                if app is not None:
                    print("What the program showed on the accessibility bus:")
                    print("\n".join(describe(app)))
            except Exception:  # noqa: BLE001
                pass
            if args.artifacts:
                shot = Path(args.artifacts) / f"{name}-failure.png"
                program.x.screenshot(shot)
                print(f"Screenshot: {shot}")
            print("Program output:")
            print(program.log())
        return 1
    finally:
        if program is not None:
            program.stop()
        if recorder is not None:
            recorder.stop()
    print(f"PASS: {name}")
    return 0
