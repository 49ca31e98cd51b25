// The sync's pass against a small CalDAV server held in the test (the fake network), for what a
// real server rarely does on cue: a version changed between the listing and the put, answers that
// are errors or nonsense, a connection that dies half-way, a table with no room left.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "schedule/items.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

constexpr int oggi = 3267;

Item box(int first, int last, int y, int state, const std::string& line1) {
    return Item{first, last, y, state, -1, 0, "", line1, "", "", "", ""};
}
const std::string identita = "00112233445566778899aabbccddeeff";

// Each test runs twice: with the changes asked for (sync-collection) and with the whole listing.
class SyncEngine : public Sheet, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Sheet::SetUp();
        fakenet::reset();
        fakenet::sethandler([this](const net::Request& r) { return server.answer(r); });
        server.sincronia = GetParam();
    }
    void TearDown() override {
        fakenet::reset();
        Sheet::TearDown();
    }
    // A sync of the table, as the command runs it.
    Esitosync sync(const std::string& chi = identita) {
        const Copia prima = copiafoglio();
        Copia dopo = prima;
        const Esitosync r = sincronizza(1, collezione, chi, oggi, dopo, capacita, sincronia);
        applicasync(prima, dopo, r, sincronia, oggi);
        return r;
    }

    Server server;
    Collezione collezione{"http://127.0.0.1:5232/u/c/", "u", "secret", ""};
    Statosync sincronia;
};

TEST_P(SyncEngine, AnItemChangedOnTheServerAfterTheListingIsKeptAsAConflictCopyNextTime) {
    settable({box(oggi, oggi + 1, 70, 1, "Fix the boiler")});
    ASSERT_EQ(sync().mandati, 1);
    ASSERT_EQ(server.risorse.size(), 1u);
    const std::string p = server.risorse.begin()->first;

    // Changed here, and on the server between this machine's listing and its put.
    riga1[0] = "Mine";
    bool editato = false;
    server.prima = [&](const net::Request& r) {
        if (r.method == "PUT" && !editato) server.edita(p, "Fix the boiler", "Theirs"), editato = true;
        return net::Response{};
    };
    const Esitosync a = sync();
    EXPECT_TRUE(a.errore.empty()) << a.errore;
    EXPECT_EQ(a.mandati, 0);  // 412: nothing overwritten unseen

    const Esitosync b = sync();
    EXPECT_EQ(b.conflitti, 1);
    ASSERT_EQ(indice, 2);
    EXPECT_EQ(riga1[0], "Mine");
    EXPECT_EQ(riga1[1], "Conflict copy: Theirs");
    EXPECT_EQ(stato[1], 6);
    EXPECT_NE(server.risorse.at(p).dati.find("Mine"), std::string::npos);  // this version won on the server
}

// The window goes on while a sync runs on a copy of the items.
TEST_P(SyncEngine, WhatTheWindowChangesDuringASyncIsKeptAndSettledAsAConflictNextTime) {
    settable({box(oggi, oggi, 70, 1, "One")});
    ASSERT_EQ(sync().mandati, 1);
    const std::string p = server.risorse.begin()->first;
    server.edita(p, "One", "Theirs");

    const Copia prima = copiafoglio();
    Copia dopo = prima;
    const Esitosync r = sincronizza(1, collezione, identita, oggi, dopo, capacita, sincronia);
    ASSERT_EQ(r.ricevuti, 1);
    riga1[0] = "Mine";  // edited in the window meanwhile
    mettielemento(indice++, Elemento{oggi, oggi, 120, 1, -1, 0, "", {"Added here", "", "", "", ""}});
    applicasync(prima, dopo, r, sincronia, oggi);
    EXPECT_EQ(riga1[0], "Mine");
    EXPECT_EQ(indice, 2);

    const Esitosync e = sync();
    EXPECT_EQ(e.conflitti, 1);
    ASSERT_EQ(indice, 3);
    EXPECT_EQ(riga1[2], "Conflict copy: Theirs");
    EXPECT_NE(server.risorse.at(p).dati.find("Mine"), std::string::npos);
    EXPECT_EQ(server.risorse.size(), 3u);  // "Added here" and the copy went too
}

