"""What the stand-ins for desktop services on the test's session bus share: a D-Bus object
that logs what it gets, one JSON object a line, and the running of the service until SIGTERM.

A stand-in's command line is: SCRIPT LOG READY_FILE (READY_FILE is written once the service's
name is owned).
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


class LoggedObject(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.log = log

    def record(self, **entry):
        self.log.write(json.dumps(entry, ensure_ascii=False) + "\n")
        self.log.flush()


def serve(name, make, started=None):
    """Owns `name` on the session bus with the object make(bus, log) until SIGTERM;
    started(object) runs once the name is owned."""
    log_path, ready_path = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    with open(log_path, "a", encoding="utf-8") as log:
        service = make(bus, log)
        owned = dbus.service.BusName(name, bus, do_not_queue=True)
        if started is not None:
            started(service)
        with open(ready_path, "w", encoding="utf-8") as ready:
            ready.write("ready\n")
        loop = GLib.MainLoop()
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
        loop.run()
        del service, owned
