"""The desktops people log into, as run_e2e.sh --desktop starts them (lib/desktops.sh): GNOME
Shell, Plasma on Wayland, XFCE on an X server. Each gives the same few things to a test: the
windows the desktop manages (title, process, place, minimised, focused), real pointer and key
events, a screenshot, the place of a process's icon in the desktop's tray, and the desktop's
own ways to minimise a window and to kill its panel.

GNOME is driven through its shell's Eval (opened by the test extension that desktops.sh
installs): virtual input devices, the window actors, the AppIndicator extension's icons. Plasma
through KWin: the fake-input protocol (tools/kwin_fake_input), scripts that list its windows into
its log, and its screenshot interface. XFCE through the X server: xdotool, the window manager's
client list, and the panel's tray found on the screen."""

import json
import os
import re
import signal
import subprocess
import time
from pathlib import Path

import dbus

DESKTOP_DIR = Path(os.environ.get("DESKTOP_DIR", "/nonexistent"))
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
WATCHER = "org.kde.StatusNotifierWatcher"


class DesktopError(Exception):
    pass


class Window:
    """One window as the desktop manages it. frame: the window with its decorations; content:
    the program's own surface within it (where the accessibility bus's places start)."""

    def __init__(self, title, pid, frame, content, minimized, focused, **extra):
        self.title, self.pid = title, pid
        self.frame, self.content = tuple(frame), tuple(content)
        self.minimized, self.focused = minimized, focused
        self.extra = extra

    def __repr__(self):
        return (f"Window({self.title!r}, pid {self.pid}, frame {self.frame}, content "
                f"{self.content}, minimized {self.minimized}, focused {self.focused}, "
                f"{self.extra})")


def wait(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


# ---- the tray icon on the screen -----------------------------------------------------------

def item_of_process(pid):
    """The (bus name, path) of the StatusNotifierItem of process `pid` that the watcher lists,
    or None."""
    bus = dbus.SessionBus()
    if not bus.name_has_owner(WATCHER):
        return None
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    for entry in map(str, watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                      dbus_interface=dbus.PROPERTIES_IFACE)):
        # "NAME/PATH", or "NAME@PATH" as GNOME's AppIndicator extension lists them.
        service, slash, path = entry.partition("@" if "@" in entry else "/")
        path = path.lstrip("/")
        try:
            owner = daemon.GetConnectionUnixProcessID(service,
                                                      dbus_interface="org.freedesktop.DBus")
        except dbus.DBusException:
            continue
        if owner == pid:
            return service, "/" + path if slash else "/StatusNotifierItem"
    return None


def icon_pictures(item):
    """The item's pictures as PIL images (RGBA), largest first."""
    from PIL import Image
    name, path = item
    pixmaps = dbus.SessionBus().get_object(name, path).Get(
        ITEM_INTERFACE, "IconPixmap", dbus_interface=dbus.PROPERTIES_IFACE)
    pictures = []
    for width, height, data in pixmaps:
        # Network byte order ARGB.
        pictures.append(Image.frombytes("RGBA", (int(width), int(height)), bytes(data), "raw",
                                        "ARGB"))
    return sorted(pictures, key=lambda p: -p.width)


# Where the pointer rests while the tray is looked at: a tray draws the icon under the pointer
# highlighted, with its tooltip.
POINTER_REST = (640, 40)


