"""A stand-in for a panel's notification area on the session bus: a StatusNotifierWatcher
(org.kde.StatusNotifierWatcher) that is its own host, as a panel's bar is. It keeps the items
registered with it, drops an item whose connection goes, and writes every registration and
drop to a log, one JSON object a line. Through its org.veltrac.Test interface the test takes
the host away and brings it back while the watcher stays, as when a desktop's panel restarts
apart from its watcher.

Usage: status_notifier_watcher.py LOG READY_FILE   (READY_FILE is written once the name is owned)
"""

import dbus
import dbus.service
from bus_service import LoggedObject, serve

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
ITEM_PATH = "/StatusNotifierItem"
TEST_INTERFACE = "org.veltrac.Test"


class Watcher(LoggedObject):
    def __init__(self, bus, log):
        super().__init__(bus, PATH, log)
        self.items = []  # "bus name/path"
        self.host = True
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    @dbus.service.method(NAME, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender):
        # A bus name means the usual path on it; a path means the caller's own name.
        if service.startswith("/"):
            item = f"{sender}{service}"
        else:
            item = f"{service}{ITEM_PATH}"
        self.record(call="RegisterStatusNotifierItem", service=str(service), sender=str(sender))
        if item not in self.items:
            self.items.append(item)
            self.StatusNotifierItemRegistered(item)

    @dbus.service.method(NAME, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(NAME, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(NAME, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(NAME, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(NAME, signature="")
    def StatusNotifierHostUnregistered(self):
        pass

    @dbus.service.method(TEST_INTERFACE, in_signature="b", out_signature="")
    def SetHost(self, present):
        self.host = bool(present)
        if self.host:
            self.StatusNotifierHostRegistered()
        else:
            self.StatusNotifierHostUnregistered()

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != NAME:
            raise dbus.exceptions.DBusException(f"no interface {interface}",
                                                name="org.freedesktop.DBus.Error.UnknownInterface")
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(self.host),
                "ProtocolVersion": dbus.Int32(0)}

    def name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in [i for i in self.items if i.startswith(f"{name}/")]:
            self.items.remove(item)
            self.record(event="dropped", item=item)
            self.StatusNotifierItemUnregistered(item)


if __name__ == "__main__":
    # Its own host is there from the start, as a panel's bar is.
    serve(NAME, Watcher, started=lambda watcher: watcher.StatusNotifierHostRegistered())
