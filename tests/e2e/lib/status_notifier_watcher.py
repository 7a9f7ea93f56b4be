"""A stand-in for a panel's notification area on the session bus: a StatusNotifierWatcher
(org.kde.StatusNotifierWatcher) with its host, whose own name (org.kde.StatusNotifierHost-PID)
it owns on a connection of its own, as a panel's bar does. It keeps the items registered with
it, drops an item whose connection goes, refuses (lists, then drops) an item without a Menu
property as GNOME's tray does, and writes every registration and drop to a log, one JSON
object a line. Through its org.veltrac.Test interface the test takes the host away and brings
it back while the watcher stays, as when a desktop's panel restarts apart from its watcher,
with the watcher's signals or without a word (Plasma's watcher keeps saying a host is there
when its panel is gone), and makes the host drop every item.

Usage: status_notifier_watcher.py LOG READY_FILE   (READY_FILE is written once the name is owned)
"""

import os

import dbus
import dbus.bus
import dbus.service
from bus_service import LoggedObject, serve

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
ITEM_PATH = "/StatusNotifierItem"
TEST_INTERFACE = "org.veltrac.Test"


class Watcher(LoggedObject):
    def __init__(self, bus, log):
        super().__init__(bus, PATH, log)
        self.bus = bus
        self.items = []  # "bus name/path"
        self.host = True
        self.host_bus = None  # the host's own connection, holding its name
        self.own_host_name(True)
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
            # Looked over afterwards, as a host does once the item is listed.
            name, _, path = item.partition("/")
            self.bus.get_object(name, "/" + path, introspect=False).GetAll(
                NAME.replace("Watcher", "Item"), dbus_interface=dbus.PROPERTIES_IFACE,
                reply_handler=lambda props: self.looked_over(item, props),
                error_handler=lambda error: self.drop(item, "refused", str(error)))

    def looked_over(self, item, properties):
        if "Menu" not in properties:
            self.drop(item, "refused", "no Menu property")

    def drop(self, item, event, why=None):
        if item in self.items:
            self.items.remove(item)
            self.record(event=event, item=item, why=why)
            self.StatusNotifierItemUnregistered(item)

    def own_host_name(self, present):
        if present and self.host_bus is None:
            self.host_bus = dbus.bus.BusConnection(dbus.bus.BUS_SESSION)
            self.host_bus.request_name(f"org.kde.StatusNotifierHost-{os.getpid()}")
        elif not present and self.host_bus is not None:
            self.host_bus.close()
            self.host_bus = None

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
        self.own_host_name(self.host)
        if self.host:
            self.StatusNotifierHostRegistered()
        else:
            self.StatusNotifierHostUnregistered()

    @dbus.service.method(TEST_INTERFACE, in_signature="b", out_signature="")
    def SetHostQuietly(self, present):
        """The host's name goes or comes; the watcher says nothing and still says a host is
        registered."""
        self.own_host_name(bool(present))

    @dbus.service.method(TEST_INTERFACE, in_signature="", out_signature="")
    def DropItems(self):
        for item in list(self.items):
            self.drop(item, "dropped by the host")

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