def find_picture(screen, pictures, area, sizes=(22, 24, 20, 16)):
    """Where one of the pictures, drawn at one of the sizes, shows on the screenshot within
    area (x, y, width, height): the best match of its opaque pixels at the first size that
    comes close, as (x, y, w, h), or None. Trays draw the 22-pixel picture as it is; a task
    list shows the 16-pixel one, which is tried last."""
    from PIL import Image
    x0, y0, aw, ah = area
    region = screen.convert("RGB").crop((x0, y0, x0 + aw, y0 + ah))
    for size in sizes:
        best = None
        source = min(pictures, key=lambda p: abs(p.width - size))
        picture = source if source.width == size else source.resize((size, size),
                                                                     Image.BILINEAR)
        opaque = [(i, j, picture.getpixel((i, j))[:3]) for j in range(size) for i in range(size)
                  if picture.getpixel((i, j))[3] == 255]
        if len(opaque) < size:
            continue
        sample = opaque[::max(1, len(opaque) // 60)]
        pixels = region.load()
        for y in range(ah - size + 1):
            for x in range(aw - size + 1):
                error = 0
                for i, j, (r, g, b) in sample:
                    pr, pg, pb = pixels[x + i, y + j]
                    error += abs(pr - r) + abs(pg - g) + abs(pb - b)
                    if best is not None and error >= best[0]:
                        break
                if best is None or error < best[0]:
                    best = (error, (x0 + x, y0 + y, size, size), len(sample))
        if best is not None and best[0] <= best[2] * 30:
            return best[1]
    return None


def _lightened(pairs):
    """How far (c, s) pairs of picture and screen channels are from the screen being the picture
    moved one same part of the way towards white: (part, mean residual)."""
    room = sum((255 - c) ** 2 for c, _ in pairs)
    if not room:
        return 0.0, 255.0
    part = sum((v - c) * (255 - c) for c, v in pairs) / room
    return part, sum(abs(v - (c + part * (255 - c))) for c, v in pairs) / len(pairs)


def find_lit_picture(screen, pictures, area, size=22):
    """Where the picture shows within area drawn lighter, as a tray draws the icon it
    highlights (under the pointer, or the one last clicked): every opaque pixel moved the same
    part of the way towards white. (x, y, size, size) or None."""
    from PIL import Image
    x0, y0, aw, ah = area
    source = min(pictures, key=lambda p: abs(p.width - size))
    picture = source if source.width == size else source.resize((size, size), Image.BILINEAR)
    opaque = [(i, j, picture.getpixel((i, j))[:3]) for j in range(size) for i in range(size)
              if picture.getpixel((i, j))[3] == 255]
    if len(opaque) < size:
        return None
    coarse = opaque[::max(1, len(opaque) // 8)]
    fine = opaque[::max(1, len(opaque) // 60)]
    pixels = screen.convert("RGB").load()

    def fit(x, y, sample):
        return _lightened([(c, v) for i, j, colour in sample
                           for c, v in zip(colour, pixels[x + i, y + j])])
    best = None
    for y in range(y0, y0 + ah - size + 1):
        for x in range(x0, x0 + aw - size + 1):
            part, residual = fit(x, y, coarse)
            if not 0 <= part <= 0.6 or residual > 25:
                continue
            part, residual = fit(x, y, fine)
            if 0 <= part <= 0.6 and residual < 18 and (best is None or residual < best[0]):
                best = (residual, (x, y, size, size))
    return best[1] if best else None


class TrayFinder:
    """Finds a process's tray icon on the screen by its pictures, as drawn or highlighted."""

    def __init__(self, desktop):
        self.desktop = desktop

    def place(self, pid, areas):
        from PIL import Image
        item = item_of_process(pid)
        if item is None or not areas:
            return None
        self.desktop.move_to(*POINTER_REST)
        time.sleep(0.4)
        shot = DESKTOP_DIR / "tmp" / "tray.png"
        self.desktop.screenshot(shot)
        pictures = icon_pictures(item)
        with Image.open(shot) as screen:
            screen.load()
        for find in (find_picture, find_lit_picture):
            for area in areas:
                place = find(screen, pictures, area)
                if place is not None:
                    return place
        return None


# ---- GNOME Shell ---------------------------------------------------------------------------

class Gnome:
    name = "gnome"

    # Keys as xdotool names them, as Clutter key values.
    KEYVALS = {"Escape": 0xff1b, "Return": 0xff0d, "Shift_L": 0xffe1, "Tab": 0xff09,
               "space": 0x20}

    def __init__(self):
        self.shell = dbus.SessionBus().get_object("org.gnome.Shell", "/org/gnome/Shell")
        # Out of the overview, where a session starts, and the virtual devices a seat has.
        self.eval("imports.ui.main.overview.hide(); "
                  "const seat = imports.gi.Clutter.get_default_backend().get_default_seat(); "
                  "global._veltracPointer = global._veltracPointer || seat.create_virtual_device("
                  "imports.gi.Clutter.InputDeviceType.POINTER_DEVICE); "
                  "global._veltracKeyboard = global._veltracKeyboard || "
                  "seat.create_virtual_device(imports.gi.Clutter.InputDeviceType.KEYBOARD_DEVICE);"
                  " true")
        wait("the overview to close", lambda: self.eval("imports.ui.main.overview.visible")
             == "false")
        # A new device's first events can come before the seat has taken it in: a move away
        # from the corners (the top-left one opens the overview) settles it.
        self.move_to(640, 700)
        time.sleep(0.5)

    def eval(self, code):
        ok, result = self.shell.Eval(code, dbus_interface="org.gnome.Shell")
        if not ok:
            raise DesktopError(f"the shell's Eval failed: {result}")
        return str(result)

    def eval_json(self, code):
        return json.loads(json.loads(self.eval(f"JSON.stringify({code})")))

    def windows(self):
        found = self.eval_json(
            "global.get_window_actors().map(a => { const w = a.meta_window;"
            " const f = w.get_frame_rect(), b = w.get_buffer_rect();"
            " return {title: w.get_title(), pid: w.get_pid(), frame: [f.x, f.y, f.width, f.height],"
            " buffer: [b.x, b.y, b.width, b.height], minimized: w.minimized,"
            " focused: w.has_focus(), type: w.get_window_type(), decorated: w.decorated,"
            " demands_attention: w.demands_attention, above: w.is_above()}; })")
        windows = []
        for w in found:
            # Qt draws its own decorations on GNOME: the surface is the frame; its content is
            # what the accessibility bus measures, placed by the test once it knows the size.
            windows.append(Window(w["title"], w["pid"], w["frame"], w["frame"], w["minimized"],
                                  w["focused"], type=w["type"], buffer=w["buffer"],
                                  demands_attention=w["demands_attention"]))
        return windows

    def stack(self):
        """The titles and processes of the windows, bottom first."""
        return [(w["title"], w["pid"]) for w in self.eval_json(
            "global.display.sort_windows_by_stacking(global.display.list_all_windows())"
            ".map(w => ({title: w.get_title(), pid: w.get_pid()}))")]

    def _time(self):
        return "imports.gi.GLib.get_monotonic_time()"

    def move_to(self, x, y):
        self.eval(f"global._veltracPointer.notify_absolute_motion({self._time()}, {x}, {y})")

    def pointer_at(self, x, y):
        return self.eval_json("global.get_pointer().slice(0, 2)") == [x, y]

    def _pointer_to(self, x, y):
        # The seat takes the device's events in its own time: a press waits until the
        # pointer is there.
        for _ in range(20):
            self.move_to(x, y)
            try:
                wait(f"the pointer at {x},{y}", lambda: self.pointer_at(x, y), 0.5)
                return
            except DesktopError:
                continue

    def click_at(self, x, y, button=1):
        self._pointer_to(x, y)
        for state in (1, 0):
            self.eval(f"global._veltracPointer.notify_button({self._time()}, {button}, {state})")
            time.sleep(0.03)

    def key(self, name):
        keyval = self.KEYVALS[name]
        for state in (1, 0):
            self.eval(f"global._veltracKeyboard.notify_keyval({self._time()}, {keyval}, {state})")
            time.sleep(0.02)

    def screenshot(self, path):
        screenshot = dbus.SessionBus().get_object("org.gnome.Shell.Screenshot",
                                                  "/org/gnome/Shell/Screenshot")
        ok, _ = screenshot.Screenshot(False, False, str(path),
                                      dbus_interface="org.gnome.Shell.Screenshot")
        if not ok:
            raise DesktopError("the shell took no screenshot")

    def tray_icons(self):
        """The AppIndicator extension's icons in the top bar: their bus names and places, and
        whether the extension has seen the item answer an activation."""
        return self.eval_json(
            "Object.values(imports.ui.main.panel.statusArea).filter(a => a && a._indicator)"
            ".map(a => { const [x, y] = a.get_transformed_position();"
            " const [w, h] = a.get_transformed_size();"
            " return {bus: a._indicator.busName, id: a._indicator.id, visible: a.visible,"
            " activated: a._indicator.supportsActivation === true,"
            " place: [Math.round(x), Math.round(y), Math.round(w), Math.round(h)]}; })")

    def _tray_icon(self, pid):
        item = item_of_process(pid)
        if item is None:
            return None
        for icon in self.tray_icons():
            if icon.get("bus") == item[0] and icon["visible"] and icon["place"][2] > 0:
                return icon
        return None

    def tray_icon_place(self, pid):
        icon = self._tray_icon(pid)
        return tuple(icon["place"]) if icon else None

    def press_tray_icon(self, pid):
        """What a user does on the top bar to have the AppIndicator extension activate an
        icon: a double click, by the extension's design (one click opens the icon's menu,
        which is empty here, and sends nothing to the program). Until the extension has seen
        the item answer an activation, it counts the press and the release of one click as
        two, so that first time one click is that double click."""
        icon = self._tray_icon(pid)
        if icon is None:
            raise DesktopError("the program's icon is not in the top bar")
        x, y, width, height = icon["place"]
        x, y = x + width // 2, y + height // 2
        if not icon["activated"]:
            self.click_at(x, y)
            return
        self._pointer_to(x, y)
        # Both clicks in one call, with their own times (the second press 100 ms after the
        # first), so that they stay within the double-click time however busy the shell is.
        self.eval("const t = imports.gi.GLib.get_monotonic_time();"
                  " [[0, 1], [30, 0], [100, 1], [130, 0]].forEach(([ms, state]) =>"
                  " global._veltracPointer.notify_button(t + ms * 1000, 1, state)); true")

    def minimize(self, pid, title):
        self.eval("global.get_window_actors().map(a => a.meta_window).filter(w =>"
                  f" w.get_pid() === {pid} && w.get_title() === {json.dumps(title)})"
                  ".forEach(w => w.minimize())")

    def restore(self, pid, title):
        """Brings a window back from minimised and activates it, as its task button does."""
        self.eval("global.get_window_actors().map(a => a.meta_window).filter(w =>"
                  f" w.get_pid() === {pid} && w.get_title() === {json.dumps(title)})"
                  ".forEach(w => { w.unminimize(); w.activate(global.get_current_time()); })")

    def launch(self, desktop_id):
        """Starts an application as the shell's own launcher does (the dash, the app grid),
        with the activation token it gives."""
        self.eval("imports.gi.Shell.AppSystem.get_default()"
                  f".lookup_app({json.dumps(desktop_id)}).launch(0, -1, 0)")

    def disable_tray(self):
        """Turns the AppIndicator extension off, as the user does in the Extensions app."""
        self.eval("imports.ui.main.extensionManager.disableExtension("
                  "'ubuntu-appindicators@ubuntu.com')")


# ---- Plasma on Wayland -------------------------------------------------------------------

class Plasma:
    name = "plasma"

    # Keys as xdotool names them, as evdev codes.
    KEYCODES = {"Escape": 1, "Return": 28, "Shift_L": 42, "Tab": 15, "space": 57}
    BUTTONS = {1: 272, 2: 274, 3: 273}

    def __init__(self):
        self.kwin_log = DESKTOP_DIR / "kwin.log"
        self.fake_input = os.environ["VELTRAC_E2E_FAKE_INPUT"]
        self.scripts = DESKTOP_DIR / "tmp"
        self.count = 0
        self.tray = TrayFinder(self)

    def run_script(self, body):
        """Runs a KWin script and returns what it printed after its marker (one JSON value)."""
        self.count += 1
        marker = f"VELTRAC-{os.getpid()}-{self.count}"
        script = self.scripts / f"veltrac-{self.count}.js"
        script.write_text(f"print({json.dumps(marker)} + ' ' + JSON.stringify((function () "
                          f"{{ {body} }})()));\n")
        scripting = dbus.SessionBus().get_object("org.kde.KWin", "/Scripting")
        name = f"veltrac-{os.getpid()}-{self.count}"
        scripting.loadScript(str(script), name, dbus_interface="org.kde.kwin.Scripting",
                             signature="ss")
        try:
            scripting.start(dbus_interface="org.kde.kwin.Scripting")

            def printed():
                for line in self.kwin_log.read_text(errors="replace").splitlines():
                    at = line.find(marker + " ")
                    if at >= 0:
                        return line[at + len(marker) + 1:]
                return None
            return json.loads(wait("the KWin script's answer", printed, 10))
        finally:
            scripting.unloadScript(name, dbus_interface="org.kde.kwin.Scripting")
            script.unlink(missing_ok=True)

    WINDOWS = ("return workspace.clientList().map(function (c) {"
               " var f = c.frameGeometry, b = c.bufferGeometry;"
               " return {title: c.caption, pid: c.pid, frame: [f.x, f.y, f.width, f.height],"
               " buffer: [b.x, b.y, b.width, b.height], minimized: c.minimized,"
               " focused: c.active, normal: c.normalWindow, minimizable: c.minimizable,"
               " maximizable: c.maximizable, demands_attention: c.demandsAttention,"
               " resource: String(c.resourceClass)}; });")

    # What KWin adds to a caption: a number when two windows have the same, and its word for
    # a window that does not answer its ping.
    SUFFIX = re.compile(r"( <\d+>| \(Not Responding\)| \(Ne répond plus\))+$")

    def windows(self):
        windows = []
        for w in self.run_script(self.WINDOWS):
            caption = w.pop("title")
            windows.append(Window(self.SUFFIX.sub("", caption), w.pop("pid"), w.pop("frame"),
                                  w["buffer"], w.pop("minimized"), w.pop("focused"),
                                  caption=caption, **w))
        return windows

    def stack(self):
        found = self.run_script("return workspace.clientList().map(function (c) {"
                                " return {title: c.caption, pid: c.pid, order: c.stackingOrder};"
                                " });")
        return [(self.SUFFIX.sub("", w["title"]), w["pid"])
                for w in sorted(found, key=lambda w: w["order"])]

    def input(self, *steps):
        subprocess.run([self.fake_input, *steps], check=True)

    def click_at(self, x, y, button=1):
        code = self.BUTTONS[button]
        self.input(f"move:{x},{y}", "sleep:50", f"button:{code}:1", "sleep:30",
                   f"button:{code}:0")

    def move_to(self, x, y):
        self.input(f"move:{x},{y}")

    def key(self, name):
        code = self.KEYCODES[name]
        self.input(f"key:{code}:1", "sleep:20", f"key:{code}:0")

    def screenshot(self, path):
        from PIL import Image
        kwin = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
        read_end, write_end = os.pipe()
        try:
            info = kwin.CaptureActiveScreen({"include-cursor": False,
                                             "native-resolution": True},
                                            dbus.types.UnixFd(write_end),
                                            dbus_interface="org.kde.KWin.ScreenShot2")
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            data = pipe.read()
        width, height, stride = int(info["width"]), int(info["height"]), int(info["stride"])
        image = Image.frombuffer("RGBA", (width, height), data, "raw", "BGRA", stride, 1)
        image.convert("RGB").save(path)

    def panel(self):
        return next((w for w in self.windows() if w.title == "Plasma"
                     and w.extra.get("resource") == "org.kde.plasmashell"), None)

    def tray_icon_place(self, pid):
        panel = self.panel()
        return self.tray.place(pid, [panel.frame] if panel else [])

    def minimize(self, pid, title):
        self.run_script("workspace.clientList().forEach(function (c) {"
                        f" if (c.pid === {pid} && c.caption === {json.dumps(title)})"
                        " c.minimized = true; }); return true;")

    def restore(self, pid, title):
        self.run_script("workspace.clientList().forEach(function (c) {"
                        f" if (c.pid === {pid} && c.caption === {json.dumps(title)})"
                        " { c.minimized = false; workspace.activeClient = c; } }); return true;")

    def kill_panel(self):
        os.kill(int(os.environ["DESKTOP_PANEL_PID"]), signal.SIGKILL)

    @staticmethod
    def _host_named(pid):
        return dbus.SessionBus().name_has_owner(f"org.kde.StatusNotifierHost-{pid}")

    def stop_panel(self):
        """Stops plasmashell as a user or a crash at login may: kded5, where the tray's watcher
        lives, stays and still says a host is registered."""
        pid = int(os.environ["DESKTOP_PANEL_PID"])
        os.kill(pid, signal.SIGTERM)
        wait("plasmashell to stop", lambda: not self._host_named(pid) and self.panel() is None)

    def start_panel(self, pid_dir):
        """Starts plasmashell again, as the session does after a crash; its process id goes
        into pid_dir, and becomes the panel's."""
        log = open(DESKTOP_DIR / "plasmashell-again.log", "ab")
        process = subprocess.Popen(["plasmashell", "--no-respawn"], stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
        log.close()
        (Path(pid_dir) / "plasmashell-again.pid").write_text(str(process.pid))
        os.environ["DESKTOP_PANEL_PID"] = str(process.pid)
        wait("plasmashell's tray host", lambda: self._host_named(process.pid)
             and self.panel() is not None, 60)


# ---- XFCE on an X server -------------------------------------------------------------------

class Xfce:
    name = "xfce"

    def __init__(self):
        from Xlib import display as xdisplay
        self.display = xdisplay.Display()
        self.root = self.display.screen().root
        self.tray = TrayFinder(self)

    def atom(self, name):
        return self.display.intern_atom(name)

    def prop(self, window, name):
        from Xlib import X
        value = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return value.value if value is not None else None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                              text=True).stdout

    def _place(self, window):
        geometry = window.get_geometry()
        place = window.translate_coords(self.root, 0, 0)
        return (-place.x, -place.y, geometry.width, geometry.height)

    def clients(self):
        """The X windows the window manager manages (_NET_CLIENT_LIST)."""
        ids = self.prop(self.root, "_NET_CLIENT_LIST")
        return [self.display.create_resource_object("window", i) for i in (ids or [])]

    def windows(self):
        active = self.prop(self.root, "_NET_ACTIVE_WINDOW")
        active = active[0] if active is not None and len(active) else None
        hidden = self.atom("_NET_WM_STATE_HIDDEN")
        attention = self.atom("_NET_WM_STATE_DEMANDS_ATTENTION")
        windows = []
        for window in self.clients():
            try:
                pid = self.prop(window, "_NET_WM_PID")
                state = list(self.prop(window, "_NET_WM_STATE") or [])
                extents = list(self.prop(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0])
                content = self._place(window)
                left, right, top, bottom = extents
                frame = (content[0] - left, content[1] - top, content[2] + left + right,
                         content[3] + top + bottom)
                windows.append(Window(window.get_wm_name(), pid[0] if pid is not None else None,
                                      frame, content, hidden in state, window.id == active,
                                      id=window.id, demands_attention=attention in state,
                                      allowed=self._allowed(window)))
            except Exception:  # noqa: BLE001 - a window may go while we look
                continue
        return windows

    def _allowed(self, window):
        names = {self.atom(n): n for n in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                           "_NET_WM_ACTION_MAXIMIZE_VERT")}
        return [names[a] for a in (self.prop(window, "_NET_WM_ALLOWED_ACTIONS") or [])
                if a in names]

    def stack(self):
        ids = self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or []
        found = []
        for i in ids:
            window = self.display.create_resource_object("window", i)
            pid = self.prop(window, "_NET_WM_PID")
            found.append((window.get_wm_name(), pid[0] if pid is not None else None))
        return found

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", button)

    def move_to(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)

    def key(self, name):
        self.xdotool("key", name)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def panels(self):
        """The places of the panel's windows (the top bar, the launcher dock)."""
        found = []
        for window in self.clients():
            try:
                if window.get_wm_class() == ("xfce4-panel", "Xfce4-panel"):
                    found.append(self._place(window))
            except Exception:  # noqa: BLE001
                continue
        return found

    def tray_icon_place(self, pid):
        return self.tray.place(pid, self.panels())

    def minimize(self, pid, title):
        for window in self.windows():
            if window.pid == pid and window.title == title:
                self.xdotool("windowminimize", "--sync", window.extra["id"])

    def restore(self, pid, title):
        for window in self.windows():
            if window.pid == pid and window.title == title:
                self.xdotool("windowactivate", "--sync", window.extra["id"])

    def kill_panel(self):
        os.kill(int(os.environ["DESKTOP_PANEL_PID"]), signal.SIGKILL)

    def server_time(self):
        """The X server's time now, read off a property change, as a launcher has it from the
        click that started it."""
        from Xlib import X
        window = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                         event_mask=X.PropertyChangeMask)
        atom = self.atom("VELTRAC_E2E_TIME")
        window.change_property(atom, atom, 8, b"t")
        self.display.flush()
        try:
            while True:
                event = self.display.next_event()
                if event.type == X.PropertyNotify and event.window.id == window.id:
                    return event.time
        finally:
            window.destroy()
            self.display.flush()

    def startup_id(self, name):
        """A launch's startup id, as the panel's launcher gives it: with the time of now."""
        return f"xfce4-panel-{os.getpid()}-{name}_TIME{self.server_time()}"


def current():
    """The desktop run_e2e.sh --desktop started, or None."""
    name = os.environ.get("VELTRAC_E2E_DESKTOP", "")
    if name.startswith("gnome"):
        return Gnome()
    if name == "plasma":
        return Plasma()
    if name == "xfce":
        return Xfce()
    return None
