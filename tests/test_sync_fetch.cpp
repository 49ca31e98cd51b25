// What a sync asks the server for, against a small CalDAV server held in the test: the version
// alone when nothing changed, the changes or the whole listing, fetches by name or in one query,
// no second request to a server that gave no answer, and nothing fetched that the sheet has no
// room for.
#include <gtest/gtest.h>

#include "tests/sync_engine_helpers.h"

namespace nubo {
namespace {

using namespace motoretest;

class SyncFetch : public SyncEngine {};

TEST_P(SyncFetch, AFullTableTakesNoMoreItemsAndSaysSo) {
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
    EXPECT_EQ(sincronia.fuori.size(), 1u) << e.errore;  // said even though the pass stopped at its put
    EXPECT_EQ(dettofuori(sincronia), "1 items of the server are left out: the sheet has no room for them");
}
TEST_P(SyncFetch, AnIdleSyncAsksOnlyTheCollectionsVersionAndListsAgainWhenEitherSideChanged) {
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
TEST_P(SyncFetch, MuchToFetchIsAskedForInOneQueryLittleByNameAndAnIdlePassAsksOnlyTheVersion) {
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

TEST_P(SyncFetch, WhatTheQueryRefusedOrLeftOutIsAskedForByNameAndEverythingComesIn) {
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

TEST_P(SyncFetch, AResourceTheQueryBringsUnaskedComesInWhenItIsListed) {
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

// A server that gives no answer would give none to the next request either: the pass ends at the
// first, where asking for the whole listing after the changes would wait as long again.
TEST_P(SyncFetch, AServerThatGivesNoAnswerEndsThePassAtItsFirstRequest) {
    const char* cases[] = {"no whole answer within 20000 ms", "Couldn't connect to server", "Connection reset by peer"};
    for (const char* why : cases) {
        SCOPED_TRACE(why);
        settable({box(oggi, oggi, 70, 1, "Never sent")});
        sincronia = Statosync{};
        server.prima = [&](const net::Request&) { return net::Response{0, why, {}, ""}; };
        const size_t da = fakenet::requests().size();
        const Esitosync e = sync();
        EXPECT_EQ(e.errore, nessunarisposta + why);
        EXPECT_EQ(chieste(da), std::vector<std::string>{"REPORT"});
        EXPECT_TRUE(server.risorse.empty());
    }
    // One that answered, past the bound, is there: the whole listing is asked for.
    sincronia = Statosync{};
    server.prima = [&](const net::Request& r) {
        return r.body.find("sync-collection") != std::string::npos
                   ? net::Response{207, "", {}, std::string((16u << 20) + 1, 'x')}
                   : net::Response{};
    };
    const size_t da = fakenet::requests().size();
    const Esitosync e = sync();
    EXPECT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(chieste(da), (std::vector<std::string>{"REPORT", "PROPFIND", "PUT"}));
}

// A collection larger than the sheet's room: only what fits is fetched, the rest is remembered as
// left out (not one warning each) and not fetched again until it changes and there is room.
TEST_P(SyncFetch, WhatTheSheetHasNoRoomForIsNeitherFetchedNorSaidOneByOne) {
    riempi(server, 300);
    settable({});
    sincronia = Statosync{};
    const auto passo = [&](int posto, int pernomeattesi, size_t fuori) {
        const size_t da = fakenet::requests().size();
        const Esitosync e = sync(identita, posto);
        EXPECT_TRUE(e.errore.empty()) << e.errore;
        EXPECT_TRUE(e.avvisi.empty()) << e.avvisi.size() << " warnings, the first: " << e.avvisi.front();
        EXPECT_EQ(indice, std::min(posto, 300));
        EXPECT_EQ(pernome(da), pernomeattesi);
        EXPECT_EQ(quante(chieste(da), "query"), 0);
        EXPECT_EQ(sincronia.fuori.size(), fuori);
    };
    {
        SCOPED_TRACE("the first sync takes what fits");
        passo(5, 5, 295);
    }
    {
        SCOPED_TRACE("the next fetches nothing");
        passo(5, 0, 295);
    }
    const std::string lasciato = "/u/c/other-99.ics";
    ASSERT_TRUE(sincronia.fuori.count(lasciato));
    server.edita(lasciato, "Bring the plans", "Bring other plans");
    server.cancella("/u/c/other-98.ics");
    {
        SCOPED_TRACE("one left out changed and one deleted, and still no room");
        passo(5, 0, 294);
        EXPECT_EQ(sincronia.fuori.at(lasciato), server.risorse.at(lasciato).etag);
    }
    {
        SCOPED_TRACE("room for three more");
        passo(8, 3, 291);
    }
    // The state keeps them across runs.
    ASSERT_TRUE(scrivistato(1, sincronia));
    std::string guasto;
    EXPECT_EQ(leggistato(1, guasto).fuori, sincronia.fuori);
    EXPECT_EQ(guasto, "");
}

// The window added items while the sync ran, so one it brought finds no room when it lands: it is
// left out as the sync leaves out, remembered even where the server is asked only for what changed
// since (and so would never name it again), and counted at every sync.
TEST_P(SyncFetch, ANewItemWithNoRoomLeftWhenItLandsIsRememberedAsLeftOut) {
    std::vector<Item> quasi(capacita - 2, box(oggi, oggi, 70, 2, "x"));
    settable(quasi);
    ASSERT_TRUE(sync().errore.empty());
    for (const char* k : {"1", "2"}) {
        const std::string p = std::string("/u/c/other-") + k + ".ics";
        server.risorse[p] = {std::string("\"o") + k + "\"", straniero(std::string("other-") + k, "Meeting")};
        server.cambiate.push_back(p);
    }
    const Copia prima = copiafoglio();
    Copia dopo = prima;
    const Esitosync r = sincronizza(1, collezione, identita, oggi, dopo, capacita, sincronia);
    ASSERT_EQ(r.nuovi, 2);
    mettielemento(indice++, Elemento{oggi, oggi, 120, 1, -1, 0, "", {"Added here", "", "", "", ""}});
    applicasync(prima, dopo, r, sincronia, oggi);
    ASSERT_EQ(indice, capacita);
    const std::map<std::string, std::string> lasciato{{"/u/c/other-2.ics", "\"o2\""}};
    EXPECT_EQ(sincronia.fuori, lasciato);

    const size_t da = fakenet::requests().size();
    const Esitosync e = sync();
    EXPECT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(sincronia.fuori, lasciato);
    EXPECT_EQ(pernome(da), 0);
}

INSTANTIATE_TEST_SUITE_P(Listings, SyncFetch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Changes" : "Whole"; });

}  // namespace
}  // namespace nubo