TEST_P(SyncEngine, ServerFaultsLeaveTheTableAndTheStateAsTheyWere) {
    struct Case {
        const char* name;
        net::Response answer;
    } cases[] = {
        {"no answer", net::Response{0, "connection refused", {}, ""}},
        {"an error status", net::Response{500, "", {}, "boom"}},
        {"nonsense", net::Response{207, "", {}, "<<<not xml"}},
        {"another XML", net::Response{207, "", {}, "<?xml version=\"1.0\"?><html/>"}},
        {"an empty body", net::Response{207, "", {}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settable({box(oggi, oggi, 70, 1, "Here")});
        sincronia = Statosync{};
        server.prima = [&](const net::Request&) { return c.answer; };
        const Esitosync e = sync();
        EXPECT_FALSE(e.errore.empty());
        EXPECT_FALSE(e.cambiato);
        EXPECT_EQ(indice, 1);
        EXPECT_TRUE(sincronia.accordi.empty());
        EXPECT_TRUE(server.risorse.empty());
    }
}

TEST_P(SyncEngine, AConnectionCutHalfWayLosesNothingAndTheNextSyncCatchesUp) {
    settable({box(oggi, oggi, 70, 1, "One"), box(oggi, oggi, 120, 1, "Two")});
    ASSERT_EQ(sync().mandati, 2);
    const std::string p = server.risorse.begin()->first;
    server.edita(p, "One", "One, edited elsewhere");
    riga1[1] = "Two, edited here";
    int richieste = 0;
    server.prima = [&](const net::Request&) {
        // The listing goes through; the fetch after it finds the connection gone.
        return ++richieste == 2 ? net::Response{0, "connection reset", {}, ""} : net::Response{};
    };
    EXPECT_FALSE(sync().errore.empty());
    EXPECT_EQ(riga1[0], "One");
    EXPECT_EQ(riga1[1], "Two, edited here");

    server.prima = nullptr;
    const Esitosync e = sync();
    EXPECT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(riga1[0], "One, edited elsewhere");
    EXPECT_EQ(e.mandati, 1);
    EXPECT_EQ(indice, 2);
}

TEST_P(SyncEngine, AFullTableTakesNoMoreItemsAndSaysSo) {
    std::vector<Item> pieno(capacita, box(oggi, oggi, 70, 2, "x"));
    settable({box(oggi, oggi, 70, 1, "Other machine's")});
    sync("ffeeddccbbaa99887766554433221100");  // another data folder's
    sincronia = Statosync{};
    ASSERT_EQ(server.risorse.size(), 1u);
    settable(pieno);
    server.prima = [&](const net::Request& r) {
        return r.method == "PUT" ? net::Response{507, "", {}, ""} : net::Response{};  // no room there either
    };
    const Esitosync e = sync();
    EXPECT_EQ(indice, capacita);
    ASSERT_FALSE(e.avvisi.empty()) << e.errore;
    EXPECT_NE(e.avvisi.front().find("full"), std::string::npos);
}

TEST_P(SyncEngine, AnItemDeletedByAnotherClientIsConcludedAndSentAgainOnlyWhenChangedHere) {
    settable({box(oggi, oggi, 70, 1, "Job"), box(oggi, oggi, 120, 2, "Note")});
    ASSERT_EQ(sync().mandati, 2);
    for (const auto& [p, x] : std::map<std::string, Server::Risorsa>(server.risorse)) server.cancella(p);
    const Esitosync e = sync();
    EXPECT_EQ(e.conclusi, 2);
    EXPECT_EQ(stato[0], 6);  // a job is concluded; a note stays as it is
    EXPECT_EQ(stato[1], 2);
    EXPECT_TRUE(server.risorse.empty());
    EXPECT_EQ(sync().mandati, 0);
    riga1[1] = "Note, changed";
    EXPECT_EQ(sync().mandati, 1);
    EXPECT_EQ(server.risorse.size(), 1u);
}

TEST_P(SyncEngine, AnIdleSyncAsksOnlyTheCollectionsVersionAndListsAgainWhenEitherSideChanged) {
    settable({box(oggi, oggi, 70, 1, "One"), box(oggi, oggi, 120, 1, "Two")});
    ASSERT_EQ(sync().mandati, 2);
    std::vector<std::string> metodi;
    server.prima = [&](const net::Request& r) {
        metodi.push_back(r.method + (r.body.find("getctag") != std::string::npos ? " version" : ""));
        return net::Response{};
    };
    const auto richieste = [&](auto&& fai) {
        metodi.clear();
        fai();
        return metodi;
    };
    // The listing: the changes report, or, where the server refuses it, the whole collection.
    const std::vector<std::string> lista =
        GetParam() ? std::vector<std::string>{"REPORT"} : std::vector<std::string>{"REPORT", "PROPFIND"};
    const auto poi = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> versione{"PROPFIND version"};
    // Its own puts changed the version: the first pass after them lists once, and agrees.
    EXPECT_EQ(richieste([&] { sync(); }), poi(versione, lista));
    EXPECT_EQ(richieste([&] { sync(); }), versione);
    server.edita(server.risorse.begin()->first, "One", "One, edited elsewhere");
    EXPECT_EQ(richieste([&] { EXPECT_EQ(sync().ricevuti, 1); }), poi(poi(versione, lista), {"REPORT"}));  // and a fetch
    EXPECT_EQ(riga1[0], "One, edited elsewhere");
    riga1[1] = "Two, edited here";
    EXPECT_EQ(richieste([&] { EXPECT_EQ(sync().mandati, 1); }), poi(lista, {"PUT"}));
    // A server that keeps no version is listed every time.
    server.versione = false;
    for (int i = 0; i < 2; i++) EXPECT_EQ(richieste([&] { sync(); }), poi(versione, lista));
}

// A resource another program made, as it keeps it: what Nubo does not show must come back.
std::string straniero(const std::string& uid, const std::string& titolo) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261214\r\nDTEND;VALUE=DATE:20261215\r\nSUMMARY:" +
           titolo +
           "\r\nDESCRIPTION:Bring the plans\r\nLOCATION:Sala 3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
           "DESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST_P(SyncEngine, ALostStateOrAnotherAddressNeverBringsAnItemInTwice) {
    const std::string altrove = "http://127.0.0.1:5232/u/typo/";
    // clang-format off
    const std::pair<const char*, std::function<void()>> casi[] = {
        {"the state lost", [&] { sincronia = Statosync{}; }},
        {"a failed sync to a mistyped address", [&] {
             const Collezione giusta = collezione;
             collezione.url = altrove;
             server.prima = [](const net::Request& r) {
                 return r.url.find("/typo/") != std::string::npos ? net::Response{404, "", {}, ""} : net::Response{};
             };
             EXPECT_FALSE(sync().errore.empty());
             server.prima = nullptr;
             collezione = giusta;
         }},
        {"the state pointed at another address", [&] { sincronia.url = altrove; }},
    };
    // clang-format on
    for (const auto& [nome, guasto] : casi) {
        SCOPED_TRACE(nome);
        server = Server{};
        server.sincronia = GetParam();
        sincronia = Statosync{};
        for (int k = 0; k < 3; k++)
            server.risorse["/u/c/other-" + std::to_string(k) + ".ics"] = {
                "\"o" + std::to_string(k) + "\"", straniero("other-" + std::to_string(k), "Meeting")};
        settable({box(oggi, oggi, 70, 1, "Mine")});
        ASSERT_TRUE(sync().errore.empty());
        ASSERT_EQ(indice, 4);
        ASSERT_EQ(server.risorse.size(), 4u);
        guasto();
        const Esitosync e = sync();
        EXPECT_TRUE(e.errore.empty()) << e.errore;
        EXPECT_EQ(e.nuovi, 0);
        EXPECT_EQ(indice, 4);
        EXPECT_EQ(server.risorse.size(), 4u);
    }
}

// What was left out is remembered until it changes: it is not fetched and read at every pass.
TEST_P(SyncEngine, AResourceLeftOutIsFetchedAgainOnlyOnceItChanges) {
    std::string annullato = straniero("off-1", "Called off");
    annullato.insert(annullato.find("SUMMARY:"), "STATUS:CANCELLED\r\n");
    const std::string p = "/u/c/off-1.ics";
    server.risorse[p] = {"\"x1\"", annullato};
    server.cambiate.push_back(p);
    int prese = 0;
    server.prima = [&](const net::Request& r) {
        prese += r.method == "REPORT" && r.body.find("sync-collection") == std::string::npos;
        return net::Response{};
    };
    Esitosync e = sync();
    EXPECT_EQ(prese, 1);
    EXPECT_EQ(e.avvisi, std::vector<std::string>{"a resource was left out: cancelled"});
    for (int k = 0; k < 2; k++) {
        // Kept with the state, which the next pass reads again.
        ASSERT_TRUE(scrivistato(1, sincronia));
        std::string guasto;
        sincronia = leggistato(1, guasto);
        ASSERT_EQ(guasto, "");
        prese = 0;
        e = sync();
        EXPECT_EQ(prese, 0);
        EXPECT_TRUE(e.avvisi.empty()) << e.avvisi.front();
    }
    server.edita(p, "STATUS:CANCELLED", "STATUS:CONFIRMED");
    prese = 0;
    e = sync();
    EXPECT_EQ(prese, 1);
    EXPECT_EQ(e.nuovi, 1);
    EXPECT_EQ(riga1[0], "Called off");
}

TEST_P(SyncEngine, ChangesToDifferentFieldsOnBothSidesAreMergedWithNoCopy) {
    server.risorse["/u/c/other-1.ics"] = {"\"o1\"", straniero("other-1", "Meeting")};
    settable({});
    ASSERT_EQ(sync().nuovi, 1);
    giornoinizio[0]++, giornofine[0]++;                                          // moved here
    server.edita("/u/c/other-1.ics", "Bring the plans", "Bring the new plans");  // its text there
    const Esitosync e = sync();
    EXPECT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.conflitti, 0);
    ASSERT_EQ(indice, 1);
    EXPECT_EQ(riga2[0], "Bring the new plans");
    const std::string& la = server.risorse.at("/u/c/other-1.ics").dati;
    EXPECT_NE(la.find("DTSTART;VALUE=DATE:20261215"), std::string::npos) << la;
    EXPECT_NE(la.find("Bring the new plans"), std::string::npos);
    EXPECT_NE(la.find("LOCATION:Sala 3"), std::string::npos);
    EXPECT_NE(la.find("TRIGGER:-PT15M"), std::string::npos);

    // The same field changed both ways keeps both versions.
    riga1[0] = "Ours";
    server.edita("/u/c/other-1.ics", "SUMMARY:Meeting", "SUMMARY:Theirs");
    EXPECT_EQ(sync().conflitti, 1);
    EXPECT_EQ(riga1[0], "Ours");
}

