// The fake network the sync's tests run on: it records what went out, answers through the test's
// handler, and holds to the real network's rules, so a test on it does not pass where the real
// network would fail.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/network_rules.h"
#include "tests/fake_network/fake_network.h"

namespace {

// Builds a request with only method and url set; every other field keeps its default.
net::Request request(const std::string& method, const std::string& url) {
    net::Request r;
    r.method = method;
    r.url = url;
    return r;
}

TEST(FakeNetwork, NoServerWithoutAHandler) {
    fakenet::reset();
    net::Response response = net::send(request("GET", "https://dav.example.org/cal/"));
    // Without a handler there is no server, so the result is status 0 with an error, yet the
    // request is still recorded.
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, "no server");
    ASSERT_EQ(fakenet::requests().size(), 1u);
    EXPECT_EQ(fakenet::requests()[0].url, "https://dav.example.org/cal/");
}

TEST(FakeNetwork, HandlerAnswersAndEveryRequestIsKept) {
    fakenet::reset();
    fakenet::sethandler([](const net::Request& r) {
        net::Response response;
        response.status = r.method == "PUT" ? 201 : 207;
        response.headers = {{"ETag", "\"1\""}, {"Content-Type", "application/xml"}};
        response.body = "<multistatus/>";
        // A handler may look at what was sent so far.
        response.headers.push_back({"X-Count", std::to_string(fakenet::requests().size())});
        return response;
    });
    net::Request put = request("PUT", "http://127.0.0.1:5232/nubo/cal/a.ics");
    put.headers = {{"If-None-Match", "*"}};
    put.body = "BEGIN:VCALENDAR";
    put.user = "nubo";
    put.password = "pw";
    net::Response created = net::send(put);
    net::Response listed = net::send(request("PROPFIND", "http://127.0.0.1:5232/nubo/cal/"));
    EXPECT_EQ(created.status, 201);
    // Header names are matched without regard to case: "etag" finds the ETag the handler set.
    EXPECT_EQ(created.header("etag"), "\"1\"");
    EXPECT_EQ(created.header("content-type"), "application/xml");
    // X-Count is 1 for the first request, so a request is recorded before the handler sees it; for
    // the second it is 2.
    EXPECT_EQ(created.header("x-count"), "1");
    EXPECT_EQ(listed.status, 207);
    EXPECT_EQ(listed.header("x-count"), "2");
    std::vector<net::Request> made = fakenet::requests();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].method, "PUT");
    // The recorded request keeps the headers, body, user and password as they were sent.
    EXPECT_EQ(made[0].headers, put.headers);
    EXPECT_EQ(made[0].body, put.body);
    EXPECT_EQ(made[0].user, "nubo");
    EXPECT_EQ(made[0].password, "pw");
    EXPECT_EQ(made[1].method, "PROPFIND");
}

TEST(FakeNetwork, HoldsToTheRealRules) {
    fakenet::reset();
    fakenet::sethandler([](const net::Request&) {
        net::Response response;
        response.status = 200;
        response.body = std::string(100, 'x');
        return response;
    });
    net::Request refused = request("GET", "ftp://dav.example.org/");
    EXPECT_EQ(net::send(refused).error, "refused: the address is not http:// or https://");
    EXPECT_EQ(net::send(request("GET", "http://me:pw@dav.example.org/")).error,
              "refused: the address holds a user name or password");
    // Both refusals come before sending: the handler never runs and nothing is recorded.
    EXPECT_TRUE(fakenet::requests().empty()) << "a refused request never goes out";

    net::Request small = request("GET", "http://dav.example.org/");
    // maxbody of 99 is set against the handler's 100-byte body. The answer is dropped, giving
    // status 0 and an empty body in place of the 200.
    small.maxbody = 99;
    net::Response response = net::send(small);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, "the answer is longer than 99 bytes");
    EXPECT_EQ(response.body, "");
}

TEST(FakeNetwork, AHandlersErrorNeverShowsThePassword) {
    fakenet::reset();
    fakenet::sethandler([](const net::Request& r) {
        net::Response response;
        response.error = "cannot log in with " + r.password + "\nsecond line";
        return response;
    });
    net::Request r = request("GET", "http://dav.example.org/");
    r.user = "nubo";
    r.password = "hunter2";
    // The password in the handler's error becomes ***, and the newline becomes a space.
    EXPECT_EQ(net::send(r).error, "cannot log in with *** second line");
}

TEST(FakeNetwork, ResetForgetsHandlerAndRequests) {
    fakenet::reset();
    fakenet::sethandler([](const net::Request&) { return net::Response{200, "", {}, ""}; });
    EXPECT_EQ(net::send(request("GET", "http://dav.example.org/")).status, 200);
    // reset drops both the recorded requests and the handler, so the next send again finds no
    // server.
    fakenet::reset();
    EXPECT_TRUE(fakenet::requests().empty());
    EXPECT_EQ(net::send(request("GET", "http://dav.example.org/")).error, "no server");
}

// As the real one: a server that never answers holds the request until its cancel flag is set or
// its time passes, and a request cancelled before it goes out never does.
TEST(FakeNetwork, ARequestThatIsNeverAnsweredEndsWhenCancelledOrTimedOut) {
    fakenet::reset();
    fakenet::sethandler(fakenet::noanswer);
    std::atomic<bool> cancel{false};
    net::Request r = request("REPORT", "http://dav.example.org/cal/");
    r.cancel = &cancel;
    // The closing thread waits until the request is recorded. The cancel therefore comes while
    // send is held by the handler that never answers.
    std::thread closing([&] {
        while (fakenet::requests().empty()) std::this_thread::yield();
        cancel = true;
    });
    EXPECT_EQ(net::send(r).error, net::cancelled());
    closing.join();
    // The flag is still set, so this send ends as cancelled without being recorded.
    EXPECT_EQ(net::send(r).error, net::cancelled());
    EXPECT_EQ(fakenet::requests().size(), 1u) << "the second never went out";

    net::Request brief = request("REPORT", "http://dav.example.org/cal/");
    // With no cancel flag, the 5 ms limit ends the request with its own error.
    brief.timeoutms = 5;
    EXPECT_EQ(net::send(brief).error, "no whole answer within 5 ms");
}

TEST(FakeNetwork, FromTheSyncsThread) {
    fakenet::reset();
    fakenet::sethandler([](const net::Request&) { return net::Response{204, "", {}, ""}; });
    int answered = 0;
    // Fifty DELETEs go out from a second thread while this one reads requests(). Only that thread
    // writes answered, and it is read after join, so the sum is 50 times 204, which is 10200.
    std::thread sync([&] {
        for (int i = 0; i < 50; i++) answered += net::send(request("DELETE", "http://dav.example.org/a.ics")).status;
    });
    for (int i = 0; i < 50; i++) fakenet::requests();  // the test looks on meanwhile
    sync.join();
    EXPECT_EQ(answered, 50 * 204);
    EXPECT_EQ(fakenet::requests().size(), 50u);
}

}  // namespace
