"""A stand-in for the desktop's notification service (org.freedesktop.Notifications) on the
test's session bus. Every call it gets is written to a log, one JSON object a line; the test
can "click" a notification through its org.veltrac.Test interface.

Usage: notification_service.py LOG READY_FILE   (READY_FILE is written once the name is owned)
"""

import dbus
import dbus.service
from bus_service import LoggedObject, serve

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
TEST_INTERFACE = "org.veltrac.Test"


class Service(LoggedObject):
    def __init__(self, bus, log):
        super().__init__(bus, PATH, log)
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        self.record(call="GetCapabilities")
        # As most desktops' services: the body may hold markup.
        return ["actions", "body", "body-markup"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("veltrac-tests", "veltrac", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        if replaces_id:
            notification = int(replaces_id)
        else:
            self.last_id += 1
            notification = self.last_id
        self.record(call="Notify", id=notification, app_name=str(app_name),
                    replaces_id=int(replaces_id), app_icon=str(app_icon), summary=str(summary),
                    body=str(body), actions=[str(a) for a in actions],
                    hints={str(k): str(v) for k, v in hints.items()}, timeout=int(timeout))
        return dbus.UInt32(notification)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification):
        self.record(call="CloseNotification", id=int(notification))
        self.NotificationClosed(notification, 3)

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, notification, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification, action):
        pass

    @dbus.service.method(TEST_INTERFACE, in_signature="us", out_signature="")
    def Click(self, notification, action):
        """What a user's click on the notification makes the service send."""
        self.ActionInvoked(notification, action)
        self.NotificationClosed(notification, 2)


if __name__ == "__main__":
    serve(NAME, Service)
