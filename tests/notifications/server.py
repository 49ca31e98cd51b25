#!/usr/bin/python3
"""A notification service of the tests' own: it owns org.freedesktop.Notifications on the session
bus it is started in and shows nothing; it records what it is asked to show and sends the signals
a user's click or a dismissal would make.

    /usr/bin/python3 tests/notifications/server.py RECORD [--markup] [--refuse] [--slow=S] [--answer=N]

Run it inside a session of its own (tests/with_session.sh empty COMMAND), never on a desktop's
bus. It prints "ready" once it owns the name (it ends with status 1 when the name is taken), then
serves until it gets SIGTERM or SIGINT, or its parent dies. From a shell:

    bash tests/with_session.sh empty bash -c '
      /usr/bin/python3 tests/notifications/server.py "$HOME/shown.jsonl" >"$HOME/server.out" &
      until grep -qs ready "$HOME/server.out"; do sleep 0.1; done
      COMMAND; cat "$HOME/shown.jsonl"'

From C++, tests/caldav/child.h: Child({"/usr/bin/python3", PATH, RECORD}), then readline() says
"ready" (platform/gio/tests/test_notifications.cpp does so).

- Each Notify call is appended to RECORD (made by the first) as one JSON line: id (the id it
  answered), app_name, replaces_id, app_icon, summary, body, actions (a list), hints (an object),
  expire_timeout.
  Texts are recorded as they arrived; a D-Bus string is always valid UTF-8.
- --markup: GetCapabilities lists "body-markup", so the body is expected with &, < and > escaped.
- --refuse: every Notify is answered with an error (org.freedesktop.DBus.Error.Failed).
- --slow=S: every call of the notification interface is answered S seconds after it came, one
  after the other, as a service that is busy elsewhere would.
- --answer=N: Notify is answered N times; the calls after those are neither recorded nor
  answered, as by a service that hung (its other methods still answer).
- A click or a dismissal, on request, by a method of its own interface on the same object:

    dbus-send --session --print-reply --dest=org.freedesktop.Notifications \\
      /org/freedesktop/Notifications io.github.nubo.TestNotifications.Invoke uint32:0 string:default
    dbus-send ... io.github.nubo.TestNotifications.Close uint32:0 uint32:2

  Invoke sends ActionInvoked(id, action), Close sends NotificationClosed(id, reason); id 0 means
  the last id Notify answered. Both have been sent when the call returns.
"""

import ctypes
import json
import signal
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
TEST = "io.github.nubo.TestNotifications"


def plain(value):
    """A dbus-python value (its types derive from Python's) as JSON can hold it."""
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple, bytes)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    for kind in (str, int, float):
        if isinstance(value, kind):
            return kind(value)
    return repr(value)


class Service(dbus.service.Object):
    def __init__(self, bus, record, markup, refuse, slow, answers):
        super().__init__(bus, PATH)
        self.record = record
        self.markup = markup
        self.refuse = refuse
        self.slow = slow
        self.answers = answers  # None: all
        self.last = 0

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        time.sleep(self.slow)
        return ["actions", "body"] + (["body-markup"] if self.markup else [])

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        time.sleep(self.slow)
        return ("nubo-test", "Nubo", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u", async_callbacks=("answer", "fail"))
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout, answer, fail):
        time.sleep(self.slow)
        if self.refuse:
            fail(dbus.exceptions.DBusException("refused by --refuse", name="org.freedesktop.DBus.Error.Failed"))
            return
        if self.answers == 0:
            return  # hung: neither shown nor answered
        self.last = int(replaces_id) or self.last + 1
        line = {"id": self.last, "app_name": str(app_name), "replaces_id": int(replaces_id), "app_icon": str(app_icon),
                "summary": str(summary), "body": str(body), "actions": plain(actions), "hints": plain(hints),
                "expire_timeout": int(expire_timeout)}
        with open(self.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(line, ensure_ascii=False) + "\n")
        if self.answers is not None:
            self.answers -= 1
        answer(dbus.UInt32(self.last))

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, id):
        time.sleep(self.slow)
        self.NotificationClosed(id, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, id, action):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, id, reason):
        pass

    @dbus.service.method(TEST, in_signature="us", out_signature="")
    def Invoke(self, id, action):
        self.ActionInvoked(dbus.UInt32(id or self.last), action)

    @dbus.service.method(TEST, in_signature="uu", out_signature="")
    def Close(self, id, reason):
        self.NotificationClosed(dbus.UInt32(id or self.last), dbus.UInt32(reason))


def main():
    args = sys.argv[1:]
    records = [a for a in args if not a.startswith("--")]
    valued = dict(a[2:].split("=", 1) for a in args if a.startswith("--") and "=" in a)
    flags = [a for a in args if a.startswith("--") and "=" not in a]
    try:
        slow = float(valued.pop("slow", "0"))
        answers = int(valued.pop("answer")) if "answer" in valued else None
    except ValueError:
        valued["a number"] = "expected"
    if len(records) != 1 or valued or any(f not in ("--markup", "--refuse") for f in flags):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG: it ends with its parent
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    got = bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    if got != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("org.freedesktop.Notifications is owned by another program", file=sys.stderr)
        sys.exit(1)
    service = Service(bus, records[0], "--markup" in args, "--refuse" in args, slow, answers)  # noqa: F841 (exported)
    loop = GLib.MainLoop()
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, number, loop.quit)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
