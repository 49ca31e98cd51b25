// Looking for a text in the items' lines: the Latin-1 case folding and the search of a sheet's
// folded lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/search.h"

namespace nubo {
namespace {

// Beyond the listed cases, the loop over all 256 bytes checks that folding is idempotent and
// counts how many bytes it changes.
TEST(Search, EveryLatin1CapitalFoldsToItsSmallLetterAndNothingElseChanges) {
    // clang-format off
    const std::pair<int, int> cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {'`', '`'}, {'{', '{'},
        {0xC0, 0xE0},  // À
        {0xC9, 0xE9},  // É
        {0xD6, 0xF6},  // Ö
        {0xD8, 0xF8},  // Ø
        {0xDE, 0xFE},  // Þ
        {0xD7, 0xD7},  // × has no small form
        {0xDF, 0xDF},  // ß
        {0xF7, 0xF7},  // ÷
        {0xFF, 0xFF},  // ÿ, whose capital is not Latin-1
        {0xB5, 0xB5},  // µ
        {0, 0}, {'\n', '\n'},
    };
    // clang-format on
    for (auto [c, want] : cases) EXPECT_EQ(minuscola(static_cast<unsigned char>(c)), want) << c;
    int cambiati = 0;
    for (int c = 0; c < 256; c++) {
        const unsigned char m = minuscola(static_cast<unsigned char>(c));
        if (m != c) cambiati++;
        EXPECT_EQ(minuscola(m), m) << "folding twice changes " << c;
    }
    // The count is 26 ASCII capitals plus the 30 Latin-1 capitals from 0xC0 to 0xDE other than
    // 0xD7, so folding any other byte would break it.
    EXPECT_EQ(cambiati, 26 + 30);
}

TEST(Search, FoldingAWholeTextReplacesWhatTheBufferHeld) {
    // Starting from non-empty text shows that piega replaces the buffer's contents rather than
    // appending to them.
    std::string out = "old text";
    piega("Caf\xC9 AU LAIT", out);
    EXPECT_EQ(out, "caf\xE9 au lait");
}

struct Caso {
    const char* nome;
    std::string chiave;
    std::vector<int> voluti;
};

// cerca returns indices in the order the items were added, not the days passed to aggiungi, and
// lists an item once even when several of its lines match.
TEST(Search, ItemsAreFoundByAnyOfTheirLinesOnceEachAndInOrder) {
    Testipiegati t;
    // Each item has six lines, and the sixth line is searched too, as the "0100" case shows.
    t.aggiungi(30, {"Fix the boiler", "Room 4", "", "", "", "555 0100"});
    t.aggiungi(10, {"Caf\xC9", "", "", "", "boiler valves", ""});
    t.aggiungi(20, {"ab", "cd", "", "", "", ""});
    t.aggiungi(5, {"", "", "", "", "", ""});
    t.aggiungi(7, {"boilerboiler", "", "", "", "", "last"});
    // giorni keeps each day in the order added, so an index from cerca maps to its day.
    EXPECT_EQ(t.giorni, (std::vector<int>{30, 10, 20, 5, 7}));
    // clang-format off
    const Caso casi[] = {
        {"in two items and twice in one", "boiler", {0, 1, 4}},
        {"a Latin-1 capital found by its small form", "caf\xE9", {1}},
        {"the phone line", "0100", {0}},
        {"never across two lines", "bc", {}},
        {"a line end is never typed", "ab\ncd", {}},
        {"the very end of the last item", "last", {4}},
        {"longer than any line", std::string(100, 'b'), {}},
        {"nothing typed", "", {}},
        {"a blank", " ", {0, 1}},
    };
    // clang-format on
    for (const Caso& c : casi) {
        std::vector<int> trovati;
        t.cerca(c.chiave, trovati);
        EXPECT_EQ(trovati, c.voluti) << c.nome;
    }
}

TEST(Search, EmptiedLinesKeepNothingOfTheSheetBefore) {
    Testipiegati t;
    t.aggiungi(1, {"boiler", "", "", "", "", ""});
    // svuota drops both the lines and giorni, so index 0 afterwards is the next item added.
    t.svuota();
    t.aggiungi(2, {"valves", "", "", "", "", ""});
    std::vector<int> trovati;
    t.cerca("boiler", trovati);
    EXPECT_TRUE(trovati.empty());
    t.cerca("valves", trovati);
    EXPECT_EQ(trovati, std::vector<int>{0});
    EXPECT_EQ(t.giorni, std::vector<int>{2});
}

}  // namespace
}  // namespace nubo
