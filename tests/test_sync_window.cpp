// The window's sync: it starts after a load, runs beside the passes, and what it brings enters the
// table between two of them; the top bar says how it went. No sync file, no sync and no mark.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "common/lingua.h"
#include "interaction/reminders.h"
#include "interaction/syncing.h"
#include "schedule/history.h"
#include "sync/caldav.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

// An all-day event belonging to another program, stored on the fake server as other-1.ics. The
// tests that serve it expect it to come in as a second item whose first line is its SUMMARY,
// Dentist.
const char* const evento =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:other-1\r\n"
    "DTSTAMP:20261211T000000Z\r\nDTSTART;VALUE=DATE:20261211\r\nDTEND;VALUE=DATE:20261212\r\n"
    "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

class SyncWindow : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        fakenet::reset();
        // Every request the sync makes is answered by this fixture's server. A test changes what
        // comes back through server.risorse, or through server.prima, which answers before
        // anything else.
        fakenet::sethandler([this](const net::Request& r) { return server.answer(r); });
        // Each sync file written below leaves its last field empty. This variable is set for every
        // test and removed again in TearDown.
        setenv("NUBO_SYNC_PASSWORD", "secret", 1);
    }
    void TearDown() override {
        resetsyncing();
        unsetenv("NUBO_SYNC_PASSWORD");
        fakenet::reset();
        Input::TearDown();
    }
    // Passes until the sync they start is in (it runs on its own thread, in real time).
    static void untilsynced() {
        pass();  // the load; the sync starts in the pass after it
        // Each round runs a pass, moves the fake clock 10 ms and sleeps 2 ms of real time so the
        // sync thread can work. The loop stops once the next wake-up is more than 100 ms ahead,
        // which means the sync has ended and its next one is scheduled. It also stops after 500
        // rounds, which is at most about 1 s of sleep and 5000 ms of fake clock.
        int i = 0;
        do {
            pass();
            fake::advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (++i < 500 && svegliasync() <= plat::millisecs() + 100);
    }
    // The mark's colour, or none.
    static std::vector<fake::Call> mark() {
        std::vector<fake::Call> out;
        // Reads the calls of the last recorded pass, so callers run passrecorded first. The mark
        // is the rectangle drawn 30 px from the right edge at y 2.
        for (const fake::Call& c : fake::calls())
            if (c.op == "rect" && c.x == schermox - 30 && c.y == 2) out.push_back(c);
        return out;
    }
    Server server;
};

TEST_F(SyncWindow, AfterALoadTheSheetSyncsAndWhatCameInIsShownSavedAndNotUndoable) {
    server.risorse["/u/c/other-1.ics"] = {"\"v1\"", evento};
    load({box(T, T, 300, 1, "Mine")});
    // The sync file's first field is the sheet number. Here it is sheet 1, the sheet shown, so its
    // files are data11.sch and datat11.sch. The file is written after load, so only the reload
    // below finds it.
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    fake::hitkey(plat::kf1);  // read again: a load, so a sync
    untilsynced();
    // Two items: the sheet's own "Mine" and the Dentist event that came in.
    ASSERT_EQ(indice, 2);
    EXPECT_EQ(riga1[1], "Dentist");
    EXPECT_NE(readfile("datat11.sch").find("Dentist"), std::string::npos);  // saved
    EXPECT_EQ(server.risorse.size(), 2u);                                   // "Mine" went out
    EXPECT_TRUE(exists("sync-state1"));
    std::string detto;
    EXPECT_FALSE(annullapasso(detto));  // what came in is no step to undo
    passrecorded();
    ASSERT_EQ(mark().size(), 1u);
    // Green marks a sync that ended well.
    EXPECT_EQ(rgb(mark()[0]), (Rgb{90, 200, 90}));
}

