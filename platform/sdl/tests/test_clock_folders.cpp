#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/folders.h"

TEST(DateText, DayTwoDigitsEnglishMonthFullYear) {
    std::tm t{};
    t.tm_mday = 9, t.tm_mon = 11, t.tm_year = 125;
    EXPECT_EQ(sdlbackend::formatdate(t), "09 Dec 2025");
    t.tm_mday = 31, t.tm_mon = 0, t.tm_year = 100;
    EXPECT_EQ(sdlbackend::formatdate(t), "31 Jan 2000");
}

TEST(DateText, EveryMonthName) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; m++) {
        std::tm t{};
        t.tm_mday = 1, t.tm_mon = m, t.tm_year = 124;
        EXPECT_EQ(sdlbackend::formatdate(t), std::string("01 ") + names[m] + " 2024");
    }
}

TEST(NextMidnight, LocalMidnightAfterEachMomentAlsoWhenTheClockChangesOrGoesBack) {
    // Central European time as a rule, so no zone file is needed. In the order the loop may ask:
    // within a day the answer is kept, at midnight it moves on, and a clock put back is heard.
    const char* before = std::getenv("TZ");
    const std::string kept = before ? before : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::int64_t cases[][2] = {
        {1797177600, 1797202800},                            // 13 December 2026, 17:00 -> 14 December, 0:00
        {1797202799, 1797202800},                            // a second before
        {1797202800, 1797289200},                            // at midnight: the next one
        {1797289199, 1797289200}, {1774695600, 1774738800},  // put back to 28 March, 12:00, the eve of summer time
        {1774778400, 1774821600},                            // 29 March, a day of 23 hours
        {1792922400, 1792969200},                            // 25 October, a day of 25 hours
    };
    for (const auto& c : cases) EXPECT_EQ(plat::nextmidnight(c[0]), c[1]) << c[0];
    if (before)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

#if !defined(__APPLE__) && !defined(_WIN32)
TEST(SupportFolder, XdgDataHomeWins) {
    EXPECT_EQ(sdlbackend::supportfolder("/x/data", "/home/u", nullptr), "/x/data");
    EXPECT_EQ(sdlbackend::supportfolder("/x/data/", "/home/u", nullptr), "/x/data");
}

TEST(SupportFolder, EmptyOrMissingXdgFallsBackToHome) {
    EXPECT_EQ(sdlbackend::supportfolder("", "/home/u", nullptr), "/home/u/.local/share");
    EXPECT_EQ(sdlbackend::supportfolder(nullptr, "/home/u/", nullptr), "/home/u/.local/share");
}
#endif
