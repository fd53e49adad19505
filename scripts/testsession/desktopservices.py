#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""The desktop services of the private test session, on its own bus.

- org.freedesktop.Notifications: records every notification as one JSON line
  in the file named by the first argument, for tests to read back; a test
  clicks a notification's button through InvokeAction of
  org.kde.VistrelTest.Notifications on the same object.
- org.kde.StatusNotifierWatcher: lets tray items register, as a tray would,
  so that tests can find an item and activate it over D-Bus (left out with
  --no-tray, for a desktop without a tray).
- org.freedesktop.FileManager1: records each request to show files or
  folders as one JSON line in the file named by --file-manager-log, as a
  file manager would show them.
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NOTIFICATIONS_IFACE = "org.freedesktop.Notifications"
WATCHER_IFACE = "org.kde.StatusNotifierWatcher"
PROPERTIES_IFACE = "org.freedesktop.DBus.Properties"
TEST_IFACE = "org.kde.VistrelTest.Notifications"
FILE_MANAGER_IFACE = "org.freedesktop.FileManager1"


def plain(value):
    """A D-Bus value as JSON; image data is reduced to its size."""
    if isinstance(value, dbus.Struct) and len(value) == 7:
        return {"width": int(value[0]), "height": int(value[1])}
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64,
                          dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, (dbus.Array, list, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    return str(value)


class Notifications(dbus.service.Object):
    def __init__(self, bus, log_path):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log_path = log_path
        self.next_id = 1

    @dbus.service.method(NOTIFICATIONS_IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup", "icon-static", "actions", "persistence"]

    @dbus.service.method(NOTIFICATIONS_IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        notification_id = int(replaces_id) or self.next_id
        self.next_id += 1
        record = {
            "id": notification_id,
            "app_name": str(app_name),
            "app_icon": str(app_icon),
            "summary": str(summary),
            "body": str(body),
            "actions": [str(a) for a in actions],
            "hints": {str(k): plain(v) for k, v in hints.items()},
            "timeout": int(timeout),
        }
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(record) + "\n")
        return dbus.UInt32(notification_id)

    @dbus.service.method(NOTIFICATIONS_IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        self.NotificationClosed(notification_id, dbus.UInt32(3))

    @dbus.service.method(NOTIFICATIONS_IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("vistrel-test-notifications", "Vistrel", "1.0", "1.2")

    @dbus.service.signal(NOTIFICATIONS_IFACE, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.signal(NOTIFICATIONS_IFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.method(TEST_IFACE, in_signature="us", out_signature="")
    def InvokeAction(self, notification_id, action_key):
        """What a click on the notification's button makes a server say."""
        self.ActionInvoked(dbus.UInt32(notification_id), action_key)


class FileManager(dbus.service.Object):
    def __init__(self, bus, log_path):
        super().__init__(bus, "/org/freedesktop/FileManager1")
        self.log_path = log_path

    def record(self, method, uris):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": method, "uris": [str(u) for u in uris]}) + "\n")

    @dbus.service.method(FILE_MANAGER_IFACE, in_signature="ass", out_signature="")
    def ShowItems(self, uris, startup_id):
        self.record("ShowItems", uris)

    @dbus.service.method(FILE_MANAGER_IFACE, in_signature="ass", out_signature="")
    def ShowFolders(self, uris, startup_id):
        self.record("ShowFolders", uris)

    @dbus.service.method(FILE_MANAGER_IFACE, in_signature="ass", out_signature="")
    def ShowItemProperties(self, uris, startup_id):
        self.record("ShowItemProperties", uris)


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.items = []
        bus.add_signal_receiver(self.name_owner_changed, signal_name="NameOwnerChanged",
                                dbus_interface="org.freedesktop.DBus")

    def name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in list(self.items):
            if item.split("/")[0] in (name, old_owner):
                self.items.remove(item)
                self.StatusNotifierItemUnregistered(item)

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        item = service if not service.startswith("/") else sender + service
        if "/" not in item:
            item += "/StatusNotifierItem"
        if item not in self.items:
            self.items.append(item)
            self.StatusNotifierItemRegistered(item)

    @dbus.service.method(WATCHER_IFACE, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER_IFACE, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER_IFACE, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties()


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    services = [Notifications(bus, sys.argv[1])]
    names = [dbus.service.BusName("org.freedesktop.Notifications", bus)]
    if "--file-manager-log" in sys.argv[2:-1]:
        log = sys.argv[sys.argv.index("--file-manager-log") + 1]
        services.append(FileManager(bus, log))
        names.append(dbus.service.BusName("org.freedesktop.FileManager1", bus))
    if "--no-tray" not in sys.argv[2:]:
        services.append(Watcher(bus))
        names.append(dbus.service.BusName("org.kde.StatusNotifierWatcher", bus))
    GLib.MainLoop().run()
    del services, names


if __name__ == "__main__":
    main()
