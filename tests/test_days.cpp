// Day numbers and the names the board's header and the editor show for them.
#include <gtest/gtest.h>

#include "common/lingua.h"
#include "common/state.h"
#include "schedule/days.h"
#include "tests/fixture.h"

namespace nubo {
namespace {

std::string header(int d) {
    meseegiorno(d);
    return nomeg + " " + std::to_string(numerog) + " " + nomem;
}

class Days : public Nubo {
protected:
    void SetUp() override {
        Nubo::SetUp();
        costruiscilingua();
    }
};

struct Worked {
    int year, month, day, number;
    int weekday;  // 0 Sunday .. 6 Saturday: the day names' entries of the text table
};

TEST_F(Days, WorkedDatesConvertBothWaysWithTheirHeaders) {
    // clang-format off
    const Worked cases[] = {
        {2018, 1, 1, 1, 1},      {2019, 12, 31, 730, 2},  {2020, 2, 29, 790, 6},   {2020, 3, 1, 791, 0},
        {2020, 12, 31, 1096, 4}, {2021, 1, 1, 1097, 5},   {2021, 3, 1, 1156, 1},   {2022, 12, 31, 1826, 6},
        {2017, 12, 31, 0, 0},    {2018, 1, 7, 7, 0},      {2017, 12, 30, -1, 6},   {2016, 2, 29, -671, 1},
        {2025, 5, 9, 2686, 5},
        {2100, 3, 1, 30010, 1},  // 2100 has no 29 February
        {1999, 1, 1, -6939, 5},
    };
    // clang-format on
    for (const Worked& c : cases) {
        const std::string rest = " " + std::to_string(c.day) + " " + lingua[6 + c.month];
        SCOPED_TRACE(lingua[c.weekday] + rest);
        EXPECT_EQ(numerodadata(c.year, c.month, c.day), c.number);
        dettagli = 1;
        EXPECT_EQ(header(c.number), lingua[c.weekday].substr(0, 3) + rest);
        dettagli = -1;
        EXPECT_EQ(header(c.number), lingua[c.weekday] + rest);
    }
}

TEST_F(Days, EachLanguageNamesDaysAndMonthsInItsOwnWords) {
    // clang-format off
    const struct {
        int language;
        const char* full;
        const char* reduced;
        const char* may;
    } cases[] = {
        {inglese, "Sun 7 jan.", "Sunday 7 jan.", "Fri 9 may"},
        {italiano, "Dom 7 gen.", "Domenica 7 gen.", "Ven 9 mag."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        linguascelta = c.language;
        costruiscilingua();
        dettagli = 1;
        EXPECT_EQ(header(numerodadata(2018, 1, 7)), c.full);
        EXPECT_EQ(header(numerodadata(2025, 5, 9)), c.may);
        dettagli = -1;
        EXPECT_EQ(header(numerodadata(2018, 1, 7)), c.reduced);
    }
}

TEST_F(Days, FebruaryLengthFollowsTheDaysYear) {
    const int cases[][2] = {{2020, 29}, {2021, 28}, {2000, 29}, {2100, 28}, {2024, 29}, {1900, 28}};
    for (const auto& c : cases) {
        meseegiorno(numerodadata(c[0], 6, 1));
        EXPECT_EQ(bise, c[1]) << c[0];
    }
}

TEST_F(Days, ConsecutiveDaysAreConsecutiveDatesFarBothWays) {
    int y, m, d;
    datadanumero(-200000, y, m, d);
    for (int n = -200000; n < 200000; n++) {
        int y2, m2, d2;
        datadanumero(n + 1, y2, m2, d2);
        const bool nextday = y2 == y && m2 == m && d2 == d + 1;
        const bool nextmonth = y2 == y && m2 == m + 1 && d2 == 1;
        const bool nextyear = y2 == y + 1 && m == 12 && d == 31 && m2 == 1 && d2 == 1;
        ASSERT_TRUE(nextday || nextmonth || nextyear) << n;
        ASSERT_EQ(numerodadata(y2, m2, d2), n + 1);
        y = y2, m = m2, d = d2;
    }
}

TEST_F(Days, TodayComesFromTheDateText) {
    const std::pair<const char*, int> cases[] = {
        {"01 Jan 2018", 1}, {"29 Feb 2020", 790}, {"09 Dec 2025", 2900}, {"11 Dec 2026", 3267}, {"31 Dec 2017", 0}};
    for (const auto& [text, number] : cases) {
        fake::setdate(text);
        numerooggi();
        EXPECT_EQ(giornoattuale, number) << text;
    }
    fake::setdate("29 Feb 2020");
    numerooggi();
    EXPECT_EQ(numg, 29);
    EXPECT_EQ(numm, 2);
    EXPECT_EQ(numa, 2020);
    EXPECT_EQ(bise, 29);
}

}  // namespace
}  // namespace nubo
