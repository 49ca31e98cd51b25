// net::send against a server on the loopback interface: the request as it goes out, the answer
// as it comes back, what is refused before any connection, answers past the bounds, and several
// threads at once (each test runs in a process of its own, so there the first call is a race).
#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/curl/tests/loopback_server.h"
#include "platform/network.h"
#include "platform/network_rules.h"

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Builds the expected Basic authorisation value by turning three input bytes into four digits,
// with '=' filling in for bytes past the end. For example, "nubo:s3cret:x" is 13 bytes: four full
// groups give 16 digits, and the last single byte gives two digits and "==".
std::string base64(const std::string& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= static_cast<unsigned char>(in[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
    }
    return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The server thread must be running before send, or nobody would take the connection. finish()
// joins that thread, so server.requests is complete and safe to read once this returns.
net::Response sendto(loopback::Server& server, net::Request request, std::vector<std::string> replies) {
    server.start(std::move(replies));
    net::Response response = net::send(request);
    server.finish();
    return response;
}

// A GET of a collection, answered once with `reply`; answers longer than `maxbody` are refused.
net::Response getanswered(loopback::Server& server, const std::string& reply,
                          std::size_t maxbody = net::Request{}.maxbody) {
    net::Request request;
    request.method = "GET";
    request.url = server.url("/nubo/cal/");
    request.maxbody = maxbody;
    return sendto(server, request, {reply});
}

// A calendar item whose bytes are not all ASCII, so the Content-Length checked below must count
// bytes, not characters.
const std::string kics =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:caf\xc3\xa9\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kxml = "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>";

// For each case, the request line, the body and each `present` fragment must appear in what the
// server read, and each `absent` fragment must not.
TEST(Network, RequestAsItGoesOut) {
    struct Case {
        const char* name;
        std::string method, body, user;
        Headers headers;
        std::vector<std::string> present, absent;
    };
    const std::string length = "\r\nContent-Length: " + std::to_string(kics.size()) + "\r\n";
    const std::string xmllength = "\r\nContent-Length: " + std::to_string(kxml.size()) + "\r\n";
    // 2 << 20 is 2097152 bytes, the length the case expects in Content-Length. "Expect:" must be
    // absent from the head, because addheaders sends an empty Expect that keeps libcurl from
    // asking for 100 Continue.
    const std::string large(2 << 20, 'x');  // libcurl would wait for a 100 Continue before a body this long
    // clang-format off
    const Case cases[] = {
        {"a new item", "PUT", kics, "nubo", {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}},
         {length, "\r\nContent-Type: text/calendar; charset=utf-8\r\n", "\r\nIf-None-Match: *\r\n"}, {"Expect:"}},
        {"a large item at once", "PUT", large, "nubo", {{"Content-Type", "text/calendar"}},
         {"\r\nContent-Length: 2097152\r\n"}, {"Expect:"}},
        {"a GET has no body", "GET", "", "nubo", {}, {}, {"Content-Length", "Content-Type", "Expect:"}},
        {"a listing", "PROPFIND", kxml, "nubo", {{"Depth", "1"}, {"Content-Type", "application/xml"}},
         {xmllength, "\r\nDepth: 1\r\n", "\r\nContent-Type: application/xml\r\n"}, {}},
        {"a body of no stated type is no form", "REPORT", kxml, "nubo", {}, {xmllength}, {"Content-Type", "Expect:"}},
        {"an empty PUT says so", "PUT", "", "nubo", {}, {"\r\nContent-Length: 0\r\n"}, {"Content-Type"}},
        {"a DELETE has no body", "DELETE", "", "nubo", {{"If-Match", "\"e1\""}}, {"\r\nIf-Match: \"e1\"\r\n"},
         {"Content-Length"}},
        {"an empty header value", "MKCALENDAR", "", "nubo", {{"X-Empty", ""}}, {"\r\nX-Empty:"}, {}},
        {"no user, no authorisation", "GET", "", "", {}, {}, {"Authorization"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so requests[0] is that case's request alone.
        loopback::Server server;
        ASSERT_GT(server.port, 0);
        net::Request request;
        request.method = c.method;
        request.url = server.url("/nubo/cal/a.ics");
        request.headers = c.headers;
        request.body = c.body;
        request.user = c.user;
        // The password holds a colon. Basic authorisation joins user and password with a colon, so
        // the expected value shows the password went out whole.
        request.password = "s3cret:x";
        net::Response response = sendto(server, request, {"HTTP/1.1 204 No Content\r\n\r\n"});
        EXPECT_EQ(response.status, 204) << response.error;
        ASSERT_EQ(server.requests.size(), 1u);
        const std::string& sent = server.requests[0];
        // rfind at position 0 tests for a prefix. It checks that the method and path went out as
        // given and that setup's HTTP/1.1 is used.
        EXPECT_EQ(sent.rfind(c.method + " /nubo/cal/a.ics HTTP/1.1\r\n", 0), 0u) << sent;
        std::size_t end = sent.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos);
        // head keeps the CRLF that ends the last header, so every "\r\nName: value\r\n" fragment
        // also matches the final header. The body is all that follows the blank line, read by the
        // server up to its Content-Length.
        const std::string head = sent.substr(0, end + 2), body = sent.substr(end + 4);
        EXPECT_EQ(body, c.body);
        // The Authorization header is checked only when a user is set; the case with no user lists
        // it among the absent fragments instead.
        if (!c.user.empty()) {
            EXPECT_TRUE(has(head, "\r\nAuthorization: Basic " + base64("nubo:s3cret:x") + "\r\n"));
        }
        for (const std::string& part : c.present) EXPECT_TRUE(has(head, part)) << part << " missing in\n" << head;
        for (const std::string& part : c.absent) EXPECT_FALSE(has(head, part)) << part << " found in\n" << head;
    }
}

// Answers are checked against a GET. The status and headers are those of the last status line,
// since the interim 100's X-Interim is dropped. Names come back in lower case and values trimmed,
// and both DAV lines are kept. The zero-byte case builds its reply with an explicit length of 41
// (17 + 19 + 2 + 3), so the NUL is not taken as the string's end.
TEST(Network, AnswerAsItComesBack) {
    struct Case {
        const char* name;
        std::string reply;
        int status;
        Headers headers;
        std::string body;
    };
    // clang-format off
    const Case cases[] = {
        {"a listing after an interim answer",
         "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
         "ETag:  \"x\" \r\nDAV: 1\r\ndav: calendar-access\r\nContent-Length: 5\r\n\r\n<a/>\n",
         207, {{"content-type", "application/xml"}, {"etag", "\"x\""}, {"dav", "1"}, {"dav", "calendar-access"},
               {"content-length", "5"}}, "<a/>\n"},
        {"a body with a zero byte", std::string("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na\0b", 41), 200,
         {{"content-length", "3"}}, std::string("a\0b", 3)},
        {"an HTTP/1.0 body up to the close", "HTTP/1.0 200 OK\r\n\r\nBEGIN:VCALENDAR\r\n", 200, {}, "BEGIN:VCALENDAR\r\n"},
        {"a stale ETag", "HTTP/1.1 412 Precondition Failed\r\nContent-Length: 0\r\n\r\n", 412,
         {{"content-length", "0"}}, ""},
        {"a redirect is reported, not followed",
         "HTTP/1.1 301 Moved Permanently\r\nLocation: /elsewhere/\r\nContent-Length: 0\r\n\r\n", 301,
         {{"location", "/elsewhere/"}, {"content-length", "0"}}, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Server server;
        ASSERT_GT(server.port, 0);
        net::Response response = getanswered(server, c.reply);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.error, "");
        EXPECT_EQ(response.headers, c.headers);
        EXPECT_EQ(response.body, c.body);
        // A name that is not among the headers gives an empty value, not an error.
        EXPECT_EQ(response.header("x-missing"), "");
        EXPECT_EQ(server.requests.size(), 1u);
        // A connection still waiting to be accepted would mean libcurl made a second request, for
        // example by following the 301.
        EXPECT_FALSE(server.pending()) << "a second request was made";
    }
}

// Each case breaks one rule of an otherwise good request. It must fail with a "refused: " error,
// status 0 and no connection at all, which the server's empty backlog shows afterwards.
TEST(Network, RefusedWithoutAConnection) {
    loopback::Server server;
    ASSERT_GT(server.port, 0);
    auto good = [&] {
        net::Request request;
        request.method = "GET";
        request.url = server.url("/nubo/cal/");
        return request;
    };
    struct Case {
        const char* name;
        net::Request request;
    };
    std::vector<Case> cases;
    // Each case starts from a copy of good() and changes only one field, so that field alone
    // causes the refusal.
    auto add = [&](const char* name, auto change) {
        net::Request request = good();
        change(request);
        cases.push_back({name, request});
    };
    // clang-format off
    add("another scheme", [&](net::Request& r) { r.url = "ftp://127.0.0.1:" + std::to_string(server.port) + "/"; });
    add("a file", [](net::Request& r) { r.url = "file:///etc/passwd"; });
    add("no scheme", [&](net::Request& r) { r.url = "127.0.0.1:" + std::to_string(server.port) + "/"; });
    add("a space in the address", [&](net::Request& r) { r.url = server.url("/a b"); });
    add("a line break in the address", [&](net::Request& r) { r.url = server.url("/a\r\nX-Injected: 1"); });
    add("a password in the address", [&](net::Request& r) {
        r.url = "http://me:pw@127.0.0.1:" + std::to_string(server.port) + "/";
    });
    add("no method", [](net::Request& r) { r.method = ""; });
    add("a method in small letters", [](net::Request& r) { r.method = "get"; });
    add("a method with a request line", [](net::Request& r) { r.method = "GET / HTTP/1.1\r\nX-Injected: 1\r\n"; });
    add("a header value with a line break", [](net::Request& r) { r.headers = {{"Depth", "1\r\nX-Injected: 1"}}; });
    add("a header name with a line break", [](net::Request& r) { r.headers = {{"X-A\r\nX-Injected", "1"}}; });
    add("a header name with a colon", [](net::Request& r) { r.headers = {{"X-A: b", "1"}}; });
    add("an empty header name", [](net::Request& r) { r.headers = {{"", "1"}}; });
    // These must be refused before libcurl sees them, since a 0 handed to CURLOPT_TIMEOUT_MS means
    // no time limit in libcurl.
    add("no time at all", [](net::Request& r) { r.timeoutms = 0; });
    add("a negative time", [](net::Request& r) { r.timeoutms = -5; });
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::Response response = net::send(c.request);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.error.rfind("refused: ", 0), 0u) << response.error;
    }
    // The server was never started, so any connection a refused request had made would still sit
    // unaccepted and show up here.
    EXPECT_FALSE(server.pending()) << "a refused request reached the server";
    // The same server answers a good request, so the ones above could have reached it.
    net::Response response = sendto(server, good(), {"HTTP/1.1 204 No Content\r\n\r\n"});
    EXPECT_EQ(response.status, 204) << response.error;
}

