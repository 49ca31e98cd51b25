// The seam to the network for the CalDAV sync: one HTTP request at a time, whole, bounded in size
// and time. Two libraries implement it, chosen at link time: nubo_network (libcurl, loaded at run
// time, platform/curl) for the program and fake_network (tests/fake_network) for the tests.
// Every failure comes back as a Response with status 0 and a one-line error; nothing throws.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct Request {
    std::string method;  // GET, PUT, DELETE, PROPFIND, REPORT, MKCALENDAR
    std::string url;     // http:// or https:// only; anything else is refused without a request
    std::vector<std::pair<std::string, std::string>> headers;  // besides authorisation and length
    std::string body;
    std::string user, password;       // HTTP basic authentication when user is not empty
    std::string cafile;               // extra certificate authority for https; checks are never switched off
    std::size_t maxbody = 16u << 20;  // a longer answer ends the request with an error
    int timeoutms = 20000;            // the whole request, connection included
    // When given and set (from any thread), the request is abandoned: one under way ends within
    // about a second with status 0 and the error cancelled(), one not begun never goes out.
    const std::atomic<bool>* cancel = nullptr;
};

struct Response {
    int status = 0;                                            // the HTTP status; 0 when no usable answer came
    std::string error;                                         // why not, in one line; never holds the password
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    bool untrusted = false;  // status 0 because the server's certificate is not trusted
    std::string header(const std::string& lowercasename) const;  // "" when absent
};

// Thread-safe: the sync calls it from its own thread while the window runs. The first call may
// come from any thread. Redirects are not followed (the 3xx status comes back).
Response send(const Request& request);

}  // namespace net
