// The sync's query of a whole collection (nubo::prenditutte) against real servers, Radicale and
// xandikos: it brings every resource the listing names, with the ETag the listing gives and the data
// a multiget of it by name gives, whatever component it holds and however its name is escaped.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "sync/caldav.h"
#include "tests/caldav/calendar_texts.h"
#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

std::string component(const std::string& kind, const std::string& uid) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nubo//Tests//EN\r\nBEGIN:" + kind + "\r\nUID:" + uid +
           "\r\nDTSTAMP:20261212T120000Z\r\nDTSTART;VALUE=DATE:20261214\r\nSUMMARY:A " + kind + "\r\nEND:" + kind +
           "\r\nEND:VCALENDAR\r\n";
}

using Byhref = std::map<std::string, std::pair<std::string, std::string>>;  // href -> ETag, data

// The map is keyed by href, so a repeated href keeps the last resource's ETag and data.
Byhref byhref(const std::vector<nubo::Risorsa>& risorse) {
    Byhref m;
    for (const nubo::Risorsa& r : risorse) m[r.href] = {r.etag, r.dati};
    return m;
}

void querybringseverything(const nubo::Collezione& c) {
    // The hrefs are compared in decoded form. The expected key is the decoded collection path plus
    // the raw name, including the one with "è" and a space.
    const std::string folder = nubo::decodificato(nubo::percorsodi(c.url));
    // clang-format off
    const std::pair<std::string, std::string> resources[] = {
        {"event.ics",                   item("event", "An event")},
        {"todo.ics",                    component("VTODO", "todo")},
        {"journal.ics",                 component("VJOURNAL", "journal")},
        {"caff\xc3\xa8 e latte.ics",    item("caffe", "Caff\xc3\xa8")},
    };
    // clang-format on
    for (const auto& [name, text] : resources) {
        std::string etag, error;
        // With "" as the condition, each name is new to the server, so 201 Created is expected.
        const int status = nubo::mandarisorsa(c, folder + name, text, "", etag, error);
        ASSERT_EQ(status, 201) << name << ": " << error;
    }

    // The same collection is read three ways: in one query, as a listing of ETags, and as a
    // multiget of the listed hrefs.
    std::vector<nubo::Risorsa> all, listed, fetched;
    std::string error;
    ASSERT_TRUE(nubo::prenditutte(c, all, error)) << error;
    ASSERT_TRUE(nubo::elencorisorse(c, listed, error)) << error;
    std::vector<std::string> hrefs;
    for (const nubo::Risorsa& r : listed) hrefs.push_back(r.href);
    ASSERT_TRUE(nubo::prendirisorse(c, hrefs, fetched, error)) << error;

    const Byhref got = byhref(all);
    // Equal sizes together with the per-name lookups below mean nothing extra came back.
    ASSERT_EQ(got.size(), std::size(resources));
    for (const auto& [name, text] : resources) {
        SCOPED_TRACE(name);
        const auto r = got.find(folder + name);
        ASSERT_NE(r, got.end());
        EXPECT_NE(r->second.first, "");
        EXPECT_NE(r->second.second.find("UID:" + between(text, "UID:", "\r\n")), std::string::npos) << r->second.second;
    }
    // at() throws if the listing names an href that the query did not bring.
    for (const nubo::Risorsa& r : listed) EXPECT_EQ(got.at(r.href).first, r.etag) << r.href;
    // The multiget must give the same ETag and data for every href as the single query.
    EXPECT_EQ(got, byhref(fetched));
}

TEST(CollectionQuery, BringsEveryResourceWithItsDataFromRadicale) {
    Radicale server;
    ASSERT_EQ(server.failure, "");
    querybringseverything(nubo::Collezione{server.calendar, server.user, server.password, server.cafile});
}

TEST(CollectionQuery, BringsEveryResourceWithItsDataFromXandikos) {
    if (!xandikosinstalled()) GTEST_SKIP() << "xandikos is not installed (apt-get install xandikos)";
    Xandikos server;
    ASSERT_EQ(server.failure, "");
    querybringseverything(nubo::Collezione{server.calendar, server.user, server.password, ""});
}

}  // namespace
}  // namespace caldavtest