TEST_F(SyncWindow, AServerDownLeavesTheSheetAndMarksItOffline) {
    load({box(T, T, 300, 1, "Mine")});
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    // Status 0 with this text stands for a connection that could not be made. Every request gets
    // it, so the sync reads as offline.
    server.prima = [](const net::Request&) { return net::Response{0, "connection refused", {}, ""}; };
    // A snapshot of both sheet files, so the test can check that the failed sync wrote nothing.
    const std::string prima = readfile("data11.sch") + readfile("datat11.sch");
    fake::hitkey(plat::kf1);
    untilsynced();
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(readfile("data11.sch") + readfile("datat11.sch"), prima);
    passrecorded();
    ASSERT_EQ(mark().size(), 1u);
    EXPECT_EQ(rgb(mark()[0]), (Rgb{150, 150, 150}));
    // It tries again within five minutes.
    EXPECT_LE(svegliasync(), plat::millisecs() + intervallosync);
}

TEST_F(SyncWindow, ASheetSwitchWaitsForTheSyncUnderWayWhichLandsOnItsOwnSheet) {
    server.risorse["/u/c/other-1.ics"] = {"\"v1\"", evento};
    load({box(T, T, 300, 1, "Mine")});
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    // Each request is held 30 ms of real time before the server answers, so the sync is still
    // running when F2 is pressed.
    server.prima = [](const net::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow server
        return net::Response{};
    };
    fake::hitkey(plat::kf1);
    pass(2);                                             // the load, then the sync starts
    // While a sync runs, the next wake-up stays close to now. This asserts that the switch really
    // comes during the sync.
    ASSERT_LT(svegliasync(), plat::millisecs() + 1000);  // under way
    fake::hitkey(plat::kf2);
    pass();
    // The switch waited for the sync. Sheet 2 is shown, the Dentist event was saved into sheet 1's
    // files, and sheet 2's file is still empty.
    EXPECT_EQ(numerodatabase, 2);
    EXPECT_NE(readfile("datat11.sch").find("Dentist"), std::string::npos);
    EXPECT_TRUE(readfile("datat12.sch").empty());
}

