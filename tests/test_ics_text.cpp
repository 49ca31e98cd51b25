// Texts between the sheet's 8-bit lines and iCalendar's UTF-8.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/text.h"

namespace nubo {
namespace {

TEST(IcsText, EveryByteSurvivesTheExactFormAndNothingInItNeedsEscaping) {
    std::string ognibyte;
    for (int c = 0; c < 256; c++) ognibyte.push_back(static_cast<char>(c));
    const std::string e = esatto(ognibyte);
    EXPECT_EQ(daesatto(e), ognibyte);
    for (unsigned char c : e) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c);
        EXPECT_TRUE(c != ',' && c != ';' && c != '\\') << c;
    }
    EXPECT_EQ(e.substr(e.find("%9F") + 3), inutf8(ognibyte.substr(0xA0))) << "printable Latin-1 is plain UTF-8";
    EXPECT_EQ(esatto("100% a|b"), "100%25 a|b");
    EXPECT_EQ(daesatto("%zz %4"), "%zz %4") << "a % that escapes nothing stays";
}

TEST(IcsText, Utf8BecomesLatin1WithQuestionMarksForTheRest) {
    struct Caso {
        std::string utf8, latino;
    };
    // clang-format off
    const Caso casi[] = {
        {"plain", "plain"},
        {"Caf\xc3\xa9 \xc3\xbf", "Caf\xe9 \xff"},
        {"\xe2\x82\xac" "5", "?5"},                 // the euro sign is not Latin-1
        {"\xf0\x9f\x8e\x89!", "?!"},                 // nor anything past the first plane
        {"\xff\xfe", "??"},                          // bytes that start no character
        {"\xc3", "?"},                               // a character cut off
        {"\xc3" "a", "?a"},
        {"\xc0\xaf", "??"},                          // an overlong form
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // clang-format on
    for (const Caso& c : casi) EXPECT_EQ(inlatino(c.utf8), c.latino) << c.utf8;
    EXPECT_EQ(inlatino(inutf8("\xe0\xe8\xec")), "\xe0\xe8\xec");
    EXPECT_EQ(leggibile(std::string("a\0b\t\x85\xe9", 6)), "ab\xc3\xa9") << "what a text value cannot hold goes";
}

TEST(IcsText, LongTextsWrapIntoRowsOfTheEditor) {
    struct Caso {
        const char* nome;
        std::string testo;
        std::vector<std::string> righe;
    };
    const std::string cinquantacinque(55, 'x');
    // clang-format off
    const Caso casi[] = {
        {"short", "one line", {"one line"}},
        {"exactly a row", cinquantacinque, {cinquantacinque}},
        {"a row and one", cinquantacinque + "y", {cinquantacinque, "y"}},
        {"breaks after the last blank that fits", std::string(50, 'a') + " bbbbbbbbbb cc",
         {std::string(50, 'a'), "bbbbbbbbbb cc"}},
        {"a blank right at the edge", cinquantacinque + " next", {cinquantacinque, "next"}},
        {"line ends start rows; blank ones go", "first\r\n\r\n\nsecond\n", {"first", "second"}},
        {"tabs, controls and runs of blanks are one blank", "a\tb \x01  c   ", {"a b c"}},
    };
    // clang-format on
    for (const Caso& c : casi) EXPECT_EQ(righeditesto(c.testo, 55), c.righe) << c.nome;
}

TEST(IcsText, OnlyTheRowsKeptAreMade) {
    struct Caso {
        const char* nome;
        std::string testo;
        std::size_t massime;
        std::vector<std::string> righe;
    };
    const std::string cinquantacinque(55, 'x');
    // clang-format off
    const Caso casi[] = {
        {"lines past the last kept", "a\nb\nc", 2, {"a", "b"}},
        {"a long line's rows past the first", cinquantacinque + " y z", 1, {cinquantacinque}},
        {"blank lines are no rows", "first\n\n\nsecond\nthird", 2, {"first", "second"}},
        {"fewer rows than asked for", "first\n\nsecond", 5, {"first", "second"}},
        {"none asked for", "first", 0, {}},
    };
    // clang-format on
    for (const Caso& c : casi) {
        const std::vector<std::string> r = righeditesto(c.testo, 55, c.massime);
        EXPECT_EQ(r, c.righe) << c.nome;
        const std::vector<std::string> tutte = righeditesto(c.testo, 55);
        EXPECT_TRUE(std::equal(r.begin(), r.end(), tutte.begin())) << c.nome << ": the first rows of the whole";
    }
}

// A whole long text is wrapped in one pass: a rest copied row by row takes hours for 16 MB.
TEST(IcsText, AWholeLongTextWrapsInOnePass) {
    constexpr std::size_t righe = 300000;
    std::string testo;
    for (std::size_t k = 0; k < righe * 11 + 7; k++) testo += "abcd\t";  // 16.5 MB, a tab after each word
    const auto parole = [](int n) {
        std::string r = "abcd";
        for (int k = 1; k < n; k++) r += " abcd";
        return r;
    };
    // Eleven words and their blanks take 54 characters; the twelfth does not fit in 55.
    const std::vector<std::string> r = righeditesto(testo, 55);
    ASSERT_EQ(r.size(), righe + 1);
    EXPECT_EQ(std::count(r.begin(), r.end(), parole(11)), static_cast<long>(righe));
    EXPECT_EQ(r.back(), parole(7));
}

}  // namespace
}  // namespace nubo
