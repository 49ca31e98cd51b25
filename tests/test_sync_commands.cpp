// The sync commands as the command line runs them, on the fake data folder and a CalDAV collection
// held in the test: what they refuse at set-up, how they read a sync file edited by hand, and what
// they say of a collection larger than the sheet.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/ics_helpers.h"

namespace nubo {
namespace {

class SyncCommands : public Ics {
protected:
    void SetUp() override {
        Ics::SetUp();
        fakenet::reset();
        fakenet::sethandler([this](const net::Request& r) { return server.answer(r); });
        setenv("NUBO_SYNC_PASSWORD", "secret", 1);
    }
    void TearDown() override {
        unsetenv("NUBO_SYNC_PASSWORD");
        fakenet::reset();
        Ics::TearDown();
    }
    // Everything the command said, on either stream.
    std::string tutto() const { return detto() + errore(); }
    static int righe(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

    Server server;
};

// An event of another program, as the collection holds it.
std::string evento(int k) {
    return calendario("BEGIN:VEVENT\r\nUID:other-" + std::to_string(k) +
                      "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261214\r\nDTEND;VALUE=DATE:20261215\r\n"
                      "SUMMARY:Meeting " +
                      std::to_string(k) + "\r\nEND:VEVENT\r\n");
}

TEST_F(SyncCommands, SetUpRefusesAPasswordInTheAddressAndAnAuthorityFileItCannotUse) {
    std::filesystem::create_directories(fuori("a-folder"));
    const std::string credenziali =
        "nubo: --sync-setup takes the address without a user name or password in it: give the user with --user, "
        "and the password in the keyring, NUBO_SYNC_PASSWORD or the sync-password file\n"
        "Try 'nubo --help' for the commands.\n";
    struct Case {
        std::vector<std::string> argomenti;
        int esito;
        std::string detto;
    };
    // clang-format off
    const Case cases[] = {
        {{"--sync-setup", "http://me:SECRET@127.0.0.1:5232/u/c/", "--user", "me"}, 2, credenziali},
        {{"--sync-setup", "https://SECRET@dav.example.org/u/c/", "--user", "me"}, 2, credenziali},
        {{"--sync-setup", "ftp://me:SECRET@dav.example.org/", "--user", "me"}, 2, credenziali},
        {{"--sync-setup", "https://dav.example.org/u/c/", "--user", "me", "--ca-file", fuori("none.pem")}, 1,
         "nubo: --ca-file " + fuori("none.pem") + " is not there; nothing was set up\n"},
        {{"--sync-setup", "https://dav.example.org/u/c/", "--user", "me", "--ca-file", fuori("a-folder")}, 1,
         "nubo: --ca-file " + fuori("a-folder") + " is not a file; nothing was set up\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argomenti[1] + " " + c.argomenti.back());
        EXPECT_EQ(comando(c.argomenti), c.esito);
        EXPECT_EQ(tutto(), c.detto);
        EXPECT_FALSE(exists("sync"));
    }
    // A relative path is kept from the root, so a sync started elsewhere finds it.
    scrivifuori("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    const std::string relativo = std::filesystem::relative(fuori("ca.pem")).string();
    ASSERT_EQ(comando({"--sync-setup", "https://dav.example.org/u/c/", "--user", "me", "--ca-file", relativo}), 0)
        << errore();
    const std::string riga = readfile("sync");
    EXPECT_EQ(riga.rfind("1|https://dav.example.org/u/c/|me|/", 0), 0u) << riga;
    EXPECT_TRUE(std::filesystem::equivalent(
        riga.substr(riga.find("|/") + 1, riga.find_last_not_of("\r\n") - riga.find("|/")), fuori("ca.pem")));
}

TEST_F(SyncCommands, AHandEditedSyncFileIsReadOneLineASheetAndNeverEchoedRaw) {
    foglio(1, {Item{oggi, oggi, 70, 1, -1, 0, "", "Mine", "", "", "", ""}});
    std::string file;
    for (int i = 0; i < 10000; i++) file += "1|http://127.0.0.1:5232/u/c/|u|\r\n";
    file += "2|http://me:SECRET@127.0.0.1:5232/u/c/|u|\r\n";     // a password in the address
    file += "3|http://127.0.0.1:5232/u/c/\x1b[2J\x07|u\rX\r\n";  // control bytes, cut by a CR
    writefile("sync", file);
    EXPECT_EQ(comando({"--sync"}), 0) << tutto();
    const std::string e = errore();
    EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
    EXPECT_EQ(righe(e), 1) << e;
    EXPECT_EQ(e,
              "nubo: line 10001 of the sync file is left out: its address holds a user name or password (set sheet 2 "
              "up again with --sync-setup) (and 1 more such lines)\n");
    EXPECT_EQ(detto(), "sheet 1: 1 sent, 0 updated, 0 added, 0 concluded (gone from the server), 0 conflict copies\n");
    EXPECT_EQ(server.risorse.size(), 1u);

    // Alone, the damaged line is shown on one line, without its control bytes.
    writefile("sync", "3|http://127.0.0.1:5232/u/c/\x1b[2J\x07|u" + std::string(200, 'x') + "\r\n");
    EXPECT_EQ(comando({"--sync"}), 1);
    const std::string pulita = "3|http://127.0.0.1:5232/u/c/?[2J?|u";
    EXPECT_EQ(errore().substr(0, errore().find('\n') + 1), "nubo: line 1 of the sync file cannot be read: " + pulita +
                                                               std::string(80 - pulita.size(), 'x') + "...\n");
    // A password in a damaged line is not shown either.
    writefile("sync", "9|https://me:SECRET@dav.example.org/u/c/|u|\r\n");
    comando({"--sync"});
    EXPECT_EQ(errore().find("SECRET"), std::string::npos) << errore();
    EXPECT_NE(errore().find("9|https://***@dav.example.org/u/c/|u|"), std::string::npos) << errore();

    // Another address for a sheet already named: its last line counts, and that is said.
    writefile("sync", "1|http://127.0.0.1:5232/u/old/|u|\r\n1|http://127.0.0.1:5232/u/c/|u|\r\n");
    const size_t da = fakenet::requests().size();
    EXPECT_EQ(comando({"--sync"}), 0) << tutto();
    EXPECT_EQ(errore(), "nubo: sheet 1 is set up more than once in the sync file: its last line counts\n");
    for (size_t i = da; i < fakenet::requests().size(); i++)
        EXPECT_EQ(fakenet::requests()[i].url.find("/old/"), std::string::npos);
}

// Whatever a hand or another program left in the sync file reaches the terminal without its
// control bytes, C1 ones included.
TEST_F(SyncCommands, NoControlByteOfTheSyncFileReachesTheTerminal) {
    unsetenv("NUBO_SYNC_PASSWORD");
    writefile("sync",
              "1|http://127.0.0.1:5232/u/c/|pro\x1b[2Jbe\x07\x9b\x85|\r\n"
              "2|http://127.0.0.1:5232/u/\x90\x1b]0;x\x07|u\r\x9d\r\n");
    EXPECT_EQ(comando({"--sync"}), 1);
    const std::string e = errore();
    EXPECT_NE(e.find("no password for pro?[2Jbe??? at "), std::string::npos) << e;
    for (const char c : tutto()) {
        const unsigned char b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7f && !(b >= 0x80 && b < 0xa0))) << static_cast<int>(b);
    }
}

// A sync file or a sync state that is there but is no file to read is named for what it is, and
// neither the set-up nor a sync replaces it.
TEST_F(SyncCommands, ASyncFileOrStateThatCannotBeReadIsSaidSoAndLeftAsItIs) {
    struct Case {
        const char* name;
        void (*make)(const std::string& at);
        const char* perche;
    };
    // clang-format off
    const Case cases[] = {
        {"FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "is not a regular file"},
        {"folder", [](const std::string& at) { std::filesystem::create_directory(at); }, "is not a regular file"},
        {"link to a device", [](const std::string& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "is not a regular file"},
        {"larger than any", [](const std::string& at) {
             std::ofstream(at).put('1');
             std::filesystem::resize_file(at, 100u << 20);
         }, "is larger than 64 MB"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file("sync"));
        std::filesystem::remove_all(file("sync-state1"));
        c.make(file("sync"));
        const auto tipo = std::filesystem::symlink_status(file("sync")).type();
        EXPECT_EQ(comando({"--sync"}), 1);
        EXPECT_NE(tutto().find(std::string("Nubo-data ") + c.perche + ", so no sheet is synced"), std::string::npos)
            << tutto();
        EXPECT_EQ(comando({"--sync-setup", "http://127.0.0.1:5232/u/c/", "--user", "u"}), 1);
        EXPECT_EQ(std::filesystem::symlink_status(file("sync")).type(), tipo);

        std::filesystem::remove_all(file("sync"));
        writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
        c.make(file("sync-state1"));
        const auto tipostato = std::filesystem::symlink_status(file("sync-state1")).type();
        EXPECT_EQ(comando({"--sync"}), 1);
        EXPECT_NE(errore().find("sheet 1 not synced: sync-state1 in "), std::string::npos) << errore();
        EXPECT_NE(errore().find(std::string("Nubo-data ") + c.perche + "; it is left as it is"), std::string::npos)
            << errore();
        EXPECT_EQ(std::filesystem::symlink_status(file("sync-state1")).type(), tipostato);
        EXPECT_TRUE(server.risorse.empty());
    }
}

TEST_F(SyncCommands, PlainHttpIsWarnedOfOnlyForAnotherMachine) {
    struct Case {
        const char* url;
        bool avvertito;
    };
    const Case cases[] = {{"http://127.0.0.1:5232/u/c/", false}, {"http://LOCALHOST:5232/u/c/", false},
                          {"http://[::1]:5232/u/c/", false},     {"http://127.0.0.2:5232/u/c/", false},
                          {"http://dav.example.org/u/c/", true}, {"https://dav.example.org/u/c/", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        writefile("sync", std::string("1|") + c.url + "|u|\r\n");
        comando({"--sync"});
        EXPECT_EQ(errore().find("plain http") != std::string::npos, c.avvertito) << errore();
    }
}

// Sheets on a server that gave no answer are not made to wait for it again in the same run; a
// sheet on another server syncs.
TEST_F(SyncCommands, AServerThatGaveNoAnswerIsNotAskedAgainForAnotherSheet) {
    writefile("sync",
              "1|https://dav.example.org/u/c/|u|\r\n2|https://dav.example.org/u/c2/|u|\r\n"
              "3|http://127.0.0.1:5232/u/c/|u|\r\n");
    server.prima = [](const net::Request& r) {
        return r.url.find("dav.example.org") != std::string::npos
                   ? net::Response{0, "no whole answer within 20000 ms", {}, ""}
                   : net::Response{};
    };
    EXPECT_EQ(comando({"--sync"}), 1);
    EXPECT_EQ(errore(),
              "nubo: sheet 1 not fully synced: no answer: no whole answer within 20000 ms\n"
              "nubo: sheet 2 not synced: no answer: its server gave none to sheet 1\n");
    EXPECT_EQ(detto(), "sheet 3: 0 sent, 0 updated, 0 added, 0 concluded (gone from the server), 0 conflict copies\n");
    int lontane = 0;
    for (const net::Request& r : fakenet::requests()) lontane += r.url.find("dav.example.org") != std::string::npos;
    EXPECT_EQ(lontane, 1);
}

// 1003 resources for a sheet of 1000 items: one line says how many were left out, the exit status
// says the sync was not whole, and the next sync fetches nothing it cannot place.
TEST_F(SyncCommands, ACollectionLargerThanTheSheetSaysSoOnceAndIsNotFetchedAgain) {
    for (int k = 0; k < capacita + 3; k++)
        server.risorse["/u/c/other-" + std::to_string(k) + ".ics"] = {"\"o" + std::to_string(k) + "\"", evento(k)};
    writefile("sync", "1|http://127.0.0.1:5232/u/c/|u|\r\n");
    const std::string lasciati = "nubo: sheet 1: 3 items of the server are left out: the sheet has no room for them\n";
    EXPECT_EQ(comando({"--sync"}), 1);
    EXPECT_EQ(errore(), lasciati);
    EXPECT_EQ(letto(1).size(), static_cast<size_t>(capacita));

    const size_t da = fakenet::requests().size();
    EXPECT_EQ(comando({"--sync"}), 1);
    EXPECT_EQ(errore(), lasciati);
    for (size_t i = da; i < fakenet::requests().size(); i++)
        EXPECT_EQ(fakenet::requests()[i].body.find("calendar-data"), std::string::npos) << "a fetch";
}

}  // namespace
}  // namespace nubo