// Each case's reply cannot be used, so the request must fail with status 0 and no body. `error` is
// only a fragment, because some texts come from libcurl through whyfailed. The chunked case sends
// 0x64 = 100 bytes against a bound of 99. With a bound of 0, setup gives libcurl no size limit, so
// only takebody can refuse the single byte. The headers case sends about 100 KB of headers, past
// the 65536-byte bound.
TEST(Network, NoUsableAnswer) {
    struct Case {
        const char* name;
        std::string reply;
        std::size_t maxbody;
        std::string error;  // a part of the error
    };
    const std::string hundred(100, 'x');
    const std::string manyheaders = [] {
        std::string h = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i < 100; i++) h += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'y') + "\r\n";
        return h + "Content-Length: 0\r\n\r\n";
    }();
    // clang-format off
    const Case cases[] = {
        {"an announced body past the bound", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + hundred, 50,
         "the answer is longer than 50 bytes"},
        {"an unannounced body past the bound", "HTTP/1.0 200 OK\r\n\r\n" + hundred, 50,
         "the answer is longer than 50 bytes"},
        {"a chunked body past the bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n64\r\n" + hundred +
         "\r\n0\r\n\r\n", 99, "the answer is longer than 99 bytes"},
        {"a body where none may be", "HTTP/1.0 200 OK\r\n\r\nx", 0, "the answer is longer than 0 bytes"},
        {"endless headers", manyheaders, 1000, "the answer's headers are longer than 65536 bytes"},
        {"a connection cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nxx", 1000, "closed"},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", 1000, "HTTP/0.9"},
        {"nothing", "", 1000, "Empty reply"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Server server;
        ASSERT_GT(server.port, 0);
        net::Response response = getanswered(server, c.reply, c.maxbody);
        EXPECT_EQ(response.status, 0);
        EXPECT_TRUE(has(response.error, c.error)) << response.error;
        // The error must stay on a single line, even when libcurl's own detail text is appended.
        EXPECT_EQ(response.error.find('\n'), std::string::npos);
        // failed() builds a new Response, so bytes taken before the failure are not returned.
        EXPECT_EQ(response.body, "");
    }
}

