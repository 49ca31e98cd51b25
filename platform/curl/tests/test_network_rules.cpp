// An error text as a caller may log it: one line, no password; an address read for where it goes.
#include <gtest/gtest.h>

#include "platform/network_rules.h"

namespace {

TEST(NetworkRules, SafeError) {
    struct Case {
        const char* name;
        std::string text, password, safe;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing to hide", "Couldn't connect to server", "pw", "Couldn't connect to server"},
        {"one line", "a\r\nb\tc", "", "a  b c"},
        {"the password masked wherever it is", "pw=hunter2, again hunter2", "hunter2", "pw=***, again ***"},
        {"no password, nothing masked", "hunter2", "", "hunter2"},
        {"a password that the mask holds", "a*b", "*", "a***b"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::safeerror(c.text, c.password), c.safe);
    }
}

// Where an address goes, as the plain-http warning and the refusal of credentials in it need to
// know: the host however it is written, and whatever stands before an '@' ahead of it.
TEST(NetworkRules, ParseAddress) {
    struct Case {
        std::string url;
        bool ok;
        std::string scheme, userinfo, host;
        bool loopback;
    };
    // clang-format off
    const Case cases[] = {
        {"http://127.0.0.1:5232/u/c/",              true,  "http",  "",            "127.0.0.1",   true},
        {"http://user@127.0.0.1/u/c/",              true,  "http",  "user",        "127.0.0.1",   true},
        {"http://user:SECRET@127.0.0.1:5232/u/c/",  true,  "http",  "user:SECRET", "127.0.0.1",   true},
        {"http://a:p@ss@host/c/",                   true,  "http",  "a:p@ss",      "host",        false},
        {"HTTPS://Dav.Example.ORG/c/",              true,  "https", "",            "dav.example.org", false},
        {"http://localhost/c/",                     true,  "http",  "",            "localhost",   true},
        {"http://LOCALHOST:80",                     true,  "http",  "",            "localhost",   true},
        {"http://127.1.2.3/",                       true,  "http",  "",            "127.1.2.3",   true},
        {"http://[::1]:5232/c/",                    true,  "http",  "",            "[::1]",       true},
        {"http://127.0.0.1.example.org/",           true,  "http",  "",            "127.0.0.1.example.org", false},
        {"http://localhost.example.org/",           true,  "http",  "",            "localhost.example.org", false},
        {"http://1270.0.0.1/",                      true,  "http",  "",            "1270.0.0.1",  false},
        {"http://host/dav/me@example.org/",         true,  "http",  "",            "host",        false},
        {"http://host?a@b",                         true,  "http",  "",            "host",        false},
        {"ftp://u:pw@host/",                        false, "ftp",   "u:pw",        "host",        false},
        {"http:///c/",                              false, "http",  "",            "",            false},
        {"127.0.0.1/c/",                            false, "",      "",            "",            false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const net::Address a = net::parseaddress(c.url);
        EXPECT_EQ(a.ok, c.ok);
        EXPECT_EQ(a.scheme, c.scheme);
        EXPECT_EQ(a.userinfo, c.userinfo);
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(net::loopback(a.host), c.loopback);
    }
}

}  // namespace
