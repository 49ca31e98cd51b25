// A server on 127.0.0.1 at a free port, for tests of the HTTP client: it takes connections one at
// a time, reads each request whole (headers and a Content-Length body), keeps it, answers with the
// reply given and closes. It waits 10 s at most for a connection, so a test never hangs on it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

class Server {
public:
    Server() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener, 16) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Server() {
        if (serving.joinable()) serving.join();
        if (listener >= 0) close(listener);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Answers the next `replies.size()` connections in turn, on a thread of its own.
    void start(std::vector<std::string> replies) {
        serving = std::thread([this, replies = std::move(replies)] {
            for (const std::string& reply : replies)
                if (!answerone(reply)) return;
        });
    }
    // Waits until the replies are given; then requests holds every request read, in order.
    void finish() {
        if (serving.joinable()) serving.join();
    }
    // True when a client has connected and nobody took the connection.
    bool pending() const {
        pollfd p{listener, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

    int port = 0;
    std::vector<std::string> requests;

private:
    bool answerone(const std::string& reply) {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return false;
        int c = accept(listener, nullptr, nullptr);
        if (c < 0) return false;
        std::string request = readrequest(c);
        requests.push_back(request);
        std::size_t sent = 0;
        while (sent < reply.size()) {
            ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        close(c);
        return true;
    }

    static std::string readrequest(int c) {
        std::string request;
        char buffer[4096];
        std::size_t end = std::string::npos, length = 0;
        while (end == std::string::npos || request.size() < end + 4 + length) {
            ssize_t n = read(c, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
            if (end == std::string::npos && (end = request.find("\r\n\r\n")) != std::string::npos)
                length = contentlength(request.substr(0, end));
        }
        return request;
    }

    static std::size_t contentlength(std::string head) {
        for (char& c : head)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        std::size_t at = head.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }

    int listener = -1;
    std::thread serving;
};

}  // namespace loopback
