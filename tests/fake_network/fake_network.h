// The fake network's controls for tests. net::send holds to the real one's rules: a request the
// real one refuses is refused the same way (and not recorded, as it never went out), an answer
// longer than the request's maxbody becomes status 0 with the real one's error, header names come
// back in lower case, a request cancelled before it goes out fails as the real one's does. Safe to use from the sync's
// thread while the test thread looks on.
#pragma once

#include <functional>
#include <vector>

#include "platform/network.h"

namespace fakenet {

// Answers every request from now on; without one, a request gets status 0 and the error "no server".
void sethandler(std::function<net::Response(const net::Request&)> handler);
std::vector<net::Request> requests();  // every request made, in order
void reset();                          // no handler, no requests
// A handler for a server that takes the request and never answers: it returns once the request is
// cancelled, or when its time limit has passed in real time, with the real seam's error for each.
net::Response noanswer(const net::Request& request);

}  // namespace fakenet
