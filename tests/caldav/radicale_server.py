#!/usr/bin/python3
"""A throw-away Radicale CalDAV server on 127.0.0.1 for Nubo's tests.

Debian's radicale, on a free port, with its configuration, users file and collections in a fresh
temporary folder (HOME too, so nothing of the user's is read), one plain-text user, and one
calendar collection made with MKCALENDAR. It is stopped by its process id at the end, also when
anything fails, and it ends by itself when the process that started it dies.

As a module:

    from radicale_server import RadicaleServer
    with RadicaleServer(https=True) as server:
        server.calendar, server.user, server.password, server.cafile

From a shell (Debian's python3, which sees Debian's radicale and caldav modules):

    /usr/bin/python3 tests/caldav/radicale_server.py [--https]
        prints url=, calendar=, user=, password=, cafile= (with --https) and "ready", one a line,
        then serves until it is interrupted or terminated
    /usr/bin/python3 tests/caldav/radicale_server.py [--https] -- COMMAND ARG...
        runs COMMAND with NUBO_CALDAV_URL, _CALENDAR, _USER, _PASSWORD (and _CAFILE) set, then
        stops the server and ends with COMMAND's status
"""

import base64
import ctypes
import http.client
import os
import secrets
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

STARTUP_SECONDS = 20  # Radicale answers within a second or two; this is the deadline
COMMAND_SECONDS = 30  # for each openssl command and for the MKCALENDAR


def _die_with_parent():
    """Run in the child before it starts: it gets SIGTERM when the process that started it dies."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, timeout=COMMAND_SECONDS,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_certificates(folder):
    """A certificate authority made for this run and a server certificate it signs for IP 127.0.0.1.
    Returns the paths of the authority's certificate, the server's certificate and its key."""
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    _openssl("req", "-x509", *curve, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
             "-subj", "/CN=Nubo test authority", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    _openssl("req", *curve, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1",
             cwd=folder)
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
             "-out", "server.pem", "-days", "2", "-extfile", "server.ext", cwd=folder)
    return tuple(os.path.join(folder, name) for name in ("ca.pem", "server.pem", "server.key"))


class RadicaleServer:
    """One Radicale for one test. start() (or `with`) brings it up; stop() ends it by its pid."""

    def __init__(self, https=False, user="nubo", calendar="calendar"):
        self.https = https
        self.user = user
        self.password = secrets.token_hex(8)
        self.calendar_name = calendar
        self.folder = None
        self.process = None
        self.port = 0
        self.url = self.calendar = self.cafile = ""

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
        radicale = shutil.which("radicale")
        if not radicale:
            raise RuntimeError("radicale is not installed (apt-get install radicale)")
        self.folder = tempfile.mkdtemp(prefix="nubo-radicale-")
        with open(os.path.join(self.folder, "users"), "w") as f:
            f.write(f"{self.user}:{self.password}\n")
        tls = ""
        if self.https:
            self.cafile, certificate, key = make_certificates(self.folder)
            tls = f"ssl = True\ncertificate = {certificate}\nkey = {key}\n"
        # A port found free may be taken before Radicale binds it: then another one, a few times.
        for _ in range(3):
            self.port = _free_port()
            config = os.path.join(self.folder, "config")
            with open(config, "w") as f:
                f.write(f"[server]\nhosts = 127.0.0.1:{self.port}\n{tls}"
                        f"[auth]\ntype = htpasswd\nhtpasswd_filename = {self.folder}/users\n"
                        "htpasswd_encryption = plain\n"
                        "[rights]\ntype = owner_only\n"
                        f"[storage]\nfilesystem_folder = {self.folder}/collections\n"
                        "[web]\ntype = none\n[logging]\nlevel = warning\n")
            self._launch()
            if self._accepting():
                break
            self._end_process()
        else:
            raise RuntimeError("radicale did not start: " + self._log_tail())
        scheme = "https" if self.https else "http"
        self.url = f"{scheme}://127.0.0.1:{self.port}/"
        self.calendar = f"{self.url}{self.user}/{self.calendar_name}/"
        status = self.request("MKCALENDAR", f"/{self.user}/{self.calendar_name}/")
        if status != 201:
            raise RuntimeError(f"MKCALENDAR answered {status}, not 201: " + self._log_tail())

    def _launch(self):
        env = dict(os.environ, HOME=self.folder)
        with open(os.path.join(self.folder, "radicale.log"), "ab") as log:
            self.process = subprocess.Popen([shutil.which("radicale"), "-C", os.path.join(self.folder, "config")],
                                            env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=_die_with_parent)

    def kill(self):
        """Ends the server at once, as a crash or a pulled cable would, keeping its collections."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def restart(self):
        """Brings a killed server back on the same address with the same collections."""
        self._launch()
        if not self._accepting():
            raise RuntimeError("radicale did not start again: " + self._log_tail())

    def _accepting(self):
        deadline = time.monotonic() + STARTUP_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.5).close()
                return True
            except OSError:
                time.sleep(0.1)
        return False

    def request(self, method, path, body=None, headers=None):
        """One request with the user's password; returns the status."""
        if self.https:
            context = ssl.create_default_context(cafile=self.cafile)
            connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=COMMAND_SECONDS,
                                                     context=context)
        else:
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=COMMAND_SECONDS)
        token = base64.b64encode(f"{self.user}:{self.password}".encode()).decode()
        try:
            connection.request(method, path, body=body, headers={"Authorization": "Basic " + token,
                                                                 **(headers or {})})
            return connection.getresponse().status
        finally:
            connection.close()

    def _log_tail(self):
        try:
            with open(os.path.join(self.folder, "radicale.log"), errors="replace") as f:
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
        env = {"NUBO_CALDAV_URL": self.url, "NUBO_CALDAV_CALENDAR": self.calendar,
               "NUBO_CALDAV_USER": self.user, "NUBO_CALDAV_PASSWORD": self.password}
        if self.cafile:
            env["NUBO_CALDAV_CAFILE"] = self.cafile
        return env


def _ending(signum, frame):
    raise SystemExit(128 + signum)


def main(argv):
    command = argv[argv.index("--") + 1:] if "--" in argv else []
    options = argv[:argv.index("--")] if "--" in argv else argv
    if any(o not in ("--https",) for o in options) or ("--" in argv and not command):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, _ending)
    with RadicaleServer(https="--https" in options) as server:
        if command:
            return subprocess.run(command, env=dict(os.environ, **server.environment())).returncode
        lines = [f"url={server.url}", f"calendar={server.calendar}", f"user={server.user}",
                 f"password={server.password}"]
        if server.cafile:
            lines.append(f"cafile={server.cafile}")
        print("\n".join(lines + ["ready"]), flush=True)
        status = server.process.wait()
        print(f"radicale ended by itself with status {status}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
