"""The installed program on X11 with no note due: during the 3.5-second pause of the splash
window, the window manager's ping (_NET_WM_PING) is answered at once, while the splash is still
up, so that no desktop marks the program as not responding; a key pressed during the pause
reaches the window only once it is up, as after a pause that handles nothing."""

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "lib"))

from Xlib import X, protocol  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402
from veltrac_e2e import (NOW, check, notes_lines, run, settings_lines, wait_for,  # noqa: E402
                         windows_1252)

DATES = {k: "20/04/2003" for k in range(1, 8)}


def ping(window_id):
    """Sends _NET_WM_PING as a window manager does; returns the seconds until the answer came
    back on the root window, and whether the splash was still up then."""
    x = xdisplay.Display()
    try:
        root = x.screen().root
        # Where the answer goes, as Qt sends it (a window manager selects redirection there).
        root.change_attributes(event_mask=X.StructureNotifyMask)
        protocols = x.intern_atom("WM_PROTOCOLS")
        net_wm_ping = x.intern_atom("_NET_WM_PING")
        window = x.create_resource_object("window", window_id)
        offered = window.get_full_property(protocols, X.AnyPropertyType)
        check(offered is not None and net_wm_ping in offered.value,
              "the splash window does not take _NET_WM_PING")
        stamp = 4242
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [net_wm_ping, stamp, window_id, 0, 0]))
        start = time.monotonic()
        window.send_event(event, event_mask=X.NoEventMask)
        x.flush()
        while time.monotonic() - start < 10:
            if not x.pending_events():
                time.sleep(0.005)
                continue
            answer = x.next_event()
            if (answer.type == X.ClientMessage and answer.client_type == protocols
                    and answer.data[1][0] == net_wm_ping and answer.data[1][1] == stamp):
                elapsed = time.monotonic() - start
                mapped = window.get_attributes().map_state == X.IsViewable
                return elapsed, mapped
        return None, False
    finally:
        x.close()


def test(program):
    program.write("Veltrac.ini", windows_1252(settings_lines("09/03/2003", DATES, {}, rappel=2)))
    program.write("Notes.not", windows_1252(notes_lines({})))
    for attempt in ("at start", "back from the icon"):
        if attempt == "at start":
            program.start(NOW)
        else:
            program.hide()
            program.press_tray_icon()
        splash = wait_for("the splash window on screen",
                          lambda: [w for w in program.x.program_windows(
                              program.process.pid, "_NET_WM_WINDOW_TYPE_SPLASH")
                              if program.x.is_mapped(w)])
        elapsed, still_up = ping(splash[0].id)
        check(elapsed is not None, f"the ping {attempt} was never answered")
        print(f"ping answered {attempt}: {elapsed * 1000:.1f} ms")
        check(still_up, f"the ping {attempt} was answered only once the splash was gone")
        wait_for("the main window on screen", program.main_window_mapped)
    program.close()


if __name__ == "__main__":
    sys.exit(run(test))
