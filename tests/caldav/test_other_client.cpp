// Nubo's network seam and python3-caldav, another CalDAV client, on the same Radicale: what one
// writes the other reads.
#include <gtest/gtest.h>

#include "tests/caldav/calendar_texts.h"
#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

// caldav_client.py finds the calendar, the credentials and the CA file in these variables. Over
// http the last one carries whatever cafile the helper printed.
std::vector<std::string> environment(const Radicale& server) {
    return {"NUBO_CALDAV_CALENDAR=" + server.calendar, "NUBO_CALDAV_USER=" + server.user,
            "NUBO_CALDAV_PASSWORD=" + server.password, "NUBO_CALDAV_CAFILE=" + server.cafile};
}

TEST(OtherClient, ReadsWhatNuboWritesAndTheOtherWay) {
    // Each scheme gets its own Radicale, so the two rounds share no data.
    for (bool https : {false, true}) {
        SCOPED_TRACE(https ? "https" : "http");
        Radicale server(https);
        ASSERT_EQ(server.failure, "");

        net::Request r = server.request("PUT", server.calendar + "from-nubo.ics");
        // "If-None-Match: *" makes the PUT a creation only, which is why 201 is expected.
        r.headers = {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}};
        r.body = item("from-nubo", "Caff\xc3\xa8 with Rossi");
        net::Response created = net::send(r);
        ASSERT_EQ(created.status, 201) << created.error;
        Outcome read = runscript("caldav_client.py", {"read", "from-nubo"}, environment(server));
        EXPECT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, "Caff\xc3\xa8 with Rossi\n");

        Outcome written = runscript("caldav_client.py", {"write", "from-other", "Call Bianchi"}, environment(server));
        ASSERT_EQ(written.status, 0) << written.output;
        net::Request listing = server.request("REPORT", server.calendar);
        listing.headers = {{"Depth", "1"}, {"Content-Type", "application/xml"}};
        listing.body = synccollection("");
        net::Response listed = net::send(listing);
        ASSERT_EQ(listed.status, 207) << listed.error;
        std::string href;
        // Any href without "from-nubo" is taken to be the item the other client wrote. If there
        // are several, the last one wins.
        for (const std::string& h : hrefs(listed.body))
            if (h.find("from-nubo") == std::string::npos) href = h;
        ASSERT_NE(href, "") << listed.body;
        // The href is an absolute path and url ends in "/", so the leading "/" is dropped. For
        // example, "/nubo/calendar/x.ics" becomes url + "nubo/calendar/x.ics".
        net::Response got = net::send(server.request("GET", server.url + href.substr(1)));
        ASSERT_EQ(got.status, 200) << got.error << " for " << href;
        EXPECT_NE(got.body.find("SUMMARY:Call Bianchi"), std::string::npos) << got.body;
    }
}

}  // namespace
}  // namespace caldavtest
