// The day turns while the window is open: at local midnight the board takes the new today, its
// column, its overdue jobs and their delays, and the loop's wait ends at midnight, not later.
#include <gtest/gtest.h>

#include "app/loop.h"
#include "tests/board_helpers.h"

namespace nubo {
namespace {

// 23:58:30 on Friday 11 December 2026 in Rome (UTC+1).
constexpr int64_t primadimezzanotte = 1797029910;
constexpr int64_t mezzanotte = primadimezzanotte + 90;

class DayTurns : public Nubo {
protected:
    void SetUp() override {
        Nubo::SetUp();
        fake::setutcoffset(3600);
        fake::runclock(primadimezzanotte);
        fake::letwaitsrun(true);
        startup();
    }
    // Passes as the loop runs them, until today moves or `passi` have run.
    static void finoadomani(int passi) {
        const int prima = giornoattuale;
        for (int k = 0; k < passi && giornoattuale == prima; k++) frame();
    }
    static std::vector<fake::Call> rects(float x, float y) {
        std::vector<fake::Call> out;
        for (const fake::Call& c : fake::calls())
            if (c.op == "rect" && c.x == x && c.y == y) out.push_back(c);
        return out;
    }
    static int testi(const std::string& t) {
        int n = 0;
        for (const fake::Call& c : fake::calls()) n += c.op == "text" && c.what == t;
        return n;
    }
};

TEST_F(DayTurns, AtMidnightTheBoardShowingTodayShowsTheNewOne) {
    ASSERT_EQ(giornoattuale, T);
    // A job that ended three days ago: three days late.
    settable({box(T - 4, T - 3, 300, 1, "late")});
    refresh();
    fake::clearcalls();
    frame();
    EXPECT_EQ(testi("3"), 1);
    finoadomani(20);
    ASSERT_EQ(giornoattuale, T + 1);
    // The wait ended at midnight: the day turned within a second of it, never a whole wait later.
    EXPECT_GE(plat::epochseconds(), mezzanotte);
    EXPECT_LE(plat::epochseconds(), mezzanotte + 1);
    EXPECT_EQ(giorno, T + 1);
    fake::clearcalls();
    frame();
    // Saturday is today now, in the seventh column, and the job is a day later still.
    const std::vector<fake::Call> oggi = rects(601, 16);
    ASSERT_FALSE(oggi.empty());
    EXPECT_EQ(rgb(oggi.back()), (Rgb{170, 170, 140}));
    EXPECT_EQ(testi("4"), 1);
    EXPECT_EQ(testi("3"), 0);
}

TEST_F(DayTurns, ABoardScrolledElsewhereStaysWhereItIs) {
    giorno = T - 20;
    frame();
    finoadomani(20);
    ASSERT_EQ(giornoattuale, T + 1);
    EXPECT_EQ(giorno, T - 20);
}

TEST_F(DayTurns, TodayFollowsThePlatformsDateBackAndForth) {
    frame();
    // The date moves on (here across the date line: it is already Saturday in Tokyo), then back.
    fake::setutcoffset(9 * 3600);
    frame();
    EXPECT_EQ(giornoattuale, T + 1);
    fake::setutcoffset(3600);
    frame();
    EXPECT_EQ(giornoattuale, T);
    EXPECT_EQ(giorno, T);
}

}  // namespace
}  // namespace nubo
