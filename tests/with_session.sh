#!/bin/bash
# Runs a test program in a D-Bus session of its own, with HOME and XDG_RUNTIME_DIR in a temporary
# folder, so that nothing of the user's keyring or desktop is read, written or shown:
#   with_session.sh empty PROGRAM ARG...    a session bus on which no service runs or starts (no
#                                           Secret Service, no notification service); it listens
#                                           at $XDG_RUNTIME_DIR/bus, as a systemd user session's
#   with_session.sh keyring PROGRAM ARG...  a GNOME keyring unlocked with a throw-away password,
#                                           its process id in NUBO_TEST_KEYRING_PID
# Everything started here ends with the session, the keyring by its process id.
set -euo pipefail
mode=$1
shift
for tool in dbus-run-session dbus-send $([ "$mode" = keyring ] && echo gnome-keyring-daemon); do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"

case "$mode" in
empty)
  # The usual session bus, less the folders of services it may start (org.freedesktop.secrets,
  # org.freedesktop.Notifications), at the place a program finds without DBUS_SESSION_BUS_ADDRESS.
  sed "/standard_session_servicedirs/d; /<servicedir>/d
    s|<listen>.*</listen>|<listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>|" \
    /usr/share/dbus-1/session.conf >"$work/bus.conf"
  dbus-run-session --config-file="$work/bus.conf" -- "$@"
  ;;
keyring)
  cat >"$work/in-session.sh" <<'SH'
printf throw-away | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
running() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do running && break; sleep 0.05; done
running || { echo "the GNOME keyring did not start within 5 s" >&2; kill "$keyring"; exit 1; }
status=0
NUBO_TEST_KEYRING_PID=$keyring "$@" || status=$?
kill "$keyring"
wait "$keyring" || true
exit $status
SH
  dbus-run-session -- bash "$work/in-session.sh" "$@"
  ;;
*)
  echo "usage: with_session.sh empty|keyring PROGRAM ARG..." >&2
  exit 2
  ;;
esac
