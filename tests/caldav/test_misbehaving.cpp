// net::send against servers that get HTTP wrong on purpose: each request ends within its bounds
// with status 0 and a clear error, never hangs and never keeps a part of an answer.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Misbehaving, EveryRequestEndsWithinItsBounds) {
    struct Case {
        const char* mode;
        int timeoutms;
        std::string error;  // a part of the error
    };
    // clang-format off
    const Case cases[] = {
        {"silent", 1500, "no whole answer within 1500 ms"},
        {"drip", 1500, "no whole answer within 1500 ms"},  // bytes keep coming, the time limit still holds
        {"endless", 20000, "the answer is longer than 16777216 bytes"},
        {"cut", 20000, "Transferred a partial file"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Misbehaving server(c.mode);
        ASSERT_EQ(server.failure, "");
        net::Request r;
        r.method = "REPORT";
        r.url = server.url;
        r.headers = {{"Depth", "1"}};
        r.body = "<sync-collection xmlns=\"DAV:\"/>";
        r.timeoutms = c.timeoutms;
        auto start = std::chrono::steady_clock::now();
        net::Response response = net::send(r);
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(response.status, 0);
        EXPECT_TRUE(has(response.error, c.error)) << response.error;
        EXPECT_EQ(response.body, "");
        // A loose bound: a busy machine may be slow, but never twice the limit plus seconds.
        EXPECT_LT(took.count(), c.timeoutms + 5000);
    }
}

}  // namespace
}  // namespace caldavtest
