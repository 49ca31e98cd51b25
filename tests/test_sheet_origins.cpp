// The origins of a sheet's items (the resources of other programs they stand for) and the sync's
// state are saved with the sheet: under one commit mark, backed up with it, read back whole, and
// a damaged file keeps the items.
#include <gtest/gtest.h>

#include "sync/state.h"
#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

Item item(int day, const std::string& text) { return Item{day, day + 1, 100, 1, -1, 0, "", text, "", "", "", ""}; }

const std::vector<Item> first = {item(10, "first")};
const std::vector<Item> second = {item(10, "second"), item(20, "second b")};

// A version with every byte a record could trip on: CR LF, "|", "%", NUL.
const std::string strana = std::string("BEGIN:VCALENDAR\r\nX:a|b%41\r\n", 27) + std::string(1, '\0') + "END\r\n";

void primo() {
    settable(first);
    mettiorigine(0, Origine{"uid|a%", "/c/a.ics", "V1"});
    allegaalsalvataggio(nomestato(1), "state one\r\n");
}
void secondo() {
    settable(second);
    mettiorigine(0, Origine{"uid|a%", "/c/a.ics", strana});
    mettiorigine(1, Origine{"uid-b", "", ""});
    allegaalsalvataggio(nomestato(1), "state two\r\n");
}

TEST_F(Sheet, OriginsAreReadBackAsTheyWereSavedWithTheirItems) {
    secondo();
    ASSERT_EQ(salva().esito, Esito::salvato);
    EXPECT_EQ(readfile("sync-state1"), "state two\r\n");
    reload();
    ASSERT_EQ(table(), second);
    EXPECT_EQ(originedi(0), (Origine{"uid|a%", "/c/a.ics", strana}));
    EXPECT_EQ(originedi(1), (Origine{"uid-b", "", ""}));
    EXPECT_FALSE(tabellamodificata());
    // An origin changed alone is a change to save.
    mettiorigine(1, Origine{"uid-b", "/c/b.ics", ""});
    EXPECT_TRUE(tabellamodificata());
}

TEST_F(Sheet, ASheetThatNeverMetAnotherProgramHasNoOriginsFile) {
    settable(second);
    salva();
    EXPECT_FALSE(exists("origin11.sch"));
}

TEST_F(Sheet, OriginsAndTheSyncStateLandWithTheirSheetOrNotAtAll) {
    primo();
    salva();
    secondo();
    fake::queuerandom({1});
    const int start = fake::filechanges();
    salva();
    const int steps = fake::filechanges() - start;
    for (int k = 0; k <= steps; k++) {
        SCOPED_TRACE("killed after change " + std::to_string(k));
        freshfolder();
        resetsheetfiles();  // a new machine: nothing read before
        primo();
        salva();
        secondo();
        fake::queuerandom({1});
        fake::killfilechangesafter(k);
        salva();
        fake::killfilechangesafter(-1);
        reload();
        if (table() == first) {
            EXPECT_EQ(originedi(0).versione, "V1");
            EXPECT_EQ(readfile("sync-state1"), "state one\r\n");
        } else {
            ASSERT_EQ(table(), second);
            EXPECT_EQ(originedi(0).versione, strana);
            EXPECT_EQ(readfile("sync-state1"), "state two\r\n");
        }
        // The backup of the pair has the origins of the same save.
        if (exists("datat11.sch.backup") && readfile("datat11.sch.backup") == "first||||\r\n") {
            EXPECT_NE(readfile("origin11.sch.backup").find("V1"), std::string::npos);
        }
    }
}

TEST_F(Sheet, ADamagedOriginsFileKeepsTheItemsAndSaysSo) {
    secondo();
    salva();
    const std::string intero = readfile("origin11.sch");
    for (const std::string& guasto : {std::string("garbage"), intero.substr(0, intero.size() - 9), std::string()}) {
        SCOPED_TRACE(guasto);
        writefile("origin11.sch", guasto);
        reload();
        EXPECT_EQ(table(), second);
        EXPECT_TRUE(drew("ERROR 087"));
        EXPECT_NE(originedi(0).versione, strana + "x");  // read as far as it is whole, nothing invented
    }
}

TEST_F(Sheet, ADamagedSyncStateIsRefusedWithAReason) {
    Statosync s{"http://h/u/c/", "t1", "", {{0, "u", "/u/c/u.ics", "\"e\"", 0x1234, false}}};
    ASSERT_TRUE(scrivistato(1, s));
    std::string guasto;
    EXPECT_EQ(leggistato(1, guasto).accordi.size(), 1u);
    EXPECT_EQ(guasto, "");
    const std::string intero = readfile("sync-state1");
    // clang-format off
    const std::pair<std::string, bool> casi[] = {
        {"", true},
        {"garbage\r\n", true},
        {intero.substr(0, intero.size() - 8), true},          // cut off before its last line
        {intero + "0|x|/y|e|1|0\r\n", true},                  // lines after its end
        {"url|http://h/u/c/\r\ntoken|t\r\n0|u|/u/c/u.ics|e|1|0\r\n", false},  // an earlier version's file
    };
    // clang-format on
    for (const auto& [testo, rotto] : casi) {
        SCOPED_TRACE(testo);
        writefile("sync-state1", testo);
        const Statosync letto = leggistato(1, guasto);
        EXPECT_EQ(!guasto.empty(), rotto);
        if (rotto) {
            EXPECT_TRUE(letto.accordi.empty());
        }
    }
    std::filesystem::remove(file("sync-state1"));
    EXPECT_TRUE(leggistato(1, guasto).accordi.empty());
    EXPECT_EQ(guasto, "");  // none at all is a first sync, not a fault
}

}  // namespace
}  // namespace nubo
