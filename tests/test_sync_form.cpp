// The sync set-up form: opened from the settings panel, it checks the collection before it keeps
// anything, says what is wrong in one sentence, asks before plain http and before a password file,
// and once kept the sheet syncs at once. Typing follows the fields' rules; the board's keys wait.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/lingua.h"
#include "interaction/syncform.h"
#include "interaction/syncing.h"
#include "platform/secrets.h"
#include "schedule/sheetfiles.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/fake_secrets/fake_secrets.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

const std::string indirizzo = "http://127.0.0.1:5232/u/c/";

class SyncForm : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        fakenet::reset();
        fakenet::sethandler([this](const net::Request& r) { return server.answer(r); });
        fakesecrets::clear();
        unsetenv("NUBO_SYNC_PASSWORD");
        server.password = "secret";
        load({box(T, T, 300, 1, "Mine")});
    }
    void TearDown() override {
        resetsyncing();
        fakesecrets::clear();
        fakenet::reset();
        Input::TearDown();
    }
    // The settings icon, then the panel's last row.
    static void apri() {
        clickat(schermox - 20, 20);
        clickat(schermox - 360, 340);
        ASSERT_TRUE(modulosync.aperto);
    }
    // Typed in one go, Tabs and Enter among the letters, then passes until the check is in.
    static void digita(const std::string& testo) {
        fake::type(testo);
        pass();
        for (int i = 0; i < 500 && modulosync.inverifica; i++) {
            pass();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Passes until the sync under way, if any, is in.
    static void finoallasync() {
        for (int i = 0; i < 500; i++) {
            pass();
            fake::advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (svegliasync() > plat::millisecs() + 100) return;
        }
    }
    // Nothing of a set-up is kept: no sync file, no password in the keyring or a file.
    void nientetenuto() const {
        EXPECT_FALSE(exists("sync"));
        EXPECT_FALSE(exists("sync-password"));
        EXPECT_FALSE(secrets::lookup(indirizzo, "u"));
    }
    Server server;
};

TEST_F(SyncForm, TheRightPasswordGoesToTheKeyringAndTheSheetSyncsAtOnce) {
    apri();
    digita(indirizzo + "\tu\tsecret\r");
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(readfile("sync"), "1|" + indirizzo + "|u|\r\n");
    EXPECT_EQ(secrets::lookup(indirizzo, "u"), "secret");
    EXPECT_FALSE(exists("sync-password"));
    finoallasync();
    EXPECT_EQ(server.risorse.size(), 1u);  // "Mine" went out
    EXPECT_EQ(statosync().rfind(lingua[testosincronizzato].substr(0, 4), 0), 0u) << statosync();
}

TEST_F(SyncForm, WhileTheCheckRunsTheFieldsStayAsTheyWereChecked) {
    server.prima = [](const net::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a slow server
        return net::Response{};
    };
    apri();
    fake::type(indirizzo + "\tu\tsecret\r");
    pass();
    ASSERT_TRUE(modulosync.inverifica);
    fake::type("\txyz");  // to the address, while the check of it runs
    digita("");
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(readfile("sync"), "1|" + indirizzo + "|u|\r\n");
    EXPECT_EQ(secrets::lookup(indirizzo, "u"), "secret");
}

TEST_F(SyncForm, WhatTheCheckFindsWrongIsSaidAndNothingIsKept) {
    struct Caso {
        const char* nome;
        std::function<net::Response(const net::Request&)> risposta;
        bool calendario;
        int detto;
    };
    net::Response noncreduto{0, "SSL certificate problem: self-signed certificate", {}, ""};
    noncreduto.untrusted = true;
    const auto dice = [](net::Response r) { return [r](const net::Request&) { return r; }; };
    const Caso casi[] = {
        {"a wrong password", nullptr, true, testopassword},
        {"a collection of no calendar", nullptr, false, testononcalendario},
        {"nothing there", dice({404, "", {}, ""}), true, testononcalendario},
        {"no answer", dice({0, "connection refused", {}, ""}), true, testononrisponde},
        {"a certificate not trusted", dice(noncreduto), true, testocertificato},
        {"a server fault", dice({500, "", {}, ""}), true, testoguastoserver},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        server.prima = c.risposta;
        server.calendario = c.calendario;
        apri();
        digita(indirizzo + "\tu\t" + (c.risposta || !c.calendario ? "secret" : "wrong") + "\r");
        EXPECT_TRUE(modulosync.aperto);
        EXPECT_EQ(modulosync.tono, Tonosync::errore);
        EXPECT_EQ(modulosync.detto.substr(0, 12), lingua[c.detto].substr(0, 12));
        nientetenuto();
        fake::hitkey(plat::kescape);
        pass();
        EXPECT_FALSE(modulosync.aperto);
    }
}

TEST_F(SyncForm, FieldsThatCannotBeKeptAreSaidBeforeAnyRequest) {
    const std::pair<std::string, int> casi[] = {
        {"ftp://127.0.0.1/u/c/\tu\tsecret\r", testoindirizzosync},
        {"https://u:p@127.0.0.1/u/c/\tu\tsecret\r", testoindirizzosync},
        {"127.0.0.1/u/c/\tu\tsecret\r", testoindirizzosync},
        {indirizzo + "\ta|b\tsecret\r", testobarra},
        {indirizzo + "\tu\t\r", testocredenziali},
        {indirizzo + "\t  \tsecret\r", testocredenziali},
    };
    for (const auto& [battuto, detto] : casi) {
        SCOPED_TRACE(battuto);
        apri();
        digita(battuto);
        EXPECT_EQ(modulosync.detto, lingua[detto]);
        EXPECT_TRUE(fakenet::requests().empty());
        nientetenuto();
        fake::hitkey(plat::kescape);
        pass();
    }
}

TEST_F(SyncForm, PlainHttpToAnotherMachineAndAPasswordFileEachWaitForASecondConnect) {
    fakesecrets::setrunning(false);
    const std::string altrove = "http://cal.example.org/u/c";
    apri();
    digita(altrove + "\tu\tsecret\r");
    EXPECT_EQ(modulosync.detto, lingua[testoinchiaro]);
    EXPECT_EQ(modulosync.tono, Tonosync::domanda);
    EXPECT_TRUE(fakenet::requests().empty());
    digita("\r");  // go on over plain http: checked, but no keyring to keep the password
    ASSERT_EQ(fakenet::requests().size(), 1u);
    EXPECT_EQ(fakenet::requests()[0].url, altrove + "/");
    EXPECT_EQ(modulosync.detto, lingua[testosenzaportachiavi]);
    EXPECT_FALSE(exists("sync"));
    EXPECT_FALSE(exists("sync-password"));
    // A change to what was typed asks again from the start.
    digita("x");
    digita("\b\r");
    EXPECT_EQ(modulosync.detto, lingua[testoinchiaro]);
    digita("\r");
    digita("\r");
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(readfile("sync-password"), "secret\r\n");
    EXPECT_TRUE(plat::privatefile(file("sync-password")));
    EXPECT_EQ(readfile("sync"), "1|" + altrove + "/|u|\r\n");
}

TEST_F(SyncForm, AFolderThisWindowCouldNotLockTakesNoSetUpAndNoOff) {
    writefile("sync", "1|" + indirizzo + "|u|\r\n");
    solalettura = true;
    apri();
    digita("secret\r");
    EXPECT_EQ(modulosync.detto, lingua[testononsalvato]);
    EXPECT_TRUE(fakenet::requests().empty());
    const Disposizionesync d = disposizionesync();
    clickat(d.spegni.x + 5, d.spegni.y + 5);
    EXPECT_TRUE(modulosync.aperto);
    EXPECT_EQ(readfile("sync"), "1|" + indirizzo + "|u|\r\n");
    EXPECT_FALSE(secrets::lookup(indirizzo, "u"));
    solalettura = false;
}

TEST_F(SyncForm, OffTakesTheSheetAwayCancelKeepsItAndTheFormShowsWhatIsKept) {
    const std::string prima = "1|" + indirizzo + "|u|/etc/ca.pem\r\n2|https://h.example/c/|v|\r\n";
    writefile("sync", prima);
    apri();
    EXPECT_EQ(modulosync.campi[campoindirizzo], indirizzo);
    EXPECT_EQ(modulosync.campi[campoutente], "u");
    EXPECT_EQ(modulosync.attivo, campopassword);
    const Disposizionesync d = disposizionesync();
    clickat(d.annulla.x + 5, d.annulla.y + 5);
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(readfile("sync"), prima);
    // The same address keeps its authority file when the password is typed again.
    apri();
    digita("secret\r");
    EXPECT_EQ(readfile("sync"), "2|https://h.example/c/|v|\r\n1|" + indirizzo + "|u|/etc/ca.pem\r\n");
    apri();
    clickat(d.spegni.x + 5, d.spegni.y + 5);
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(readfile("sync"), "2|https://h.example/c/|v|\r\n");
    finoallasync();
    EXPECT_EQ(statosync(), "");
}

TEST_F(SyncForm, TypingEditsAtTheCursorPastesOneLineAndKeepsTheBoardsKeys) {
    apri();
    digita("htps://h/c/");
    for (int i = 0; i < 9; i++) fake::hitkey(plat::kleft), pass();
    digita("t");
    fake::hitkey(plat::kend);
    pass();
    digita("\b\b");
    EXPECT_EQ(modulosync.campi[campoindirizzo], "https://h/");
    fake::hitkey(plat::khome);
    pass();
    fake::hitkey(plat::kdelete);
    pass();
    EXPECT_EQ(modulosync.campi[campoindirizzo], "ttps://h/");
    // A paste takes the first line, without control codes, into the field that has the cursor.
    fake::clipboard() = "us\ter\nsecond line";
    digita("\t");
    ctrl('V');
    EXPECT_EQ(modulosync.campi[campoutente], "user");
    // A field holds so many characters; a long one scrolls to keep the cursor in view.
    digita("\t" + std::string(300, 'p'));
    EXPECT_EQ(modulosync.campi[campopassword].size(), lunghezzecampi[campopassword]);
    passrecorded();
    bool mascherata = false;
    for (const fake::Call& c : fake::calls()) {
        EXPECT_EQ(c.what.find("ppp"), std::string::npos) << "the password shows";
        mascherata = mascherata || (c.op == "text" && c.what.find("*****") == 0);
    }
    EXPECT_TRUE(mascherata);
    EXPECT_GT(modulosync.primi[campopassword], 0u);
    // The sheet keys and undo wait for the board, and are not kept for then.
    fake::hitkey(plat::kf2);
    ctrl('Z');
    pass();
    EXPECT_EQ(numerodatabase, 1);
    fake::hitkey(plat::kescape);
    pass(2);
    EXPECT_FALSE(modulosync.aperto);
    EXPECT_EQ(numerodatabase, 1);
    EXPECT_EQ(indice, 1);
}

}  // namespace
}  // namespace nubo
