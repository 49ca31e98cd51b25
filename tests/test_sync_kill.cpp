// A sync killed at any step of the save that keeps what it brought: the next start and sync find
// every item once, in the sheet and on the server, whatever the kill left of the sheet, its
// origins and the sync state.
#include <gtest/gtest.h>

#include <string>

#include "schedule/origins.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

constexpr int oggi = 3267;
const std::string identita = "00112233445566778899aabbccddeeff";

std::string straniero(int k) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:other-" + std::to_string(k) +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261214\r\nSUMMARY:Theirs " + std::to_string(k) +
           "\r\nLOCATION:Sala 3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class SyncKill : public Sheet {
protected:
    void SetUp() override {
        Sheet::SetUp();
        fakenet::reset();
        fakenet::sethandler([this](const net::Request& r) { return server.answer(r); });
    }
    void TearDown() override {
        fakenet::reset();
        Sheet::TearDown();
    }
    // One sync of sheet 1 as the command runs it: read, sync, and the sheet saved with its state.
    void sync() {
        std::string guasto;
        Statosync stato = leggistato(1, guasto);
        const Copia prima = copiafoglio();
        Copia dopo = prima;
        const Esitosync r = sincronizza(1, collezione, identita, oggi, dopo, capacita, stato);
        applicasync(prima, dopo, r, stato, oggi);
        if (tabellamodificata()) {
            allegaalsalvataggio(nomestato(1), testostato(stato));
            salva();
        } else {
            scrivistato(1, stato);
        }
    }

    Server server;
    Collezione collezione{"http://127.0.0.1:5232/u/c/", "u", "secret", ""};
};

TEST_F(SyncKill, AKillAtAnyStepOfTheSaveOfASyncBringsNothingInTwice) {
    const Item mio{oggi, oggi, 70, 1, -1, 0, "", "Mine", "", "", "", ""};
    const auto inizio = [&] {
        freshfolder();
        resetsheetfiles();
        server = Server{};
        for (int k = 0; k < 3; k++)
            server.risorse["/u/c/other-" + std::to_string(k) + ".ics"] = {"\"o\"", straniero(k)};
        settable({mio});
        salva();
    };
    inizio();
    const int start = fake::filechanges();
    sync();
    const int passi = fake::filechanges() - start;
    ASSERT_EQ(indice, 4);
    for (int k = 0; k <= passi; k++) {
        SCOPED_TRACE("killed after change " + std::to_string(k));
        inizio();
        fake::killfilechangesafter(k);
        sync();
        fake::killfilechangesafter(-1);
        // A new start: whatever the kill left, then two syncs.
        resetsheetfiles();
        reload();
        sync();
        reload();
        sync();
        reload();
        EXPECT_EQ(indice, 4);
        EXPECT_EQ(server.risorse.size(), 4u);
        for (int i = 0; i < indice; i++) EXPECT_FALSE(originedi(i).uid.empty()) << i;
    }
}

}  // namespace
}  // namespace nubo
