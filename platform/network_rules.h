// What both network libraries hold to before and after a request: a request that could not be
// sent as meant (another scheme, a method or header that would break the request's lines) is
// refused without touching the network, and an error text never shows the password.
#pragma once

#include <cstddef>
#include <string>

#include "platform/network.h"

namespace net {

// The parts of an address that say where a request goes.
struct Address {
    bool ok = false;       // an http:// or https:// address with a host
    std::string scheme;    // "http" or "https", in small letters
    std::string userinfo;  // what stands before '@' ahead of the host ("user:password"), "" when none
    std::string host;      // in small letters; an IPv6 address in its brackets
};
// Reads `url` as an address "scheme://[userinfo@]host[:port][/...]"; ok only for http:// and
// https:// with a host, but the user info is found whatever the scheme.
Address parseaddress(const std::string& url);
// True for a host of this machine: localhost, 127.0.0.0/8, [::1].
bool loopback(const std::string& host);

// Why `request` must not go out, in one line; "" when it may.
std::string refusal(const Request& request);
// The error of a request abandoned through its cancel flag.
std::string cancelled();
// The error of an answer longer than the request allows.
std::string bodytoolong(std::size_t maxbody);
// `text` on one line, with every occurrence of a non-empty `password` masked.
std::string safeerror(std::string text, const std::string& password);

}  // namespace net
