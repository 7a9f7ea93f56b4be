"""A notification area on the session bus (a StatusNotifierWatcher that is its own host, as a
panel's bar is) starting after the program and crashing while the window is hidden: the icon
is registered within 2 seconds of its arrival, with the program's tooltip and pictures and no
menu, and hiding is allowed from then on; only the left press (Activate) brings the window
up; a crash, or the host going while its watcher stays, brings the window back up and the
icon returns with the next host; the same when the host's name goes without a word from its
watcher (Plasma's watcher outlives its panel), and when the host drops the icon (GNOME's tray
drops an item it cannot show), hiding being refused then. With an X11 tray there as well, the bus host is preferred,
and the icon moves to the tray when the bus host goes, the window staying hidden."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

import dbus  # noqa: E402
import pyatspi  # noqa: E402
from veltrac_e2e import (NOW, StatusNotifierHost, bus_tray_icon, check,  # noqa: E402
                         check_equal, is_showing, notes_lines, one_due_settings,
                         press_bus_tray_icon, run, wait_for, wait_within, windows_1252)


def check_item(item):
    properties = StatusNotifierHost.properties(item)
    shown = {"Category": str(properties["Category"]), "Status": str(properties["Status"]),
             "ItemIsMenu": bool(properties["ItemIsMenu"]),
             "tooltip": str(properties["ToolTip"][2])}
    check_equal(shown, {"Category": "ApplicationStatus", "Status": "Active", "ItemIsMenu": False,
                        "tooltip": "Montrer Veltrac v1.1 !"}, "the icon's properties")
    pixmaps = [(int(w), int(h), bytes(data)) for w, h, data in properties["IconPixmap"]]
    check(any(w == h == 22 for w, h, _ in pixmaps), f"no 22-pixel picture: {pixmaps!r:.200}")
    for width, height, data in pixmaps:
        check_equal(len(data), width * height * 4, f"bytes of the {width}-pixel picture")
        # Alpha comes first in each pixel: the picture has opaque pixels and clear corners.
        alphas = data[0::4]
        check(max(alphas) == 255 and alphas[0] == 0,
              f"the {width}-pixel picture is not ARGB with an opaque drawing")


def test_call(host, method, *arguments):
    """Drives the test's own watcher (lib/status_notifier_watcher.py)."""
    watcher = dbus.SessionBus().get_object("org.kde.StatusNotifierWatcher",
                                           "/StatusNotifierWatcher")
    getattr(watcher, method)(*arguments, dbus_interface="org.veltrac.Test")


def nothing_came_up(program):
    """Once the program has answered the accessibility bus, whatever it was asked before has
    begun: the window must still be hidden, with no message box."""
    alerts = [a for a in program.top_levels(role=pyatspi.ROLE_ALERT) if is_showing(a)]
    return not alerts and not program.main_window_mapped()


def registered(program, what):
    """Waits at most 2 seconds for the icon to be registered with the host; then a hide and a
    left press on the icon bring the window back. Returns the icon."""
    item = wait_within(f"the icon registered with the host that {what}",
                       lambda: bus_tray_icon(program.process.pid), 2)
    program.hide()
    press_bus_tray_icon(item)
    program.answer_due_warning()
    return item


def test(program):
    program.write("Veltrac.ini", one_due_settings())
    program.write("Notes.not", windows_1252(notes_lines({2: ["Rendez-vous"]})))
    program.start(NOW)
    program.answer_due_warning()
    work, pid_dir = program.folder.parent, program.pid_file.parent
    pid = program.process.pid

    # No notification area yet: the window may not hide.
    program.hide_refused()

    # The host comes: the icon is registered within 2 seconds, and hiding works.
    host = StatusNotifierHost(work, pid_dir)
    item = wait_within("the icon registered with the host that came late",
                       lambda: bus_tray_icon(pid), 2)
    check_item(item)
    program.hide()

    # Right and middle buttons and the wheel do nothing; the left press brings the window.
    press_bus_tray_icon(item, "ContextMenu", 10, 10)
    press_bus_tray_icon(item, "SecondaryActivate", 10, 10)
    press_bus_tray_icon(item, "Scroll", 1, "vertical")
    check(nothing_came_up(program), "a press other than the left one brought the window up")
    press_bus_tray_icon(item)
    program.answer_due_warning()

    # The host crashes while the window is hidden: the window comes back up.
    program.hide()
    host.stop(crash=True)
    program.answer_due_warning()
    program.hide_refused()

    # The next host gets the icon again.
    host = StatusNotifierHost(work, pid_dir)
    registered(program, "came back")

    # The host goes while its watcher stays (a panel restarting apart from its watcher): the
    # window comes back up, and the icon returns with the host.
    program.hide()
    host.set_host(False)
    program.answer_due_warning()
    wait_for("the icon to leave the watcher", lambda: bus_tray_icon(pid) is None)
    host.set_host(True)
    registered(program, "came back to its watcher")

    # The panel goes, its watcher says nothing and still claims a host: the window comes back.
    program.hide()
    test_call(host, "SetHostQuietly", False)
    program.answer_due_warning()
    program.hide_refused()
    wait_for("the icon to leave the watcher", lambda: bus_tray_icon(pid) is None)
    test_call(host, "SetHostQuietly", True)
    registered(program, "came back without a word from its watcher")

    # The host drops the icon while the window is hidden: the window comes back, and it may
    # not hide while no host shows the icon.
    program.hide()
    test_call(host, "DropItems")
    program.answer_due_warning()
    program.hide_refused()
    refusals = [entry for entry in host.entries() if entry.get("event") == "refused"]
    check(not refusals, f"the host refused the icon: {refusals}")
    # A host that restarts may show it again.
    test_call(host, "SetHostQuietly", False)
    test_call(host, "SetHostQuietly", True)
    registered(program, "restarted after dropping it")

    # An X11 tray as well: the icon stays with the bus host...
    program.start_tray_host()
    check(program.tray_icon() is None, "the icon is in both notification areas")
    program.hide()
    # ...also once the program has taken the tray's arrival in, which came before the click
    # that hid the window.
    check(program.tray_icon() is None, "the icon is in both notification areas")
    # ...and moves to the tray when the bus host goes, the window staying hidden.
    host.stop(crash=True)
    wait_within("the icon in the X11 tray", program.tray_icon, 2)
    check(nothing_came_up(program), "the window came up although the X11 tray holds the icon")
    program.press_tray_icon()
    program.answer_due_warning()


if __name__ == "__main__":
    sys.exit(run(test))
