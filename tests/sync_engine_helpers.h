// The sync engine's tests against a CalDAV collection held in the test (the fake network): the
// fixture, which runs each test with the changes asked for and with the whole listing, and what
// the tests ask of the requests made.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace motoretest {

inline constexpr int oggi = 3267;

inline Item box(int first, int last, int y, int state, const std::string& line1) {
    return Item{first, last, y, state, -1, 0, "", line1, "", "", "", ""};
}
inline const std::string identita = "00112233445566778899aabbccddeeff";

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
    // A sync of the table, as the command runs it, with room for `posto` items.
    Esitosync sync(const std::string& chi = identita, int posto = capacita) {
        const Copia prima = copiafoglio();
        Copia dopo = prima;
        const Esitosync r = sincronizza(1, collezione, chi, oggi, dopo, posto, sincronia);
        applicasync(prima, dopo, r, sincronia, oggi);
        return r;
    }

    Server server;
    Collezione collezione{"http://127.0.0.1:5232/u/c/", "u", "secret", ""};
    Statosync sincronia;
};

// A resource another program made, as it keeps it: what Nubo does not show must come back.
inline std::string straniero(const std::string& uid, const std::string& titolo) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261214\r\nDTEND;VALUE=DATE:20261215\r\nSUMMARY:" +
           titolo +
           "\r\nDESCRIPTION:Bring the plans\r\nLOCATION:Sala 3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
           "DESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// What each request from the `da`-th on asked for, in order.
inline std::vector<std::string> chieste(size_t da) {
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

inline int quante(const std::vector<std::string>& v, const std::string& che) {
    int n = 0;
    for (const std::string& x : v) n += x == che;
    return n;
}

// The hrefs the multigets from the `da`-th request on asked for.
inline int pernome(size_t da) {
    const std::vector<net::Request> tutte = fakenet::requests();
    int n = 0;
    for (size_t i = da; i < tutte.size(); i++)
        for (size_t at = tutte[i].body.find("<D:href>"); at != std::string::npos;
             at = tutte[i].body.find("<D:href>", at + 1))
            n++;
    return n;
}

// A fresh server holding `n` resources of another program.
inline void riempi(Server& server, int n) {
    const bool sincronia = server.sincronia;
    server = Server{};
    server.sincronia = sincronia;
    for (int k = 0; k < n; k++)
        server.risorse["/u/c/other-" + std::to_string(k) + ".ics"] = {
            "\"o" + std::to_string(k) + "\"", straniero("other-" + std::to_string(k), "Meeting " + std::to_string(k))};
}

}  // namespace motoretest
}  // namespace nubo
