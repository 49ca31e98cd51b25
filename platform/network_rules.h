// What both network libraries hold to before and after a request: a request that could not be
// sent as meant (another scheme, a method or header that would break the request's lines) is
// refused without touching the network, and an error text never shows the password.
#pragma once

#include <cstddef>
#include <string>

#include "platform/network.h"

namespace net {

// Why `request` must not go out, in one line; "" when it may.
std::string refusal(const Request& request);
// The error of an answer longer than the request allows.
std::string bodytoolong(std::size_t maxbody);
// `text` on one line, with every occurrence of a non-empty `password` masked.
std::string safeerror(std::string text, const std::string& password);

}  // namespace net
