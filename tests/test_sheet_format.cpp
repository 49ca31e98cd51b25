// The sheet files' format: what a save writes, byte for byte, and what a load makes of every line.
#include <gtest/gtest.h>

#include "tests/sheet_helpers.h"

namespace nubo {
namespace {

const std::vector<Item> example = {
    {2900, 2901, 284, 1, -1, 0, "555 0100", "Fix the boiler", "Room 4", "", "", ""},
    {2901, 2903, 326, 2, 0, 3, "", "Buy valves", "", "", "", ""},
};

// Each data line holds seven fields, start|end|vertical|state|link|tag|phone, and each text line
// five, all with CR LF ends; a tag of 0 and empty trailing fields are still written out.
TEST_F(Sheet, SaveWritesTheExamplePairByteForByte) {
    settable(example);
    salva();
    EXPECT_EQ(readfile("data11.sch"), "2900|2901|284|1|-1|0|555 0100\r\n2901|2903|326|2|0|3|\r\n");
    EXPECT_EQ(readfile("datat11.sch"), "Fix the boiler|Room 4|||\r\nBuy valves||||\r\n");
    reload();
    EXPECT_EQ(table(), example);
    // indicet must be 2 after loading the two text lines.
    EXPECT_EQ(indicet, 2);
}

// The sheet number is written into both names: sheet 3 gives data13.sch and datat13.sch, sheet 1
// gives data11.sch.
TEST_F(Sheet, EverySheetHasItsOwnPair) {
    settable(example);
    numerodatabase = 3;
    salva();
    EXPECT_TRUE(exists("data13.sch"));
    EXPECT_TRUE(exists("datat13.sch"));
    // Saving sheet 3 must not also write sheet 1's pair.
    EXPECT_FALSE(exists("data11.sch"));
    reload(3);
    EXPECT_EQ(table(), example);
}

TEST_F(Sheet, FieldsRoundTripWhateverTheyHold) {
    // The first item has a "|" in its phone line, which is the last field of its data line; the
    // third has the int limits and long lines.
    const std::vector<Item> odd = {
        {-40, -35, -12, 9, 7, 10, "a|b|c", "", "", "", "", ""},  // negative days, a "|" in the phone line
        {0, 0, 100000, 255, 999, 255, "", "\xe9t\xe9", "\xff\x80", "", "", "\x01"},  // Latin-1 and control bytes
        {2147483647, -2147483647 - 1, 0, 0, -1, 0, std::string(3000, 'x'), std::string(500, 'y'), "", "", "", ""},
    };
    settable(odd);
    salva();
    reload();
    EXPECT_EQ(table(), odd);
    // The second save of the table just loaded must write the same bytes, so a save of an
    // unchanged sheet changes nothing on disk.
    const std::string before = readfile("data11.sch") + readfile("datat11.sch");
    salva();
    EXPECT_EQ(readfile("data11.sch") + readfile("datat11.sch"), before);
}

struct DataLine {
    const char* line;
    Item want;
};

// Each case traces a data line through the load: "10|20" gives start 10 and phone "20"; leading
// spaces and "+" are allowed; "12abc" reads as 12 and "1 2" as 1; state 257 keeps its low 8 bits
// as 1 and icon -1 becomes 255; numbers past the int range stop at its limits; after six fields
// the phone takes the rest, "|" included.
TEST_F(Sheet, OddDataLinesLoadFieldByField) {
    const DataLine cases[] = {
        {"10|20", {10, 0, 0, 0, 0, 0, "20", "", "", "", "", ""}},
        {"", {0, 0, 0, 0, 0, 0, "", "", "", "", "", ""}},
        {"  7| +8|-9|3|-1|2|tel", {7, 8, -9, 3, -1, 2, "tel", "", "", "", "", ""}},
        {"12abc|5x|1 2|1|0|0|", {12, 5, 1, 1, 0, 0, "", "", "", "", "", ""}},
        {"1|2|3|257|4|-1|", {1, 2, 3, 1, 4, 255, "", "", "", "", "", ""}},  // low 8 bits of state and icon
        {"99999999999|-99999999999|0|0|0|0|", {2147483647, -2147483647 - 1, 0, 0, 0, 0, "", "", "", "", "", ""}},
        {"1|2|3|1|-1|0|x|y|z", {1, 2, 3, 1, -1, 0, "x|y|z", "", "", "", "", ""}},
        {"||||||", {0, 0, 0, 0, 0, 0, "", "", "", "", "", ""}},
    };
    for (const DataLine& c : cases) {
        SCOPED_TRACE(c.line);
        writefile("data11.sch", std::string(c.line) + "\r\n");
        // One empty text line, so the pair has one line each and matches.
        writefile("datat11.sch", "\r\n");
        reload();
        // ASSERT and not EXPECT, because table()[0] would read an empty table.
        ASSERT_EQ(indice, 1);
        Item got = table()[0];
        EXPECT_EQ(got, c.want);
    }
}

// A text line is cut at its first four "|": "a|b" puts "a" in the first field and "b" in the last,
// and "a|b|c|d|e|f|g" leaves "e|f|g" in the fifth.
TEST_F(Sheet, TextLinesSplitIntoFiveWithTheRestInTheLast) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"whole line", {"", "", "", "", "whole line"}},
        {"a|b", {"a", "", "", "", "b"}},
        {"a|b|c|d|e|f|g", {"a", "b", "c", "d", "e|f|g"}},
        {"||||", {"", "", "", "", ""}},
    };
    for (const auto& [line, want] : cases) {
        SCOPED_TRACE(line);
        writefile("data11.sch", "1|1|1|1|-1|0|\r\n");
        writefile("datat11.sch", std::string(line) + "\r\n");
        reload();
        ASSERT_EQ(indice, 1);
        EXPECT_EQ((std::vector<std::string>{riga1[0], riga2[0], riga3[0], riga4[0], riga5[0]}), want);
    }
}

