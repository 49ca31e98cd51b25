// What the renderer redraws as the board changes, and how long the loop waits when nothing does:
// whole passes on the fake backend, whose render cache is the real renderer's.
#include <algorithm>

#include "app/loop.h"
#include "common/state.h"
#include "editor/editor.h"
#include "interaction/settings.h"
#include "tests/board_helpers.h"
#include "tests/cache_helpers.h"

namespace nubo {
namespace {

using rendercache::Box;

class Redraw : public Board {
protected:
    // Passes until one redraws nothing, at most ten; the boxes the last pass before it redrew.
    void settle() {
        for (int i = 0; i < 10 && !(frame(), fake::redrawn().empty()); i++) {
        }
        ASSERT_TRUE(fake::redrawn().empty()) << "the board never settled";
    }
    static Box cellof(float x, float y) {
        const int c = rendercache::Cache::cell, cx = static_cast<int>(x) / c * c, cy = static_cast<int>(y) / c * c;
        return Box{cx, cy, cx + c, cy + c};
    }
    // A text's pixels as the fake backend tells the cache: half its size a character, its size tall.
    static Box inked(const fake::Call& text) {
        const int size = std::stoi(text.font.substr(text.font.find('@') + 1));
        const int x = static_cast<int>(text.x), y = static_cast<int>(text.y);
        return Box{x, y, x + static_cast<int>(text.what.size()) * size / 2, y + size};
    }
    // The row of headings, redrawn where the day names changed: nearly all its width.
    static bool headings(const Box& b) { return b.y0 == 0 && b.y1 == 64 && b.x1 - b.x0 > 1100; }
};

// Ten days overdue and started twenty days ago: its delay number flickers black or white.
const Item overdue = box(T - 20, T - 10, 300, 1, "late");

TEST_F(Redraw, AFlickeringDelayNumberRedrawsItselfAlone) {
    settable({overdue});
    refresh();
    settle();  // no random numbers queued: the number stays black
    fake::clearcalls();
    fake::queuerandom({1});  // white this pass
    frame();
    const std::vector<fake::Call> number = texts("10");
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(rgb(number[0]), (Rgb{255, 255, 255}));
    // Its pixels, not the 64 x 64 of its cell.
    EXPECT_EQ(fake::redrawn(), std::vector<Box>{inked(number[0])});
    frame();  // black again
    EXPECT_EQ(fake::redrawn(), std::vector<Box>{inked(number[0])});
}

TEST_F(Redraw, AWheelStepRedrawsTheHeadingsAndEveryColumnThatChanged) {
    settable({box(T, T + 1, 200)});
    refresh();
    settle();
    fake::movewheel(1);
    frame();  // takes the step; the next pass draws the days it moved to
    frame();
    // Every heading names another day; a column whose colour stayed the same (two weekdays) does
    // not need its body drawn again.
    const std::vector<Box>& redrawn = fake::redrawn();
    ASSERT_FALSE(redrawn.empty());
    EXPECT_TRUE(headings(redrawn[0])) << ::testing::PrintToString(redrawn[0]);
    int area = 0;
    for (const Box& b : redrawn) area += (b.x1 - b.x0) * (b.y1 - b.y0);
    EXPECT_GT(area, 1200 * 720 / 3);
    EXPECT_LT(area, 1200 * 720);
}

TEST_F(Redraw, TheEditorOverTheBoardSettlesAndAKeystrokeRedrawsItsRow) {
    settable({box(T, T + 1, 200)});
    refresh();
    settle();
    // ADD from the item menu on free space, then a click into the description.
    fake::setmouse(350, 530);
    fake::click(2);
    frame();
    frame();
    fake::setmouse(370, 524);
    fake::click(1);
    frame();
    ASSERT_TRUE(finestrainserimento);
    fake::advance(400);  // the form takes clicks only a moment after it opens
    fake::setmouse(300, 150);
    fake::click(1);
    frame();
    settle();
    EXPECT_EQ(inputtesto, 1);
    fake::type("x");
    frame();  // the form draws its text after taking the key
    std::vector<Box> row = fake::redrawn();
    ASSERT_FALSE(row.empty());
    for (const Box& b : row) EXPECT_LE(b.y1 - b.y0, rendercache::Cache::cell) << "one row of cells";
}

TEST_F(Redraw, AnIdleBoardWaitsForInputOrItsNextTimer) {
    fake::letwaitsrun(true);
    settable({box(T, T + 1, 200)});
    refresh();
    settle();
    fake::waits().clear();
    const int64_t before = fake::now();
    frame();
    ASSERT_EQ(fake::waits().size(), 1u) << "a settled board waits";
    EXPECT_GT(fake::waits()[0], 50000) << "until the minute's mouse flush";
    EXPECT_GE(fake::now() - before, 50000);

    // An open settings panel blinks its icon: the wait ends at the next flip.
    settings = 1;
    fake::waits().clear();
    for (int i = 0; i < 20; i++) frame();
    ASSERT_FALSE(fake::waits().empty());
    EXPECT_LE(*std::max_element(fake::waits().begin(), fake::waits().end()), 401);
    settings = -1;

    // A flickering number never lets the loop wait.
    settable({overdue});
    refresh();
    fake::waits().clear();
    for (int i = 0; i < 20; i++) frame();
    EXPECT_TRUE(fake::waits().empty());
}

TEST_F(Redraw, AHiddenWindowDrawsNothingAndShowsWhatChangedOnceSeen) {
    fake::letwaitsrun(true);
    settable({overdue});
    refresh();
    settle();
    // 23:58:30 on Friday 11 December in Rome: the day turns while nobody sees the window.
    fake::setutcoffset(3600);
    fake::runclock(1797029910);
    fake::setwindowshown(false);
    fake::waits().clear();
    const int64_t before = fake::now();
    for (int i = 0; i < 20; i++) {
        fake::queuerandom({1 + i % 2});  // the number would be white and black by turns
        frame();
        EXPECT_TRUE(fake::redrawn().empty()) << "pass " << i;
    }
    // The passes waited for the timers, not for the flicker's 30 ms, and the timers went on:
    // the minute's mouse flush, and midnight.
    ASSERT_GE(fake::waits().size(), 10u);
    EXPECT_GT(*std::min_element(fake::waits().begin(), fake::waits().end()), 1000);
    EXPECT_GE(fake::now() - before, 9 * 60000);
    EXPECT_EQ(giornoattuale, T + 1);

    // Seen again, the first pass draws the new day: its headings and the number a day later.
    fake::setwindowshown(true);
    fake::clearcalls();
    frame();
    const std::vector<fake::Call> number = texts("11");
    ASSERT_EQ(number.size(), 1u);
    const std::vector<Box>& redrawn = fake::redrawn();
    ASSERT_FALSE(redrawn.empty());
    EXPECT_TRUE(headings(redrawn[0])) << ::testing::PrintToString(redrawn[0]);
    const Box number11 = inked(number[0]);
    EXPECT_TRUE(std::any_of(redrawn.begin(), redrawn.end(), [&](const Box& b) { return b.meets(number11); }));
    // And it flickers again, a pass at a time.
    fake::waits().clear();
    for (int i = 0; i < 5; i++) {
        fake::queuerandom({1 + i % 2});
        frame();
    }
    EXPECT_TRUE(fake::waits().empty());
}

}  // namespace
}  // namespace nubo
