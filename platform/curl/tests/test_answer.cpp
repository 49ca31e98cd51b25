// The answer's header lines as libcurl hands them over, one call per line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/curl/answer.h"

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Each line is handed over the way libcurl hands over one header line, as one call with size 1 and
// count equal to its length. The loop takes each line by copy because takeheader needs a writable
// char pointer. Only the headers that remain after the last line are compared, so a later status
// line dropping earlier headers shows up here.
Headers afterlines(const std::vector<std::string>& lines) {
    curlbackend::Answer answer;
    for (std::string line : lines) curlbackend::takeheader(line.data(), 1, line.size(), &answer);
    return answer.response.headers;
}

TEST(Answer, HeaderLines) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Headers headers;
    };
    // clang-format off
    const Case cases[] = {
        {"names in lower case, values trimmed", {"HTTP/1.1 200 OK\r\n", "ETag:\t \"a b\" \r\n", "SERVER:x\r\n", "\r\n"},
         {{"etag", "\"a b\""}, {"server", "x"}}},
        {"a later status line starts again", {"HTTP/1.1 100 Continue\r\n", "X-A: 1\r\n", "\r\n", "HTTP/1.1 201 Created\r\n",
         "Location: /a\r\n", "\r\n"}, {{"location", "/a"}}},
        {"a folded line joins the header before it", {"HTTP/1.1 200 OK\r\n", "X-Long: a\r\n", "  b\r\n", "\tc\r\n"},
         {{"x-long", "a b c"}}},
        {"a repeated name is kept twice", {"HTTP/1.1 200 OK\r\n", "DAV: 1\r\n", "DAV: 2\r\n"}, {{"dav", "1"}, {"dav", "2"}}},
        {"a line without a colon is no header", {"HTTP/1.1 200 OK\r\n", "garbage\r\n", "X-Empty:\r\n"}, {{"x-empty", ""}}},
        {"a value with a colon", {"HTTP/1.1 301 Moved\r\n", "Location: http://h:1/a\r\n"}, {{"location", "http://h:1/a"}}},
        {"a folded line with no header before it", {"HTTP/1.1 200 OK\r\n", " b\r\n"}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(afterlines(c.lines), c.headers);
    }
}

// Each filler line is 1012 bytes: 10 for the name, 1000 for the value and 2 for CRLF. 65536 / 1012
// is 64, so 64 lines fit (64768 bytes) and the 65th would make 65780 and must be refused with 0.
// This only holds if takeheader counts each line whole, and counts it even without a status line
// first. The cap of 1000 calls keeps the loop finite if the bound is never reached.
TEST(Answer, HeadersPastTheBoundStopTheTransfer) {
    curlbackend::Answer answer;
    std::string line = "X-Filler: " + std::string(1000, 'y') + "\r\n";
    std::size_t taken = 0, calls = 0;
    while (calls < 1000 && (taken = curlbackend::takeheader(line.data(), 1, line.size(), &answer)) == line.size())
        calls++;
    EXPECT_EQ(taken, 0u);
    EXPECT_TRUE(answer.headerstoolong);
    EXPECT_EQ(calls, curlbackend::kmaxheaderbytes / line.size());
}

// With a bound of 10, the first call adds 4 bytes and the second adds 2 x 2 = 4, which checks that
// size and count are multiplied, for 8 in all. The third call would bring the body to 11, so it is
// refused whole, and none of its 3 bytes are kept.
TEST(Answer, BodyUpToTheBound) {
    curlbackend::Answer answer;
    answer.maxbody = 10;
    std::string part = "abcd";
    EXPECT_EQ(curlbackend::takebody(part.data(), 1, 4, &answer), 4u);
    EXPECT_EQ(curlbackend::takebody(part.data(), 2, 2, &answer), 4u);
    EXPECT_FALSE(answer.bodytoolong);
    EXPECT_EQ(curlbackend::takebody(part.data(), 1, 3, &answer), 0u);
    EXPECT_TRUE(answer.bodytoolong);
    EXPECT_EQ(answer.response.body, "abcdabcd");
}

}  // namespace