// A server that takes the request and never answers: the close gives the request up rather than
// wait for it, and saves what the window holds. (Waiting, the handler's time limit would pass first,
// and the sync would end with its time-out instead.)
TEST_F(SyncWindow, AClosingWindowAbandonsARequestThatNeverAnswersAndSaves) {
    load({box(T, T, 300, 1, "Mine")});
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    server.prima = fakenet::noanswer;
    fake::hitkey(plat::kf1);
    pass(2);  // the load, then the sync starts
    // Waits up to about 2000 ms of real time until the sync thread has sent its first request,
    // which never gets an answer.
    for (int i = 0; i < 2000 && fakenet::requests().empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(fakenet::requests().empty()) << "the sync never asked";
    // A change made after the sync started; the close must save it.
    riga1[0] = "Mine, changed";
    // Cleared so that only what the close says is counted.
    fake::errorlines().clear();
    shutdown();
    const std::vector<std::string>& detto = fake::errorlines();
    ASSERT_EQ(detto.size(), 1u);
    EXPECT_EQ(detto[0], "nubo: sync of sheet 1: no answer: the request was abandoned");
    EXPECT_EQ(fakenet::requests().size(), 1u);  // nothing asked after it
    EXPECT_NE(readfile("datat11.sch").find("Mine, changed"), std::string::npos);
}

TEST_F(SyncWindow, ASheetNotShownSyncsIntoItsOwnFilesAndTheShownOneStaysAsItWas) {
    server.risorse["/u/c/other-1.ics"] = {"\"v1\"", evento};
    // The sync file names sheet 2 while sheet 1 is the sheet loaded. The sync then writes only
    // sheet 2's files and sync state.
    writefile("sync", "2|http://127.0.0.1:5232/u/c/|u|\r\n");
    load({box(T, T, 300, 1, "Mine")});
    riga1[0] = "Mine, not saved yet";  // a change the sync of another sheet must not touch
    // No key is pressed: the load of sheet 1 is enough to start sheet 2's sync.
    untilsynced();
    EXPECT_EQ(numerodatabase, 1);
    ASSERT_EQ(indice, 1);
    EXPECT_EQ(riga1[0], "Mine, not saved yet");
    EXPECT_TRUE(tabellamodificata());
    EXPECT_EQ(readfile("datat11.sch").find("Dentist"), std::string::npos);
    EXPECT_NE(readfile("datat12.sch").find("Dentist"), std::string::npos);
    EXPECT_TRUE(exists("sync-state2"));
    passrecorded();
    EXPECT_TRUE(mark().empty());                                   // the sheet shown does not sync
    EXPECT_LE(svegliasync(), plat::millisecs() + intervallosync);  // sheet II's next sync

    fake::hitkey(plat::kf2);
    pass();
    // find returns 0, so the file begins with the unsaved change, written when the sheet was left.
    EXPECT_EQ(readfile("datat11.sch").find("Mine, not saved yet"), 0u);  // saved on leaving
    ASSERT_EQ(indice, 1);
    // Sheet 2 now shows its single item, the Dentist event that the sync brought in.
    EXPECT_EQ(riga1[0], "Dentist");
}

TEST_F(SyncWindow, AnAlarmThatCameIntoASheetNotShownIsWaitedFor) {
    // The clock is at 12:00 UTC with a one-hour offset. The alarm's trigger at 17:00 UTC is five
    // hours later: 1796990400 + 5 * 3600 = 1797008400.
    fake::setutcoffset(3600);
    fake::runclock(1796990400);  // 11 December 2026, 12:00 UTC
    server.risorse["/u/c/other-1.ics"] = {
        "\"v1\"",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:other-1\r\n"
        "DTSTAMP:20261211T000000Z\r\nDTSTART:20261211T180000Z\r\nDTEND:20261211T190000Z\r\nSUMMARY:Dentist\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:20261211T170000Z\r\n"
        "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"};
    writefile("sync", "2|http://127.0.0.1:5232/u/c/|u|\r\n");
    load({box(T, T, 300, 1, "Mine")});
    untilsynced();
    pass();
    ASSERT_NE(readfile("datat12.sch").find("Dentist"), std::string::npos);
    // Both allarmi[1] and allarme hold the trigger time, although the sheet that received the
    // alarm is not the one shown.
    EXPECT_EQ(ricordi.allarmi[1], 1796990400 + 5 * 3600);
    EXPECT_EQ(ricordi.allarme, 1796990400 + 5 * 3600);
}

// The sentence pointing at the mark shows, in the run's language.
std::string inlingua(const char* inglese, const char* italiano_) {
    // Chooses the expected sentence in the language of this run, so the test passes in either
    // language.
    return linguascelta == italiano ? italiano_ : inglese;
}

TEST_F(SyncWindow, PointedAtTheMarkSaysWhatTheLastSyncDid) {
    fake::setutcoffset(3600);
    // 12:00 UTC plus the 3600 s offset is 13:00 local time. That is the hour the offline sentence
    // in WhatStoppedASyncIsSaidInASentence shows.
    fake::runclock(1796990400);  // 11 December 2026, 13:00 in Rome
    server.risorse["/u/c/other-1.ics"] = {"\"v1\"", evento};
    load({box(T, T, 300, 1, "Mine")});
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    fake::hitkey(plat::kf1);
    untilsynced();
    EXPECT_EQ(statosync(), inlingua("Synced just now: 1 in, 1 out", "Sincronizzato ora: 1 ricevuti, 1 inviati"));
    // Two minutes and half a second later, the sentence says 2 minutes.
    fake::advance(2 * 60 * 1000 + 500);
    EXPECT_EQ(statosync(),
              inlingua("Synced 2 minutes ago: 1 in, 1 out", "Sincronizzato 2 minuti fa: 1 ricevuti, 1 inviati"));

    // True when the last recorded pass drew the current sync sentence as text.
    const auto detto = [] {
        for (const fake::Call& c : fake::calls())
            if (c.op == "text" && c.what == statosync()) return true;
        return false;
    };
    // The point (schermox - 28, 5) lies just inside the mark drawn at (schermox - 30, 2). Hovering
    // there shows the sentence; the middle of the screen hides it.
    fake::setmouse(schermox - 28, 5);
    passrecorded();
    EXPECT_TRUE(detto());
    fake::setmouse(schermox / 2, 300);
    passrecorded();
    EXPECT_FALSE(detto());
}

TEST_F(SyncWindow, WhatStoppedASyncIsSaidInASentence) {
    fake::setutcoffset(3600);
    fake::runclock(1796990400);
    load({box(T, T, 300, 1, "Mine")});
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    struct Caso {
        net::Response risposta;
        std::string detto;
    };
    // Both this case and the offline one have status 0. The untrusted flag is what sets the
    // certificate case apart.
    net::Response noncreduto{0, "SSL certificate problem: self-signed certificate", {}, ""};
    noncreduto.untrusted = true;
    // Status 0 gives offline, with the local hour. 401 means the password, 404 means not a
    // calendar. 500 gives the server failure followed by the engine's own English text, which
    // stays untranslated in the Italian sentence too.
    const Caso casi[] = {
        {{0, "connection refused", {}, ""}, inlingua("Offline since 13:00", "Non in linea dalle 13:00")},
        {noncreduto,
         inlingua("The server's certificate is not trusted", "Il certificato del server non \xe8 attendibile")},
        {{401, "", {}, ""}, inlingua("The password was not accepted", "La password non \xe8 stata accettata")},
        {{404, "", {}, ""}, inlingua("This address is not a calendar", "Questo indirizzo non \xe8 un calendario")},
        {{500, "", {}, ""},
         inlingua("The server failed: the listing of the collection answered 500",
                  "Errore del server: the listing of the collection answered 500")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.detto);
        // Clears the sync state before each case, so the sentence reflects only this case's sync.
        resetsyncing();
        server.prima = [&](const net::Request&) { return c.risposta; };
        fake::hitkey(plat::kf1);
        untilsynced();
        EXPECT_EQ(statosync(), c.detto);
    }
}

TEST(SyncTrouble, EachErrorOfTheRequestsHasItsKind) {
    // The status code in the text decides the kind. 401 and 403 mean the password. 301, 405 and an
    // unreadable multistatus mean not a calendar. 503 means the server. A 412, a missing
    // sync-token and the lone digit 4 all fall to altro.
    const std::pair<const char*, Intoppo> casi[] = {
        {"no answer: connection refused", Intoppo::offline},
        {"the server's certificate is not trusted: SSL certificate problem", Intoppo::certificato},
        {"the listing answered 401", Intoppo::password},
        {"the listing answered 403", Intoppo::password},
        {"the listing answered 301", Intoppo::noncalendario},
        {"the listing answered 405", Intoppo::noncalendario},
        {"the listing answered with no readable multistatus", Intoppo::noncalendario},
        {"the server refused an item: 503", Intoppo::server},
        {"the server refused an item: 412", Intoppo::altro},
        {"the changes of the collection came with no sync-token", Intoppo::altro},
        {"the listing answered 4", Intoppo::altro},
    };
    for (const auto& [errore, atteso] : casi) EXPECT_EQ(intoppodi(errore), atteso) << errore;
}

TEST_F(SyncWindow, WithoutASyncFileNothingSyncsOrShows) {
    load({box(T, T, 300, 1, "Mine")});
    fake::hitkey(plat::kf1);
    pass(3);
    EXPECT_TRUE(fakenet::requests().empty());
    passrecorded();
    EXPECT_TRUE(mark().empty());
    // INT64_MAX is a wake-up that never comes.
    EXPECT_EQ(svegliasync(), INT64_MAX);
    EXPECT_EQ(statosync(), "");
}

}  // namespace
}  // namespace nubo
