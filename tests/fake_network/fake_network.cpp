// net::send without a network: the test's handler answers.
#include "tests/fake_network/fake_network.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/network_rules.h"

namespace {

// Guards the handler and the list of requests made: the test thread and the sync's thread may call
// sethandler, requests, reset and send at the same time.
std::mutex guard;
std::function<net::Response(const net::Request&)> answering;
std::vector<net::Request> made;

// Builds an answer that carries only an error. The error goes through net::safeerror with the
// request's password, just as a handler's own error does in send.
net::Response failed(const std::string& why, const net::Request& request) {
    net::Response response;
    response.error = net::safeerror(why, request.password);
    return response;
}

}  // namespace

namespace fakenet {

void sethandler(std::function<net::Response(const net::Request&)> handler) {
    std::lock_guard<std::mutex> lock(guard);
    answering = std::move(handler);
}

std::vector<net::Request> requests() {
    std::lock_guard<std::mutex> lock(guard);
    return made;
}

void reset() {
    std::lock_guard<std::mutex> lock(guard);
    answering = nullptr;
    made.clear();
}

net::Response noanswer(const net::Request& request) {
    // Polls once a millisecond, checking for a cancel before the time limit. With timeoutms 0 the
    // limit is already reached, so an uncancelled request fails with the timeout error on the
    // first pass.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutms);
    while (!(request.cancel && *request.cancel)) {
        if (std::chrono::steady_clock::now() >= limit)
            return failed("no whole answer within " + std::to_string(request.timeoutms) + " ms", request);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return failed(net::cancelled(), request);
}

}  // namespace fakenet

namespace net {

Response send(const Request& request) {
    // The refusal check comes before anything is recorded, so a refused request never appears in
    // requests().
    if (std::string why = refusal(request); !why.empty()) return failed(why, request);
    if (request.cancel && *request.cancel) return failed(cancelled(), request);
    std::function<Response(const Request&)> handler;
    {
        std::lock_guard<std::mutex> lock(guard);
        // The handler is copied while the lock is held. A reset or sethandler from another thread
        // then cannot destroy the function while send is still running it.
        made.push_back(request);
        handler = answering;
    }
    // Outside the lock, so that a handler may look at the requests made.
    if (!handler) return failed("no server", request);
    Response response = handler(request);
    // An answer over maxbody is thrown away entirely and replaced by a fresh Response whose only
    // set field is the error.
    if (response.body.size() > request.maxbody) return failed(bodytoolong(request.maxbody), request);
    response.error = safeerror(response.error, request.password);
    // Only ASCII capitals in header names change, and values are left alone: adding 32 turns 'A'
    // (65) into 'a' (97), so "Content-Type" becomes "content-type".
    for (auto& header : response.headers)
        for (char& c : header.first)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return response;
}

}  // namespace net