TEST_P(SyncEngine, AStoppedSyncPutsNothingMoreAndKeepsWhatItDid) {
    settable({box(oggi, oggi, 70, 1, "One"), box(oggi, oggi, 120, 1, "Two")});
    Copia dopo = copiafoglio();
    std::atomic<bool> fermo{true};
    const Esitosync e = sincronizza(1, collezione, identita, oggi, dopo, capacita, sincronia, &fermo);
    EXPECT_FALSE(e.errore.empty());
    EXPECT_EQ(e.mandati, 0);
    EXPECT_TRUE(server.risorse.empty());
    EXPECT_EQ(sync().mandati, 2);  // the next one does it all
}

// What each request from the `da`-th on asked for, in order.
std::vector<std::string> chieste(size_t da) {
    const std::vector<net::Request> tutte = fakenet::requests();
    std::vector<std::string> v;
    for (size_t i = da; i < tutte.size(); i++) {
        const std::string& b = tutte[i].body;
        v.push_back(b.find("calendar-query") != std::string::npos      ? "query"
                    : b.find("calendar-multiget") != std::string::npos ? "multiget"
                    : b.find("getctag") != std::string::npos           ? "version"
                                                                       : tutte[i].method);
    }
    return v;
}

int quante(const std::vector<std::string>& v, const std::string& che) {
    int n = 0;
    for (const std::string& x : v) n += x == che;
    return n;
}

