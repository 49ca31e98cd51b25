// The servers the CalDAV tests talk to, each a Python helper in this folder run as a Child:
// Debian's Radicale (radicale_server.py), Debian's xandikos (xandikos_server.py) and a server that
// gets HTTP wrong (misbehaving_server.py).
// A server that does not come up says why in `failure`; each ends with its object.
#pragma once

#include <memory>
#include <string>

#include "platform/network.h"
#include "tests/caldav/child.h"

namespace caldavtest {

// One Radicale with one user and one calendar collection, for one test.
struct Radicale {
    explicit Radicale(bool https = false);
    std::string url;       // the server's root, ending in "/"
    std::string calendar;  // the calendar collection, ending in "/"
    std::string user, password;
    std::string cafile;   // with https: the certificate authority that signed the server's certificate
    std::string failure;  // "" when it runs
    std::unique_ptr<Child> child;
    // A request as the user, trusting the server's certificate authority.
    net::Request request(const std::string& method, const std::string& url) const;
};

// One xandikos with its one calendar collection, for one test. It checks no password.
struct Xandikos {
    Xandikos();
    std::string url;       // the server's root, ending in "/"
    std::string calendar;  // the calendar collection, ending in "/"
    std::string user, password;
    std::string failure;  // "" when it runs
    std::unique_ptr<Child> child;
    net::Request request(const std::string& method, const std::string& url) const;
};

// A server that answers by `mode`: silent, drip, endless or cut (see misbehaving_server.py).
struct Misbehaving {
    explicit Misbehaving(const std::string& mode);
    std::string url;
    std::string failure;
    std::unique_ptr<Child> child;
};

// Runs a Python script of this folder with Debian's python3 to its end (60 s at most): its status
// (-1 when it did not end) and what it printed.
struct Outcome {
    int status = -1;
    std::string output;
};
Outcome runscript(const std::string& script, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment);

// True when Debian's radicale can be found on the PATH.
bool radicaleinstalled();
// True when Debian's xandikos can be found on the PATH.
bool xandikosinstalled();

}  // namespace caldavtest