// The bound is inclusive: a body of exactly maxbody bytes, announced or not, is accepted whole.
TEST(Network, BodyExactlyAtTheBound) {
    loopback::Server server;
    ASSERT_GT(server.port, 0);
    net::Request request;
    request.method = "GET";
    request.url = server.url("/");
    request.maxbody = 50;
    net::Response response =
        sendto(server, request, {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n" + std::string(50, 'x')});
    EXPECT_EQ(response.status, 200) << response.error;
    EXPECT_EQ(response.body, std::string(50, 'x'));
}

TEST(Network, NobodyListensAndThePasswordStaysOut) {
    int port = 0;
    {
        // The server is destroyed when this block ends, closing its listener, so the connection to
        // this port should be refused.
        loopback::Server closed;  // a port that was free a moment ago and is closed again
        port = closed.port;
    }
    ASSERT_GT(port, 0);
    net::Request request;
    request.method = "PROPFIND";
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/nubo/";
    request.user = "nubo";
    request.password = "hunter2";
    net::Response response = net::send(request);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
    // The error is passed through safeerror with the request's password, so "hunter2" must not
    // appear in it.
    EXPECT_FALSE(has(response.error, "hunter2")) << response.error;
}

TEST(Network, ThisMachineNeverThroughAProxy) {
    struct Case {
        const char* name;
        const char* noproxy;  // nullptr: not set
        const char* host;
    };
    // clang-format off
    const Case cases[] = {
        {"no exceptions set", nullptr, "127.0.0.1"},
        {"other exceptions set", "example.org,.example.net", "127.0.0.1"},
        {"by name", "example.org", "localhost"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Server server, proxy;  // the proxy listens but never answers
        ASSERT_GT(server.port, 0);
        setenv("http_proxy", proxy.url("").c_str(), 1);
        // When no value is given, no_proxy stays unset, which checks the list built from nothing.
        if (c.noproxy) setenv("no_proxy", c.noproxy, 1);
        net::Request request;
        request.method = "GET";
        request.url = "http://" + std::string(c.host) + ":" + std::to_string(server.port) + "/";
        request.timeoutms = 10000;
        net::Response response = sendto(server, request, {"HTTP/1.1 204 No Content\r\n\r\n"});
        // Both variables are cleared before the checks, so the next case, and any later test in
        // this process, starts without them.
        unsetenv("http_proxy");
        unsetenv("no_proxy");
        EXPECT_EQ(response.status, 204) << response.error;
        EXPECT_FALSE(proxy.pending());
    }
}

// A server that takes the connection and never answers: the request's cancel flag, set from another
// thread, ends it with its own error (not the time-out, far off), and a request whose flag is set
// already never connects.
TEST(Network, ACancelledRequestEndsAndOneCancelledBeforeNeverGoesOut) {
    // start() is never called, so the connection is accepted by the kernel into the backlog but
    // never read. libcurl connects and then waits for an answer that never comes, calling
    // watchcancel all the while.
    loopback::Server silent;  // listens, and never takes the connection
    ASSERT_GT(silent.port, 0);
    std::atomic<bool> cancel{false};
    net::Request request;
    request.method = "REPORT";
    request.url = silent.url("/nubo/cal/");
    // 45 seconds is far beyond the 300 ms before the flag is set, so a time-out cannot be what
    // ends the request.
    request.timeoutms = 45000;
    request.cancel = &cancel;
    std::thread closing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    net::Response response = net::send(request);
    closing.join();
    EXPECT_EQ(response.status, 0);
    // whyfailed checks answer.cancelled before anything else, so the error must equal
    // net::cancelled() exactly rather than a libcurl text.
    EXPECT_EQ(response.error, net::cancelled());

    loopback::Server another;
    ASSERT_GT(another.port, 0);
    // The flag is still set, so send must return before loading libcurl or connecting, and nothing
    // may be left pending on the new server.
    request.url = another.url("/nubo/cal/");
    response = net::send(request);
    EXPECT_EQ(response.error, net::cancelled());
    EXPECT_FALSE(another.pending()) << "a cancelled request reached the server";
}

// Four threads send five requests each, and one server thread answers all 20 in turn. Each test
// runs in its own process, so the first call to curllibrary races between threads here, and
// call_once must let exactly one of them load libcurl.
TEST(Network, ManyThreadsAtOnce) {
    constexpr int threads = 4, each = 5;
    loopback::Server server;
    ASSERT_GT(server.port, 0);
    // The number of replies equals the number of requests, so the server thread ends after the
    // last one and finish() does not have to wait out the 10-second limit.
    server.start(std::vector<std::string>(threads * each, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    std::vector<std::thread> clients;
    // Each thread writes only its own slot, and the slots are read only after every thread has
    // been joined.
    std::vector<int> good(threads, 0);
    for (int t = 0; t < threads; t++)
        clients.emplace_back([&, t] {
            for (int i = 0; i < each; i++) {
                net::Request request;
                request.method = "GET";
                request.url = server.url("/" + std::to_string(t) + "/" + std::to_string(i));
                net::Response response = net::send(request);
                // A wrong status or body is not counted, so any failure shows as a shortfall for
                // that thread.
                if (response.status == 200 && response.body == "ok") good[t]++;
            }
        });
    for (std::thread& client : clients) client.join();
    server.finish();
    for (int t = 0; t < threads; t++) EXPECT_EQ(good[t], each) << "thread " << t;
    // server.requests is read only after finish() has joined the server thread that filled it.
    EXPECT_EQ(server.requests.size(), static_cast<std::size_t>(threads * each));
}

}  // namespace
