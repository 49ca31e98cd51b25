// net::send against a real CalDAV server, Debian's Radicale: the exchanges a sync makes, item by
// item, from the first PUT to the DELETE, and what the server says to a wrong password.
#include <gtest/gtest.h>

#include "tests/caldav/calendar_texts.h"
#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `condition` is sent as the second header, for example {"If-None-Match", "*"} to create or
// {"If-Match", etag} to replace.
net::Response put(const Radicale& server, const std::string& url, const std::string& body,
                  const std::pair<std::string, std::string>& condition) {
    net::Request r = server.request("PUT", url);
    r.headers = {{"Content-Type", "text/calendar; charset=utf-8"}, condition};
    r.body = body;
    return net::send(r);
}

// Depth 1 on the calendar collection makes the server answer for its members too.
net::Response withbody(const Radicale& server, const std::string& method, const std::string& body) {
    net::Request r = server.request(method, server.calendar);
    r.headers = {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};
    r.body = body;
    return net::send(r);
}

TEST(Radicale, AnItemFromFirstPutToDelete) {
    Radicale server;
    ASSERT_EQ(server.failure, "");
    const std::string url = server.calendar + "nubo-1.ics";

    net::Response created = put(server, url, item("nubo-1", "Offer to Rossi"), {"If-None-Match", "*"});
    ASSERT_EQ(created.status, 201) << created.error << created.body;
    const std::string etag = created.header("etag");
    ASSERT_NE(etag, "");
    // The item now exists, so "If-None-Match: *" must be refused with 412.
    EXPECT_EQ(put(server, url, item("nubo-1", "again"), {"If-None-Match", "*"}).status, 412)
        << "a second first PUT of the same item";

    net::Response got = net::send(server.request("GET", url));
    ASSERT_EQ(got.status, 200) << got.error;
    EXPECT_EQ(got.header("etag"), etag);
    EXPECT_TRUE(has(got.header("content-type"), "text/calendar")) << got.header("content-type");
    EXPECT_TRUE(has(got.body, "SUMMARY:Offer to Rossi\r\n")) << got.body;

    net::Response full = withbody(server, "REPORT", synccollection(""));
    ASSERT_EQ(full.status, 207) << full.error;
    // This takes the text between "sync-token>" and the next "</", which is the token element's
    // content whatever prefix the server puts on it.
    const std::string token = between(full.body, "sync-token>", "</");
    EXPECT_NE(token, "") << full.body;
    EXPECT_TRUE(has(full.body, "/nubo-1.ics")) << full.body;

    // An If-Match that names no current version must change nothing.
    net::Response stale = put(server, url, item("nubo-1", "Offer to Bianchi"), {"If-Match", "\"not-the-etag\""});
    EXPECT_EQ(stale.status, 412) << stale.error;
    net::Response changed = put(server, url, item("nubo-1", "Offer to Bianchi"), {"If-Match", etag});
    // Any 2xx is accepted here, since the server may answer a replacement with either 200 or 204.
    ASSERT_GE(changed.status, 200) << changed.error;
    ASSERT_LT(changed.status, 300);
    const std::string newetag = changed.header("etag");
    // A changed item must get a new ETag, which the DELETE steps below depend on.
    EXPECT_NE(newetag, etag);

    net::Response listed = withbody(server, "PROPFIND", kpropfindetags);
    ASSERT_EQ(listed.status, 207) << listed.error;
    // The listing names the item by its full path under the helper's "/nubo/calendar/" collection.
    EXPECT_TRUE(has(listed.body, "/nubo/calendar/nubo-1.ics")) << listed.body;
    EXPECT_TRUE(has(listed.body, newetag)) << listed.body;

    net::Request remove = server.request("DELETE", url);
    remove.headers = {{"If-Match", etag}};
    // The first ETag belongs to the replaced version, so deleting with it must fail.
    EXPECT_EQ(net::send(remove).status, 412) << "a DELETE of a version that is gone";
    remove.headers = {{"If-Match", newetag}};
    net::Response removed = net::send(remove);
    EXPECT_GE(removed.status, 200) << removed.error;
    EXPECT_LT(removed.status, 300);
    EXPECT_EQ(net::send(server.request("GET", url)).status, 404);

    // Since the first listing the item changed and went: the changes say it is gone.
    net::Response since = withbody(server, "REPORT", synccollection(token));
    ASSERT_EQ(since.status, 207) << since.error;
    EXPECT_TRUE(has(since.body, "/nubo-1.ics")) << since.body;
    EXPECT_TRUE(has(since.body, "404")) << since.body;
    EXPECT_NE(between(since.body, "sync-token>", "</"), token);
}

TEST(Radicale, MakesACalendar) {
    Radicale server;
    ASSERT_EQ(server.failure, "");
    // The new calendar goes in the user's home, next to the helper's own collection.
    const std::string url = server.url + server.user + "/second/";
    net::Response made = net::send(server.request("MKCALENDAR", url));
    EXPECT_EQ(made.status, 201) << made.error << made.body;
    net::Response again = net::send(server.request("MKCALENDAR", url));
    // The second MKCALENDAR finds the calendar already there, so any 4xx or 5xx is accepted.
    EXPECT_GE(again.status, 400) << "a calendar made twice";
    // A creating PUT into it shows the new collection takes items.
    EXPECT_EQ(put(server, url + "a.ics", item("a", "in the second"), {"If-None-Match", "*"}).status, 201);
}

TEST(Radicale, WrongPasswordOrNone) {
    Radicale server;
    ASSERT_EQ(server.failure, "");
    struct Case {
        const char* name;
        std::string user, password;
    };
    // clang-format off
    const Case cases[] = {
        {"a wrong password", server.user, "not-" + server.password},
        {"an unknown user", "mallory", server.password},
        {"no user", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::Request r = server.request("PROPFIND", server.calendar);
        // These override the credentials that request() copied from the server.
        r.user = c.user;
        r.password = c.password;
        // Depth 0 asks about the collection alone.
        r.headers = {{"Depth", "0"}};
        net::Response response = net::send(r);
        EXPECT_EQ(response.status, 401);
        // An empty error means the exchange itself worked and the 401 is the server's answer.
        EXPECT_EQ(response.error, "");
        EXPECT_TRUE(has(response.header("www-authenticate"), "Basic")) << response.header("www-authenticate");
    }
}

}  // namespace
}  // namespace caldavtest
