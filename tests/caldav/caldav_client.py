#!/usr/bin/python3
"""Reads or writes one event with python3-caldav, a CalDAV client that is not Nubo's, so that a
test can check that what Nubo's network seam sends is what other clients read, and the other way.

    caldav_client.py read UID            prints the SUMMARY of the event UID
    caldav_client.py write UID SUMMARY   saves a new event UID, all day on 14 December 2026

The server comes from NUBO_CALDAV_CALENDAR, NUBO_CALDAV_USER, NUBO_CALDAV_PASSWORD and, for
https, NUBO_CALDAV_CAFILE, as radicale_server.py sets them.
"""

import os
import sys

import caldav

EVENT = """BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Nubo//Tests//EN
BEGIN:VEVENT
UID:{uid}
DTSTAMP:20261212T120000Z
DTSTART;VALUE=DATE:20261214
DTEND;VALUE=DATE:20261215
SUMMARY:{summary}
END:VEVENT
END:VCALENDAR
"""


def main(argv):
    if len(argv) < 2 or (argv[0], len(argv)) not in (("read", 2), ("write", 3)):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    os.environ["NO_PROXY"] = "127.0.0.1,localhost"
    url = os.environ["NUBO_CALDAV_CALENDAR"]
    client = caldav.DAVClient(url, username=os.environ["NUBO_CALDAV_USER"],
                              password=os.environ["NUBO_CALDAV_PASSWORD"],
                              ssl_verify_cert=os.environ.get("NUBO_CALDAV_CAFILE") or True, timeout=20)
    calendar = caldav.Calendar(client=client, url=url)
    if argv[0] == "read":
        event = calendar.event_by_uid(argv[1])
        print(event.vobject_instance.vevent.summary.value)
    else:
        calendar.save_event(EVENT.format(uid=argv[1], summary=argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
