#!/usr/bin/python3
"""A throw-away xandikos CalDAV server on 127.0.0.1 for Nubo's tests: a second server beside Radicale.

Debian's xandikos with --defaults, on a free port, its git-backed collections in a fresh temporary
folder (HOME too), which makes the calendar collection user/calendars/calendar/. It checks no
password: any user and password will do. It is stopped by its process id at the end, also when
anything fails, and it ends by itself when the process that started it dies.

As a module:

    from xandikos_server import XandikosServer
    with XandikosServer() as server:
        server.calendar, server.user, server.password
        server.preload({"a.ics": text, ...})  # many resources at once, as one commit of its store

From a shell (Debian's python3):

    /usr/bin/python3 tests/caldav/xandikos_server.py
        prints url=, calendar=, user=, password= and "ready", one a line, then serves until it is
        interrupted or terminated
    /usr/bin/python3 tests/caldav/xandikos_server.py -- COMMAND ARG...
        runs COMMAND with NUBO_CALDAV_URL, _CALENDAR, _USER and _PASSWORD set, then stops the
        server and ends with COMMAND's status
"""

import http.client
import os
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from radicale_server import _die_with_parent, _ending, _free_port

STARTUP_SECONDS = 60  # it answers within a few seconds, up to ~30 on a loaded machine


class XandikosServer:
    """One xandikos for one test. start() (or `with`) brings it up; stop() ends it by its pid."""

    def __init__(self):
        self.user = "nubo"
        self.password = secrets.token_hex(8)  # never checked, given so that clients send one
        self.folder = None
        self.process = None
        self.port = 0
        self.url = self.calendar = ""

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        xandikos = shutil.which("xandikos")
        if not xandikos:
            raise RuntimeError("xandikos is not installed (apt-get install xandikos)")
        self.folder = tempfile.mkdtemp(prefix="nubo-xandikos-")
        env = dict(os.environ, HOME=self.folder)
        # A port found free may be taken before xandikos binds it: then another one, a few times.
        for _ in range(3):
            self.port = _free_port()
            with open(os.path.join(self.folder, "xandikos.log"), "ab") as log:
                self.process = subprocess.Popen(
                    [xandikos, "--defaults", "-d", os.path.join(self.folder, "root"), "-l", "127.0.0.1",
                     "-p", str(self.port)],
                    env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_die_with_parent)
            self.url = f"http://127.0.0.1:{self.port}/"
            self.calendar = f"{self.url}user/calendars/calendar/"
            if self._answering():
                return
            self._end_process()
        raise RuntimeError("xandikos did not start: " + self._log_tail())

    def _answering(self):
        """Up once a PROPFIND of the calendar is answered 207: the port opens before that."""
        deadline = time.monotonic() + STARTUP_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                if self.request("PROPFIND", "/user/calendars/calendar/", headers={"Depth": "0"}) == 207:
                    return True
            except OSError:
                pass
            time.sleep(0.2)
        return False

    def request(self, method, path, body=None, headers=None):
        """One request; returns the status."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            return connection.getresponse().status
        finally:
            connection.close()

    def preload(self, resources):
        """Stores {name: calendar text} in the calendar as one commit of its git store, which the
        running server reads at its next request: a thousand PUTs would take it minutes."""
        from dulwich.repo import Repo  # xandikos's own git library
        folder = os.path.join(self.folder, "root", "user", "calendars", "calendar")
        for name, text in resources.items():
            with open(os.path.join(folder, name), "w", newline="") as f:
                f.write(text)
        repo = Repo(folder)
        repo.stage([name.encode() for name in resources])
        who = b"Nubo tests <tests@127.0.0.1>"
        repo.do_commit(b"Preloaded for a test", committer=who, author=who)

    def _log_tail(self):
        try:
            with open(os.path.join(self.folder, "xandikos.log"), errors="replace") as f:
                return f.read()[-2000:].strip() or "(nothing logged)"
        except OSError:
            return "(no log)"

    def _end_process(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def stop(self):
        self._end_process()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def environment(self):
        """The variables a command run against this server is given."""
        return {"NUBO_CALDAV_URL": self.url, "NUBO_CALDAV_CALENDAR": self.calendar,
                "NUBO_CALDAV_USER": self.user, "NUBO_CALDAV_PASSWORD": self.password}


def main(argv):
    command = argv[argv.index("--") + 1:] if "--" in argv else []
    options = argv[:argv.index("--")] if "--" in argv else argv
    if options or ("--" in argv and not command):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, _ending)
    with XandikosServer() as server:
        if command:
            return subprocess.run(command, env=dict(os.environ, **server.environment())).returncode
        lines = [f"url={server.url}", f"calendar={server.calendar}", f"user={server.user}",
                 f"password={server.password}"]
        print("\n".join(lines + ["ready"]), flush=True)
        status = server.process.wait()
        print(f"xandikos ended by itself with status {status}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
