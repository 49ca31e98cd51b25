// The sync's pass against a small CalDAV server held in the test (the fake network), for what a
// real server rarely does on cue: a version changed between the listing and the put, answers that
// are errors or nonsense, a connection that dies half-way, a state lost, changes on both sides.
#include <gtest/gtest.h>

#include "tests/sync_engine_helpers.h"

namespace nubo {
namespace {

using namespace motoretest;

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

INSTANTIATE_TEST_SUITE_P(Listings, SyncEngine, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Changes" : "Whole"; });

}  // namespace
}  // namespace nubo
