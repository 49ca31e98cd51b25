// net::send over https to Radicale with a certificate made for this test: trusted only through
// the request's own certificate authority, and only for the address the certificate names.
#include <gtest/gtest.h>

#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Tls, TrustedThroughTheRequestsAuthorityOnly) {
    Radicale server(true);
    ASSERT_EQ(server.failure, "");
    ASSERT_EQ(server.url.rfind("https://127.0.0.1:", 0), 0u) << server.url;
    net::Request listing = server.request("PROPFIND", server.calendar);
    listing.headers = {{"Depth", "1"}};
    net::Response trusted = net::send(listing);
    EXPECT_EQ(trusted.status, 207) << trusted.error;
    EXPECT_FALSE(trusted.untrusted);

    std::string port = server.url.substr(server.url.rfind(':') + 1);
    struct Case {
        const char* name;
        std::string url, cafile, error;  // a part of the error
        bool untrusted;                  // the certificate, not the request, is at fault
    };
    // clang-format off
    const Case cases[] = {
        {"no authority of its own", server.calendar, "", "certificate", true},
        {"an authority file that is missing", server.calendar, server.cafile + ".missing", "CA", false},
        {"a name the certificate does not hold", "https://localhost:" + port + "/nubo/calendar/", server.cafile,
         "certificate", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::Request r = listing;
        r.url = c.url;
        r.cafile = c.cafile;
        net::Response refused = net::send(r);
        EXPECT_EQ(refused.status, 0);
        EXPECT_EQ(refused.untrusted, c.untrusted) << refused.error;
        EXPECT_TRUE(has(refused.error, c.error)) << refused.error;
        EXPECT_FALSE(has(refused.error, server.password)) << refused.error;
        EXPECT_EQ(refused.body, "");
    }
}

}  // namespace
}  // namespace caldavtest
