// Where the D-Bus session bus is, found the way GLib finds it short of launching one of its own: the
// backends that speak to desktop services (platform/libsecret, platform/gio) load nothing and start
// nothing while this says there is none (a server, a test run, a text console).
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sessionbus {

// The bus's D-Bus address: $DBUS_SESSION_BUS_ADDRESS when set, else the socket $XDG_RUNTIME_DIR/bus
// of a systemd user session; "" when there is neither.
inline std::string address() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (given && *given) return given;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    const std::string path = std::string(runtime) + "/bus";
    struct stat s;
    if (stat(path.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode)) return "";
    // A D-Bus address escapes every byte of a value but these as %XX.
    std::string out = "unix:path=";
    for (unsigned char c : path) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
            c == '/' || c == '.' || c == '\\' || c == '*') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// True when address() finds a bus.
inline bool reachable() { return !address().empty(); }

}  // namespace sessionbus