TEST_F(Sheet, LineEndsOfEveryKindLoadAlike) {
    // The three data lines end with LF, CR LF and nothing, and the second holds a lone CR inside
    // its end field; the text file mixes the same ends.
    writefile("data11.sch", "1|2|3|1|-1|0|a\nb|4\r5|6|1|-1|0|c\r\n7|8|9|1|-1|0|");
    writefile("datat11.sch", "x\ny\r\nz");
    reload();
    ASSERT_EQ(indice, 3);
    EXPECT_EQ(telefono[0], "a");
    EXPECT_EQ(giornoinizio[1], 0);  // "b" reads as 0
    EXPECT_EQ(giornofine[1], 45);   // the carriage return inside the line is dropped
    EXPECT_EQ(telefono[2], "");
    EXPECT_EQ(riga5[2], "z");
}

TEST_F(Sheet, ExampleNoteAndHintLineFollowTheItemCount) {
    // Each row is {item count, onscreen, onexample}: with no items both are 1, with one or two
    // only onscreen is 1, and with three or more both are 0.
    const int cases[][3] = {{0, 1, 1}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        settable(std::vector<Item>(c[0], example[0]));
        salva();
        reload();
        EXPECT_EQ(indice, c[0]);
        EXPECT_EQ(onscreen, c[1]);
        EXPECT_EQ(onexample, c[2]);
    }
}

// With no files at all the load gives no items and both flags on; a save then writes two empty
// files rather than none.
TEST_F(Sheet, EmptySheetSavesTwoEmptyFilesAndLoadsEmpty) {
    reload();
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(onexample, 1);
    EXPECT_EQ(onscreen, 1);
    salva();
    EXPECT_TRUE(exists("data11.sch"));
    EXPECT_EQ(readfile("data11.sch"), "");
    EXPECT_EQ(readfile("datat11.sch"), "");
    reload();
    EXPECT_EQ(indice, 0);
}

// Links 5000 and -7 point past or before the table; they are kept as read and written back byte
// for byte, but itemcollegato gives -1 for them, as it does for indexes outside the table.
TEST_F(Sheet, LoadedLinksAreKeptButNeverFollowedOutside) {
    writefile("data11.sch", "1|1|1|1|5000|0|\r\n1|1|1|1|-7|0|\r\n1|1|1|1|0|0|\r\n");
    writefile("datat11.sch", "\r\n\r\n\r\n");
    reload();
    EXPECT_EQ(link[0], 5000);
    EXPECT_EQ(link[1], -7);
    EXPECT_EQ(itemcollegato(0), -1);
    EXPECT_EQ(itemcollegato(1), -1);
    // Item 2 has link 0, which is inside the table, so it is followed.
    EXPECT_EQ(itemcollegato(2), 0);
    EXPECT_EQ(itemcollegato(-1), -1);
    EXPECT_EQ(itemcollegato(capacita + 5), -1);
    salva();
    EXPECT_EQ(readfile("data11.sch"), "1|1|1|1|5000|0|\r\n1|1|1|1|-7|0|\r\n1|1|1|1|0|0|\r\n");
}

struct Mismatch {
    const char* name;
    // A null entry means that file is not written, after both were removed.
    const char* data;  // nullptr: no file
    const char* text;
};

// Each case must end Nubo: reload() is expected to throw fake::Ended, and going on past it fails
// the case.
TEST_F(Sheet, PairsThatDisagreeEndNuboWithError077) {
    const Mismatch cases[] = {
        {"text file missing", "1|1|1|1|-1|0|\r\n", nullptr},
        {"data file missing", nullptr, "a||||\r\n"},
        {"one line more", "1|1|1|1|-1|0|\r\n", "a\r\nb\r\n"},
    };
    for (const Mismatch& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file("data11.sch"));
        std::filesystem::remove(file("datat11.sch"));
        if (c.data) writefile("data11.sch", c.data);
        if (c.text) writefile("datat11.sch", c.text);
        fake::clearcalls();
        // The fake clock is read before the load so the pause shown with the error can be
        // measured: 2000 exactly.
        const int before = fake::now();
        try {
            reload();
            ADD_FAILURE() << "Nubo went on";
        } catch (const fake::Ended& e) {
            EXPECT_EQ(e.status, 1);  // a failure, not a normal end
        }
        EXPECT_TRUE(drew("ERROR 077"));
        ASSERT_FALSE(fake::callsof("show").empty());
        // The last show waits for the vertical blank, so the error is on screen before Nubo ends.
        EXPECT_TRUE(fake::callsof("show").back().waitvblank);
        EXPECT_EQ(fake::now() - before, 2000);
    }
}

}  // namespace
}  // namespace nubo
