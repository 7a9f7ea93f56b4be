"""Driving the installed program from outside, as its user and a screen reader would.

The program is read and pressed through the accessibility bus (pyatspi) on either desktop that
run_e2e.sh starts. On the X server (Xvfb, trayer) it is clicked and typed at with xdotool, and
its windows and tray icon are found with python-xlib. On the headless Wayland compositor
(sway, run_e2e.sh --wayland) keys go through a virtual keyboard (wtype), screenshots are taken
with grim, windows are read from the compositor's tree and the tray icon from the
StatusNotifierItem watcher of its bar. The functions and Program methods without a desktop in
their name work on both. run_e2e.sh starts and stops the desktop; this module starts and stops
the program itself.
"""

import argparse
import array
import difflib
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import traceback
from pathlib import Path

import dbus
import pyatspi

# Which desktop run_e2e.sh started: "x11" or "wayland" (sway), or one of the desktops people
# log into (run_e2e.sh --desktop): "gnome", "gnome-no-tray", "plasma", "xfce".
DESKTOP = os.environ.get("VELTRAC_E2E_DESKTOP", "x11")
ON_WAYLAND = DESKTOP == "wayland"
# The program runs on Qt's Wayland platform there; on XFCE on the X server.
ON_WAYLAND_DESKTOP = ON_WAYLAND or DESKTOP in ("gnome", "gnome-no-tray", "plasma")
ON_X11 = not ON_WAYLAND_DESKTOP

if ON_X11:
    from Xlib import X, protocol
    from Xlib import display as xdisplay

import real_desktops  # noqa: E402

# The desktop's own window list, input and tray (lib/real_desktops.py), or None on the tests'
# own desktops.
REAL = real_desktops.current()

# Generous: the program is a sanitizer build, and CI machines are busy.
TIMEOUT = 60.0
# run_e2e.sh says where libfaketime is, having checked that it is there.
FAKETIME_LIB = os.environ["VELTRAC_FAKETIME_LIB"]

MAIN_TITLE = "Veltrac v1.1"
APP_NAME = "Veltrac"
SPLASH_TEXT = "Vous n'avez aucune note à échéance"
DUE_MESSAGE = "Vous avez au moins 1 note à écheance"
NO_TRAY_MESSAGE = "ce bureau n'a pas de zone de notification"
# What a screen reader hears of some controls: the hide and validation buttons, a note's text
# area.
HIDE_BUTTON = "Cacher le programme dans la barre des taches"
VALIDATE_BUTTON = "Valider après la selection de l'échéance d'une note"
NOTE_TEXT = "Texte de la note"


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


def wait_within(what, probe, seconds):
    """Waits for probe() as wait_for does, and fails if it took longer than `seconds`, a
    bound the program promises; the time taken is printed."""
    start = time.monotonic()
    value = wait_for(what, probe)
    elapsed = time.monotonic() - start
    print(f"{what}: {elapsed:.2f} s")
    check(elapsed <= seconds, f"{what} took {elapsed:.2f} s, more than {seconds} s")
    return value


# ---- data files --------------------------------------------------------------------------

def windows_1252(lines):
    """The bytes of a text file as the program writes it: Windows-1252, CR LF after each line."""
    return b"".join(line.encode("cp1252") + b"\r\n" for line in lines)


NOTE_COUNT = 7
CLBTNFACE = -2147483633
CLWINDOWTEXT = -2147483640


def settings_lines(datejour, dates, titles, rappel=1, edval=None, couleur_fond=CLBTNFACE,
                   police="MS Sans Serif", couleur_police=CLWINDOWTEXT, taille=8,
                   date_form="dd/MM/yyyy"):
    """The settings file in the order the program writes it into an empty folder; its dates
    in `date_form`, the form it records last (None: a file that records none)."""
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
    if date_form is not None:
        lines += ["[Dates]", f"ShortDateFormat={date_form}"]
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


def place(accessible):
    """Where the bus says a control is: (x, y, width, height)."""
    box = extents(accessible)
    return (box.x, box.y, box.width, box.height)