// The hrefs the multigets from the `da`-th request on asked for.
int pernome(size_t da) {
    const std::vector<net::Request> tutte = fakenet::requests();
    int n = 0;
    for (size_t i = da; i < tutte.size(); i++)
        for (size_t at = tutte[i].body.find("<D:href>"); at != std::string::npos;
             at = tutte[i].body.find("<D:href>", at + 1))
            n++;
    return n;
}

// A fresh server holding `n` resources of another program.
void riempi(Server& server, int n) {
    const bool sincronia = server.sincronia;
    server = Server{};
    server.sincronia = sincronia;
    for (int k = 0; k < n; k++)
        server.risorse["/u/c/other-" + std::to_string(k) + ".ics"] = {
            "\"o" + std::to_string(k) + "\"", straniero("other-" + std::to_string(k), "Meeting " + std::to_string(k))};
}

TEST_P(SyncEngine, MuchToFetchIsAskedForInOneQueryLittleByNameAndAnIdlePassAsksOnlyTheVersion) {
    struct Case {
        const char* name;
        int sulserver, cambiate;  // 0 changed: the first sync of them all
        int query, multiget;
    };
    // clang-format off
    const Case cases[] = {
        {"a first sync of 250",          250,   0, 1, 0},
        {"a first sync of one batch",    100,   0, 0, 1},
        {"150 of 250 changed elsewhere", 250, 150, 1, 0},
        {"150 of 400 changed elsewhere", 400, 150, 0, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        riempi(server, c.sulserver);
        sincronia = Statosync{};
        settable({});
        if (c.cambiate) {
            ASSERT_EQ(sync().nuovi, c.sulserver);
            for (int k = 0; k < c.cambiate; k++)
                server.edita("/u/c/other-" + std::to_string(k) + ".ics", "Bring the plans", "Bring the new plans");
        }
        const size_t da = fakenet::requests().size();
        const Esitosync e = sync();
        EXPECT_TRUE(e.errore.empty()) << e.errore;
        EXPECT_EQ(c.cambiate ? e.ricevuti : e.nuovi, c.cambiate ? c.cambiate : c.sulserver);
        EXPECT_EQ(indice, c.sulserver);
        EXPECT_EQ(riga2[0], c.cambiate ? "Bring the new plans" : "Bring the plans");
        const std::vector<std::string> v = chieste(da);
        EXPECT_EQ(quante(v, "query"), c.query);
        EXPECT_EQ(quante(v, "multiget"), c.multiget);
        EXPECT_EQ(server.versioni, c.cambiate);  // nothing put

        const size_t poi = fakenet::requests().size();
        const Esitosync idle = sync();
        EXPECT_EQ(idle.ricevuti + idle.nuovi + idle.mandati, 0);
        EXPECT_EQ(chieste(poi), std::vector<std::string>{"version"});
    }
}

TEST_P(SyncEngine, WhatTheQueryRefusedOrLeftOutIsAskedForByNameAndEverythingComesIn) {
    // A server that answers the query so, whatever is asked.
    const auto dice = [](int status, const std::string& body, const std::string& error = "") {
        return [=](const net::Request&) { return net::Response{status, error, {}, body}; };
    };
    const std::string vuota = "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"></multistatus>";
    Server meta;  // every other resource: a server whose query sees less than its listing
    struct Case {
        const char* name;
        std::function<net::Response(const net::Request&)> query;  // nullptr: the server's own refusal
        int chiestepernome;
    };
    // clang-format off
    const Case cases[] = {
        {"it refuses the report", nullptr,                                               250},
        {"an error status",       dice(501, "not implemented"),                          250},
        {"not a multistatus",     dice(200, "<html>hello</html>"),                       250},
        {"nonsense",              dice(207, "<<<not xml"),                               250},
        {"past the size bound",   dice(207, std::string((16u << 20) + 1, 'x')),          250},
        {"no answer",             dice(0, "", "connection reset"),                       250},
        {"an empty multistatus",  dice(207, vuota),                                      250},
        {"half of them",          [&](const net::Request& r) { return meta.answer(r); }, 125},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        riempi(server, 250);
        meta = server;
        for (int k = 0; k < 250; k += 2) meta.risorse.erase("/u/c/other-" + std::to_string(k) + ".ics");
        server.interrogazione = c.query != nullptr;
        server.prima = [&](const net::Request& r) {
            return c.query && r.body.find("calendar-query") != std::string::npos ? c.query(r) : net::Response{};
        };
        sincronia = Statosync{};
        settable({});
        const size_t da = fakenet::requests().size();
        const Esitosync e = sync();
        EXPECT_TRUE(e.errore.empty()) << e.errore;
        EXPECT_EQ(e.nuovi, 250);
        EXPECT_EQ(indice, 250);
        const std::vector<std::string> v = chieste(da);
        EXPECT_EQ(quante(v, "query"), 1);
        EXPECT_EQ(pernome(da), c.chiestepernome);  // each once
        EXPECT_EQ(quante(v, "multiget"), (c.chiestepernome + 99) / 100);
    }
}

TEST_P(SyncEngine, AResourceTheQueryBringsUnaskedComesInWhenItIsListed) {
    riempi(server, 250);
    settable({});
    // Made by another client between this pass's listing and its query.
    server.prima = [&](const net::Request& r) {
        if (r.body.find("calendar-query") != std::string::npos && !server.risorse.count("/u/c/late.ics")) {
            server.risorse["/u/c/late.ics"] = {"\"late\"", straniero("late", "Late")};
            server.cambiate.push_back("/u/c/late.ics");
        }
        return net::Response{};
    };
    const Esitosync e = sync();
    EXPECT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.nuovi, 250);
    EXPECT_EQ(sync().nuovi, 1);
    EXPECT_EQ(indice, 251);
    EXPECT_EQ(riga1[250], "Late");
}

INSTANTIATE_TEST_SUITE_P(Listings, SyncEngine, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Changes" : "Whole"; });

}  // namespace
}  // namespace nubo
