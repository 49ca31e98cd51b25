// The sync form's check of an address (nubo::provacollezione) against real servers: a calendar
// collection passes; the server's root, a user's home and a path with nothing there are no
// calendar; a wrong password is refused; each failure has the kind the form words.
#include <gtest/gtest.h>

#include "sync/caldav.h"
#include "tests/caldav/servers.h"

namespace caldavtest {
namespace {

struct Case {
    const char* what;
    std::string url, password;
    bool passes;
    nubo::Intoppo kind;
};

void check(const std::vector<Case>& cases, const std::string& user, const std::string& cafile) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(nubo::provacollezione(nubo::Collezione{c.url, user, c.password, cafile}, error), c.passes) << error;
        if (!c.passes) {
            EXPECT_EQ(nubo::intoppodi(error), c.kind) << error;
        }
    }
}

TEST(Check, RadicaleSaysWhatAnAddressIs) {
    Radicale server;
    ASSERT_EQ(server.failure, "");
    using nubo::Intoppo;
    check({{"the calendar", server.calendar, server.password, true, Intoppo::altro},
           {"the calendar without its last slash", server.calendar.substr(0, server.calendar.size() - 1),
            server.password, true, Intoppo::altro},
           {"the server's root", server.url, server.password, false, Intoppo::noncalendario},
           {"the user's home", server.url + server.user + "/", server.password, false, Intoppo::noncalendario},
           {"nothing there", server.calendar + "nothing/", server.password, false, Intoppo::noncalendario},
           {"a wrong password", server.calendar, "wrong", false, Intoppo::password}},
          server.user, server.cafile);
}

TEST(Check, XandikosSaysWhatAnAddressIs) {
    if (!xandikosinstalled()) GTEST_SKIP() << "xandikos is not installed (apt-get install xandikos)";
    Xandikos server;
    ASSERT_EQ(server.failure, "");
    using nubo::Intoppo;
    check({{"the calendar", server.calendar, server.password, true, Intoppo::altro},
           {"the server's root", server.url, server.password, false, Intoppo::noncalendario},
           {"nothing there", server.calendar + "nothing/", server.password, false, Intoppo::noncalendario}},
          server.user, "");
}

TEST(Check, NoServerIsOffline) {
    std::string error;
    EXPECT_FALSE(nubo::provacollezione(nubo::Collezione{"http://127.0.0.1:9/c/", "u", "p", ""}, error));
    EXPECT_EQ(nubo::intoppodi(error), nubo::Intoppo::offline) << error;
}

}  // namespace
}  // namespace caldavtest