def centre(rect):
    x, y, width, height = rect
    return (x + width // 2, y + height // 2)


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


# ---- input, on either desktop -------------------------------------------------------------

def top_level_of(accessible):
    """The window a control lies in: its ancestor whose parent is the application."""
    while True:
        parent = accessible.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return accessible
        accessible = parent


def real_screen_rect(accessible):
    """Where a control lies on the screen of a desktop people log into. On Wayland the
    accessibility bus measures from the window's content: the desktop's window list gives where
    the window lies, and the content is the frame less its decorations (even sides, the title
    above)."""
    box = extents(accessible)
    if not ON_WAYLAND_DESKTOP:
        return (box.x, box.y, box.width, box.height)
    window = top_level_of(accessible)
    size = extents(window)
    pid = accessible.get_process_id()
    # A message box just shown may be on the bus a moment before the desktop lists it (Plasma).
    boxes = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
    deadline = time.monotonic() + (3 if window.getRole() in boxes else 0)
    while True:
        windows = [w for w in REAL.windows() if w.pid == pid and not w.minimized]
        found = [w for w in windows if w.title == window.name]
        if found or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if not found:
        # A popup (the calendar) is in no window list: Qt places it from the main window.
        found = [w for w in windows if w.title == MAIN_TITLE]
        main = [t for t in accessible.get_application() if t is not None and t.name == MAIN_TITLE]
        check(main, f"neither {window.name!r} nor the main window is there to place it from")
        size = extents(main[0])
    check(found, f"the window {window.name!r} is not in the desktop's window list")
    x, y, width, height = found[-1].content
    side = max(0, (width - size.width) // 2)
    origin = (x + side, y + height - size.height - side)
    return (origin[0] + box.x, origin[1] + box.y, box.width, box.height)


def click(accessible, button=1):
    """Clicks the middle of a control, as a user would. The Wayland compositor takes no pointer
    from outside: there the control's first action (a button's press) runs, or, for a control
    without one, the control takes the keyboard. The desktops people log into take a real
    pointer."""
    if REAL is not None:
        x, y, width, height = real_screen_rect(accessible)
        check(width > 0 and height > 0, f"{accessible.name!r} has no place on screen")
        REAL.click_at(x + width // 2, y + height // 2, button)
        return
    if ON_WAYLAND:
        check(button == 1, "only the left button can be clicked on Wayland")
        try:
            action = accessible.queryAction()
        except NotImplementedError:
            action = None
        if action is not None and action.nActions > 0:
            action.doAction(0)
        else:
            check(accessible.queryComponent().grabFocus(), f"{accessible.name!r} took no focus")
        return
    box = extents(accessible)
    check(box.width > 0 and box.height > 0, f"{accessible.name!r} has no place on screen")
    click_at(box.x + box.width // 2, box.y + box.height // 2, button)


def click_until(accessible, what, done):
    """Clicks a control and waits until done(). A desktop people log into that animates a
    window coming in takes no click on it until it has come in: there the user clicks again
    while nothing has happened."""
    click(accessible)
    if REAL is not None:
        for _ in range(5):
            try:
                wait_for(what, done, timeout=2)
                return
            except Failure:
                click(accessible)
    wait_for(what, done)


def press_into_box(accessible):
    """Presses a button whose handler opens a message box and waits in it. On X11 it is
    clicked; on Wayland its accessibility action is sent without waiting for the answer, which
    would come only once the box is closed."""
    if not ON_WAYLAND or REAL is not None:
        click(accessible)
        return
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
        dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(str(address))
    try:
        bus.get_object(accessible.app.bus_name, accessible.path, introspect=False).DoAction(
            0, dbus_interface="org.a11y.atspi.Action", ignore_reply=True)
        bus.flush()
    finally:
        bus.close()


def press(accessible):
    """Runs a control's first action (a button's press) through the accessibility bus, as a
    screen reader does: it reaches the program even while a popup holds the mouse."""
    accessible.queryAction().doAction(0)


def key(*names):
    """Presses keys, one after the other, named as xdotool names them ("ctrl+a", "Escape")."""
    if REAL is not None:
        for name in names:
            REAL.key(name)
    elif ON_WAYLAND:
        for name in names:
            wtype(*wtype_key(name))
    else:
        xdotool("key", "--delay", 40, *names)


def type_text(text):
    if ON_WAYLAND:
        wtype("-d", 60, "--", text)
    else:
        map_characters(text)
        xdotool("type", "--delay", 60, text)


# ---- the X server ------------------------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click_at(x, y, button=1):
    xdotool("mousemove", x, y)
    xdotool("click", button)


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


# ---- notification areas on the session bus (StatusNotifierItem) ---------------------------

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"


def bus_tray_host_present():
    return bool(dbus.SessionBus().name_has_owner(WATCHER))


def bus_tray_items():
    """The (bus name, object path) of every icon the tray host on the session bus holds."""
    if not bus_tray_host_present():
        return []
    watcher = dbus.SessionBus().get_object(WATCHER, "/StatusNotifierWatcher")
    names = watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                        dbus_interface=dbus.PROPERTIES_IFACE)
    items = []
    for entry in map(str, names):
        service, slash, path = entry.partition("/")
        items.append((service, "/" + path if slash else "/StatusNotifierItem"))
    return items


def bus_tray_icon(pid):
    """The (bus name, object path) of the icon of process `pid` in the tray host on the
    session bus, or None."""
    daemon = dbus.SessionBus().get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    for service, path in bus_tray_items():
        try:
            owner_pid = daemon.GetConnectionUnixProcessID(
                service, dbus_interface="org.freedesktop.DBus")
        except Exception:  # noqa: BLE001 - the icon's owner left meanwhile
            continue
        if owner_pid == pid:
            return service, path
    return None


def press_bus_tray_icon(item, method="Activate", *args):
    """A press on the icon, as the tray host passes it on: Activate is the left button,
    ContextMenu the right one, SecondaryActivate the middle one; Scroll the wheel. Returns once
    the program has answered."""
    service, path = item
    icon = dbus.SessionBus().get_object(service, path, introspect=False)
    icon.get_dbus_method(method, ITEM_INTERFACE)(*(args or (0, 0)))


# ---- the Wayland compositor ------------------------------------------------------------------

WTYPE_MODIFIERS = {"ctrl": "ctrl", "alt": "alt", "shift": "shift", "super": "logo"}


def wtype(*args):
    subprocess.run(["wtype", *map(str, args)], check=True)


def wtype_key(name):
    """wtype's arguments for one xdotool key name: modifiers held around the key."""
    *modifiers, key_name = name.split("+")
    held = [WTYPE_MODIFIERS[m.lower()] for m in modifiers]
    args = []
    for modifier in held:
        args += ["-M", modifier]
    args += ["-k", key_name]
    for modifier in reversed(held):
        args += ["-m", modifier]
    return args


class Sway:
    """The headless sway that run_e2e.sh --wayland started, driven through its IPC socket."""

    TRAY_BAR = "sway-bar.conf"

    def __init__(self):
        self.config = Path(os.environ["DESKTOP_SWAY_CONFIG"])

    def message(self, *args):
        return subprocess.run(["swaymsg", *map(str, args)], check=True, capture_output=True,
                              text=True).stdout

    def tree(self):
        return json.loads(self.message("-r", "-t", "get_tree"))

    def views(self, node=None):
        """Every window on screen, floating or tiled, as the compositor's tree gives it: name,
        app_id, pid, focused, rect (with borders) and window_rect (the content in it). Hidden
        windows and popups are not there."""
        node = self.tree() if node is None else node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            if child.get("shell"):
                yield child
            yield from self.views(child)

    def view(self, pid, title=None):
        for view in self.views():
            if view.get("pid") == pid and (title is None or view.get("name") == title):
                return view
        return None

    @staticmethod
    def content_rect(view):
        """Where the window's own content lies on the screen: (x, y, width, height)."""
        outer, inner = view["rect"], view["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])

    def close(self, view):
        """Asks a window to close, as its close button would."""
        self.message(f"[con_id={view['id']}]", "kill")

    def screenshot(self, path):
        subprocess.run(["grim", str(path)], check=True)

    # The tray host: the bar, on the session bus as the StatusNotifierWatcher.

    def _set_tray_bar(self, present):
        include = f"include {self.config.parent / self.TRAY_BAR}"
        lines = [line for line in self.config.read_text().splitlines() if line != include]
        if present:
            lines.append(include)
        self.config.write_text("\n".join(lines) + "\n")
        self.message("reload")

    def add_tray_host(self):
        """Starts the bar, and with it the tray host, as a panel that comes late does."""
        self._set_tray_bar(True)
        wait_for("the tray host on the session bus", bus_tray_host_present)

    def remove_tray_host(self):
        """Ends the bar, as a panel that crashes or is turned off."""
        self._set_tray_bar(False)
        wait_for("the tray host to leave the session bus", lambda: not bus_tray_host_present())


class WaylandClient:
    """Just enough of the Wayland wire protocol, spoken over the compositor's socket, to ask
    for an activation token (xdg-activation-v1) as a launcher does before it starts a
    program. Requests and events are little-endian words: the object, then the size and the
    opcode, then the arguments; strings carry their length with the final zero and are padded
    to a word."""

    DISPLAY = 1

    def __init__(self):
        import socket
        path = Path(os.environ["XDG_RUNTIME_DIR"]) / os.environ["WAYLAND_DISPLAY"]
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(TIMEOUT)
        self.socket.connect(str(path))
        self.next_id = 2
        self.buffer = b""

    def close(self):
        self.socket.close()

    @staticmethod
    def _string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def request(self, obj, opcode, payload=b""):
        self.socket.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def event(self):
        """The next event: (object, opcode, arguments as bytes)."""
        while True:
            if len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) >= size:
                    args = self.buffer[8:size]
                    self.buffer = self.buffer[size:]
                    if obj == self.DISPLAY and word & 0xFFFF == 0:  # wl_display.error
                        raise Failure(f"Wayland error: {args[12:].rstrip(bytes(1))!r}")
                    return obj, word & 0xFFFF, args
            chunk = self.socket.recv(4096)
            check(chunk, "the compositor closed the connection")
            self.buffer += chunk

    def globals(self):
        """The compositor's globals: interface name -> (name, version)."""
        registry = self.new_id()
        self.request(self.DISPLAY, 1, struct.pack("<I", registry))  # get_registry
        done = self.new_id()
        self.request(self.DISPLAY, 0, struct.pack("<I", done))  # sync
        found = {}
        while True:
            obj, opcode, args = self.event()
            if obj == done:
                return found
            if obj == registry and opcode == 0:  # global: name, interface, version
                name, length = struct.unpack_from("<II", args)
                interface = args[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", args, 8 + length + (-length % 4))[0]
                found[interface] = (name, version, registry)

    def activation_token(self, app_id="veltrac"):
        name, _, registry = self.globals()["xdg_activation_v1"]
        activation = self.new_id()
        self.request(registry, 0, struct.pack("<I", name) + self._string("xdg_activation_v1")
                     + struct.pack("<II", 1, activation))  # bind
        token = self.new_id()
        self.request(activation, 1, struct.pack("<I", token))  # get_activation_token
        self.request(token, 1, self._string(app_id))  # set_app_id
        self.request(token, 3)  # commit
        while True:
            obj, opcode, args = self.event()
            if obj == token and opcode == 0:  # done: the token
                length = struct.unpack_from("<I", args)[0]
                return args[4:4 + length - 1].decode()


def activation_token():
    """A fresh xdg-activation token from the compositor, as a launcher gets one."""
    client = WaylandClient()
    try:
        return client.activation_token()
    finally:
        client.close()


def image_pixels(path):
    """A screenshot as an RGB image (PIL), for pixel checks."""
    from PIL import Image  # python3-pil
    with Image.open(path) as image:
        return image.convert("RGB")


class StartupMessages:
    """The startup notification messages (launch feedback) broadcast on the X server's root
    window from now on: each a series of 20-byte client messages, the first of type
    _NET_STARTUP_INFO_BEGIN, ending with a zero byte."""

    def __init__(self):
        self.display = xdisplay.Display()
        root = self.display.screen().root
        root.change_attributes(event_mask=X.PropertyChangeMask)
        self.begin = self.display.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.display.intern_atom("_NET_STARTUP_INFO")
        self.display.sync()
        self.partial = {}
        self.messages = []

    def received(self):
        """The complete messages so far."""
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type != X.ClientMessage or event.client_type not in (self.begin, self.more):
                continue
            window = event.window.id
            data = bytes(event.data[1])
            if event.client_type == self.begin:
                self.partial[window] = b""
            self.partial[window] = self.partial.get(window, b"") + data
            if b"\0" in data:
                message = self.partial.pop(window)
                self.messages.append(message[:message.index(b"\0")].decode())
        return list(self.messages)

    def close(self):
        self.display.close()


class WindowsMapped:
    """What the X server's root window tells of its children, the top-level windows, from now
    on: the ids of those put on screen, and of those destroyed."""

    def __init__(self):
        self.display = xdisplay.Display()
        self.display.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.mapped = []
        self.destroyed = set()

    def all_destroyed(self, windows):
        """Whether all these windows have been destroyed. The server destroys a client's
        windows once it has carried out all its requests: then `mapped` holds every window that
        client put on screen."""
        self.display.sync()
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.MapNotify:
                self.mapped.append(event.window.id)
            elif event.type == X.DestroyNotify:
                self.destroyed.add(event.window.id)
        return all(w.id in self.destroyed for w in windows)

    def close(self):
        self.display.close()


# ---- the program -------------------------------------------------------------------------

class ReadOnlyFolder:
    """Makes a folder read-only for the program. Root writes through permission bits, so as
    root the folder is bound read-only onto itself; elsewhere its bits are taken away."""

    def __init__(self, folder):
        self.folder = folder
        self.mounted = False

    def __enter__(self):
        if os.geteuid() == 0:
            done = subprocess.run(["mount", "--bind", str(self.folder), str(self.folder)],
                                  stderr=subprocess.DEVNULL).returncode == 0
            self.mounted = done
            done = done and subprocess.run(
                ["mount", "-o", "remount,bind,ro", str(self.folder)],
                stderr=subprocess.DEVNULL).returncode == 0
            if not done:
                self.__exit__()
                print("SKIP: running as root, and a read-only bind mount was refused here")
                sys.exit(77)
        else:
            self.folder.chmod(0o555)
        return self

    def __exit__(self, *exc):
        if self.mounted:
            subprocess.run(["umount", "-l", str(self.folder)], check=False)
            self.mounted = False
        self.folder.chmod(0o755)


class Program:
    """The installed program, copied with its files into a folder of its own (it keeps its
    data beside the executable), started at a fixed date and time."""

    def __init__(self, install_dir, folder, pid_dir):
        self.install_dir = Path(install_dir)
        self.folder = Path(folder)
        self.pid_file = Path(pid_dir) / "program.pid"
        self.process = None
        # Where the test may keep pictures for people to look at (run_e2e.sh's ARTIFACT_DIR).
        self.artifacts = None
        self.log_path = self.folder.parent / f"{self.folder.name}.log"
        self.folder.mkdir(parents=True, exist_ok=True)
        for item in self.install_dir.iterdir():
            if item.is_file():
                shutil.copy2(item, self.folder / item.name)
        # The desktop: the X server (X11 only, where the X-only helpers below reach it) or
        # the Wayland compositor.
        self.x = XServer() if ON_X11 else None
        self.desktop = REAL
        self.sway = Sway() if ON_WAYLAND else None
        self.trayer = None  # trayer when the test started it (start_tray_host)

    @property
    def executable(self):
        return self.folder / "Veltrac"

    def write(self, name, data):
        (self.folder / name).write_bytes(data)

    @property
    def data_home(self):
        """The desktop's data folder the program is given (where a recovery copy goes)."""
        return self.folder.parent / "data-home"

    def environment(self, now, extra_env=None):
        """The environment the program is started with: the desktop's, the clock at `now`,
        these variables added (one given as None is taken out)."""
        env = dict(os.environ)
        # Qt picks its platform from the session, as in a user's: the X server here, or the
        # Wayland compositor (XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY, no DISPLAY).
        env.pop("QT_QPA_PLATFORM", None)
        if ON_WAYLAND_DESKTOP:
            env.pop("DISPLAY", None)
        else:
            env.pop("WAYLAND_DISPLAY", None)
            env["XDG_SESSION_TYPE"] = "x11"
        env.update({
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
        # A launcher's tokens only where a test gives them.
        env.pop("XDG_ACTIVATION_TOKEN", None)
        env.pop("DESKTOP_STARTUP_ID", None)
        env.update(extra_env or {})
        return {name: value for name, value in env.items() if value is not None}

    def _launch(self, now, log_path, extra_env=None):
        env = self.environment(now, extra_env)
        log = open(log_path, "ab")
        process = subprocess.Popen([str(self.executable)], cwd=self.folder, env=env,
                                   stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL)
        log.close()
        return process

    def start(self, now, extra_env=None):
        """Starts the program with the clock set to `now` ("YYYY-MM-DD hh:mm:ss"), running,
        with these variables added to its environment."""
        self.process = self._launch(now, self.log_path, extra_env)
        self.pid_file.write_text(str(self.process.pid))

    def start_another(self, now, extra_env=None):
        """Starts a second process of the program on the same folder, with these variables
        added to its environment; returns it."""
        process = self._launch(now, self.log_path.with_suffix(".second.log"), extra_env)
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

    def real_window(self, title=MAIN_TITLE):
        """The program's window with that title in the window list of a desktop people log
        into, or None."""
        found = [w for w in REAL.windows() if w.pid == self.process.pid and w.title == title]
        return found[-1] if found else None

    def tray_icon(self):
        """The program's icon in the notification area, or None: on X11 and on the desktops
        people log into its place on the screen (x, y, width, height), on sway its (bus name,
        object path) in the tray host."""
        if REAL is not None:
            return REAL.tray_icon_place(self.process.pid)
        if ON_WAYLAND:
            return bus_tray_icon(self.process.pid)
        return self.x.tray_icon(self.process.pid)

    def start_tray_host(self):
        """Starts the desktop's notification area, as a panel that comes after the program
        (run_e2e.sh --no-tray): trayer on X11, the bar on Wayland."""
        if ON_WAYLAND:
            self.sway.add_tray_host()
        else:
            self.trayer = Trayer(self.x, self.pid_file.parent)

    def end_tray_host(self):
        """Ends it, as a panel that crashes: trayer is killed, the bar taken away."""
        if ON_WAYLAND:
            self.sway.remove_tray_host()
        else:
            self.trayer.kill()
            self.trayer = None

    def press_tray_icon(self):
        """A left press on the program's icon, once it is in the notification area (or the
        gesture a desktop's tray asks for instead, where it has its own)."""
        icon = wait_for("the icon in the notification area", self.tray_icon)
        if REAL is not None and hasattr(REAL, "press_tray_icon"):
            REAL.press_tray_icon(self.process.pid)
        elif REAL is not None:
            x, y, width, height = icon
            REAL.click_at(x + width // 2, y + height // 2)
        elif ON_WAYLAND:
            press_bus_tray_icon(icon)
        else:
            x, y, width, height = icon
            click_at(x + width // 2, y + height // 2)

    def window_rect(self, title=MAIN_TITLE):
        """Where the content of the program's window with that title lies on the screen,
        (x, y, width, height), or None while it is not on screen."""
        if REAL is not None:
            window = self.real_window(title)
            if window is None or window.minimized:
                return None
            accessible = next(iter(self.top_levels(name=title)), None)
            if accessible is None:
                return window.content
            x, y, width, height = real_screen_rect(accessible)
            return (x, y, width, height)
        if ON_WAYLAND:
            view = self.sway.view(self.process.pid, title)
            return Sway.content_rect(view) if view else None
        window = self.x.top_level(title)
        if not self.x.is_mapped(window):
            return None
        geometry = window.get_geometry()
        place = window.translate_coords(self.x.root, 0, 0)
        return (-place.x, -place.y, geometry.width, geometry.height)

    def window_focused(self, title=MAIN_TITLE):
        """Whether the program's window with that title has the keyboard."""
        if REAL is not None:
            window = self.real_window(title)
            return bool(window and window.focused and not window.minimized)
        if ON_WAYLAND:
            view = self.sway.view(self.process.pid, title)
            return bool(view and view.get("focused"))
        window = self.x.top_level(title)
        focus = self.x.display.get_input_focus().focus
        return window is not None and not isinstance(focus, int) and focus.id == window.id

    def screen_rect(self, accessible, title=MAIN_TITLE):
        """Where a control of the window with that title lies on the screen. The Wayland
        accessibility bus gives places in the window: the window's place is added there."""
        if REAL is not None:
            return real_screen_rect(accessible)
        box = extents(accessible)
        if not ON_WAYLAND:
            return (box.x, box.y, box.width, box.height)
        window = wait_for(f"the window {title!r} on screen", lambda: self.window_rect(title))
        return (window[0] + box.x, window[1] + box.y, box.width, box.height)

    def screenshot(self, path):
        """The whole screen into a PNG file."""
        if REAL is not None:
            REAL.screenshot(path)
        elif ON_WAYLAND:
            self.sway.screenshot(path)
        else:
            self.x.screenshot(path)

    def splash_mapped(self):
        return any(self.x.is_mapped(w) for w in
                   self.x.program_windows(self.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH"))

    def splash_rect(self):
        """Where the splash window lies on the screen (x, y, width, height), or None while
        it is not on screen."""
        for window in self.x.program_windows(self.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH"):
            if self.x.is_mapped(window):
                geometry = window.get_geometry()
                place = window.translate_coords(self.x.root, 0, 0)
                return (-place.x, -place.y, geometry.width, geometry.height)
        return None

    def splash_colours(self):
        """The colours the splash window shows while it is on screen, or None."""
        for window in self.x.program_windows(self.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH"):
            if self.x.is_mapped(window):
                return self.x.colours(window)
        return None

    def main_window_mapped(self):
        """Whether the main window is on screen (a minimised window is not)."""
        if REAL is not None:
            window = self.real_window()
            return window is not None and not window.minimized
        if ON_WAYLAND:
            return self.sway.view(self.process.pid, MAIN_TITLE) is not None
        return self.x.is_mapped(self.x.top_level(MAIN_TITLE))

    def control(self, name, role=None):
        """A control of the main window, by its accessible name."""
        window = wait_for(f"the window {MAIN_TITLE!r} on the accessibility bus",
                          self.main_window)
        # The pages' alike controls share their names: the open page's is the one meant.
        found = find(window, name=name, role=role, showing=True) or find(window, name=name,
                                                                          role=role)
        check(found is not None, f"no control {name!r} in the main window")
        return found

    def start_with_a_due_note(self, notes, now=NOW):
        """Starts on a folder where one note (the second) is due, with these notes' lines,
        and answers the start-up check's warning: the window is up."""
        self.write("Veltrac.ini", one_due_settings())
        self.write("Notes.not", windows_1252(notes_lines(notes)))
        self.start(now)
        self.answer_due_warning()

    def open_page(self, caption):
        """Opens a page by clicking its tab, as a user would (a page's controls are made when
        it is first shown)."""
        window = wait_for(f"the window {MAIN_TITLE!r} on the accessibility bus", self.main_window)
        click(wait_for(f"the tab {caption!r}",
                       lambda: find(window, name=caption, role=pyatspi.ROLE_PAGE_TAB,
                                    showing=True)))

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

    def hide_refused(self):
        """Presses the hide button while no notification area holds the icon: the program
        says why it stays, and the window stays."""
        button = self.control(HIDE_BUTTON)
        if REAL is not None:
            click_until(button, "a message box", lambda: any(
                is_showing(a) for a in self.top_levels(role=pyatspi.ROLE_ALERT)))
        else:
            press_into_box(button)
        alert, texts = self.wait_alert()
        check(any(NO_TRAY_MESSAGE in t for t in texts),
              f"the message box says {texts!r}, not that there is no notification area")
        self.answer_alert(alert)
        check(self.main_window_mapped(), "the window went although it could not come back")

    def hide(self):
        """Presses the hide button and waits for the window to go."""
        click_until(self.control(HIDE_BUTTON), "the main window to be hidden",
                    lambda: not self.main_window_mapped())

    def answer_alert(self, alert, button="OK"):
        """Clicks a button of a message box and waits for the box to go."""
        target = wait_for(f"the button {button!r}", lambda: find(alert, name=button,
                                                                role=pyatspi.ROLE_PUSH_BUTTON))
        click_until(target, "the message box to close", lambda: is_gone(alert))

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

    def open_note(self):
        """Once the start-up check has warned: closes the due-notes panel, which lies over the
        note pages, and gives the first note's text area the keyboard. Returns the area."""
        click(self.control("Fermer la fenetre"))
        wait_for("the due-notes panel to close",
                 lambda: find(self.main_window(), name="NOTES A ECHEANCES", showing=True) is None)
        memo = self.control(NOTE_TEXT)
        click(memo)
        wait_for("the keyboard in note 1", lambda: is_focused(memo))
        return memo

    def close(self):
        """Closes the main window through its close button's request."""
        if ON_WAYLAND:
            view = self.sway.view(self.process.pid, MAIN_TITLE)
            check(view is not None, "the main window is not on screen")
            self.sway.close(view)
            return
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

    def samples(self, since=0):
        """The samples recorded after `since`."""
        data = self.path.read_bytes()[since:] if self.path.exists() else b""
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        if sys.byteorder != "little":
            samples.byteswap()
        return samples

    def peak(self, since=0):
        """The loudest sample recorded after `since`, as a fraction of full scale."""
        return max((abs(s) for s in self.samples(since)), default=0) / 32768

    def sounding(self, since=0):
        return self.peak(since) > 0.05

    def onset(self, since=0):
        """Where the first sound after `since` begins in the recording, or None."""
        loud = 0.05 * 32768
        return next((since + 2 * i for i, s in enumerate(self.samples(since)) if abs(s) > loud),
                    None)

    def covers(self, since, seconds):
        """Whether `seconds` have been recorded after `since`."""
        return self.position() >= since + int(seconds * self.RATE) * 2

    def quiet_for(self, seconds):
        """Whether the last `seconds` recorded are silence."""
        span = int(seconds * self.RATE) * 2
        end = self.position()
        return end >= span and self.peak(end - span) < 0.01

    def stop(self):
        if self.process.poll() is None:
            end_process(self.process)
        self.pid_file.unlink(missing_ok=True)


# ---- services of the test's own on the session bus -----------------------------------

class BusHelper:
    """A helper of lib/ that owns a name on the test's session bus and logs what it gets, one
    JSON object a line; started here, stopped by its process id."""

    def __init__(self, script, name, work, pid_dir):
        work = Path(work)
        self.log_path = work / f"{name}.log"
        ready = work / f"{name}.ready"
        ready.unlink(missing_ok=True)
        self.pid_file = Path(pid_dir) / f"{name}.pid"
        script = Path(__file__).resolve().parent / script
        self.process = subprocess.Popen(["/usr/bin/python3", str(script), str(self.log_path),
                                         str(ready)], stdin=subprocess.DEVNULL)
        self.pid_file.write_text(str(self.process.pid))
        wait_for(f"the {name} helper on the bus",
                 lambda: ready.exists() or check(self.process.poll() is None,
                                                 f"the {name} helper ended"))

    def entries(self):
        if not self.log_path.exists():
            return []
        return [json.loads(line) for line in self.log_path.read_text("utf-8").splitlines()]

    def stop(self, crash=False):
        """Stops the helper; with `crash`, kills it as a crashing panel dies."""
        if self.process.poll() is None:
            if crash:
                self.process.kill()
                self.process.wait()
            else:
                end_process(self.process)
        self.pid_file.unlink(missing_ok=True)


class NotificationService(BusHelper):
    """A notification service of our own on the test's session bus (lib/notification_service.py),
    which logs every call it gets."""

    def __init__(self, work, pid_dir):
        super().__init__("notification_service.py", "notifications", work, pid_dir)

    def calls(self, name=None):
        """The calls logged so far, of one method if given."""
        return [e for e in self.entries() if name is None or e["call"] == name]

    def notifications(self):
        return self.calls("Notify")

    def click(self, notification, action="default"):
        """Clicks a notification as the user would."""
        subprocess.run(["dbus-send", "--session", "--type=method_call",
                        "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                        "org.veltrac.Test.Click", f"uint32:{notification}", f"string:{action}"],
                       check=True)


# ---- notification areas that come and go -------------------------------------------------

class Trayer:
    """trayer, the X11 notification area, started by the test (run_e2e.sh --late-tray) and
    killed as a crashing panel dies."""

    def __init__(self, x, pid_dir):
        self.x = x
        self.pid_file = Path(pid_dir) / "trayer.pid"
        self.process = subprocess.Popen(["trayer", *os.environ["DESKTOP_TRAYER_ARGS"].split()],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        self.pid_file.write_text(str(self.process.pid))
        wait_for("trayer's panel", lambda: x.tray_panel() is not None
                 or check(self.process.poll() is None, "trayer ended at start"))

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.pid_file.unlink(missing_ok=True)
        wait_for("trayer's panel to go", lambda: self.x.tray_panel() is None)


class StatusNotifierHost(BusHelper):
    """A panel's notification area on the session bus (lib/status_notifier_watcher.py): the
    watcher, its own host unless taken away."""

    def __init__(self, work, pid_dir):
        super().__init__("status_notifier_watcher.py", "status-notifier", work, pid_dir)

    def set_host(self, present):
        """Takes the host away, or brings it back; the watcher stays."""
        watcher = dbus.SessionBus().get_object(WATCHER, "/StatusNotifierWatcher")
        watcher.SetHost(present, dbus_interface="org.veltrac.Test")

    @staticmethod
    def properties(item):
        name, path = item
        return dbus.SessionBus().get_object(name, path).GetAll(
            ITEM_INTERFACE, dbus_interface=dbus.PROPERTIES_IFACE)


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
        program.artifacts = Path(args.artifacts) if args.artifacts else None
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
                try:
                    program.screenshot(shot)
                except Exception as shot_error:  # noqa: BLE001 - the report goes on
                    print(f"No screenshot: {shot_error!r}")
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
