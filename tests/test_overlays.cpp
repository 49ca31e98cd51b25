// What is drawn over the board and the editor window in every pass.
#include <gtest/gtest.h>

#include "common/lingua.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

// Each case is an item count with whether the example note and the hint line should appear: an
// empty sheet shows both, two items show only the hint, three show neither.
TEST_F(Input, ExampleNoteAndHintLineFollowTheSheetSize) {
    const std::tuple<int, bool, bool> cases[] = {{0, true, true}, {2, false, true}, {3, false, false}};
    for (auto [count, example, hint] : cases) {
        SCOPED_TRACE(count);
        load(std::vector<Item>(count, box(T, T, 300)));
        passrecorded();
        EXPECT_EQ(images("example.png").size(), example ? 1u : 0u);
        EXPECT_EQ(images("close.png").size(), example ? 1u : 0u);
        auto line = texts(lingua[32]);  // "press the right mouse button to add a reminder."
        ASSERT_EQ(line.size(), hint ? 1u : 0u);
        if (hint) {
            EXPECT_EQ(line[0].x, 300);
            EXPECT_EQ(line[0].y, 675);
            EXPECT_EQ(rgb(line[0]), (Rgb{70, 70, 70}));
            EXPECT_EQ(line[0].font, "mono.dll@20");
        }
    }
    // An empty sheet again, so the note and its face are drawn and their places can be read.
    load({});
    passrecorded();
    auto note = images("example.png"), face = images("close.png");
    EXPECT_EQ(note[0].x, 400);
    EXPECT_EQ(note[0].y, 200);
    EXPECT_EQ(face[0].x, 320);
    EXPECT_EQ(face[0].y, 170);
    fake::movewheel(1);
    pass();
    passrecorded();
    EXPECT_TRUE(images("example.png").empty());  // a wheel step takes the note away, not the hint
    EXPECT_EQ(texts(lingua[32]).size(), 1u);
}

// Home button, move mode and a sheet label are all switched on so that every overlay is drawn
// once. The order is then checked in a board pass and in an editor pass, and recorded calls not
// named in want are ignored.
TEST_F(Input, TheOverlaysComeInTheirOrderInBothModes) {
    load({});
    casa = 1;
    spostamento = 1;
    sovra = "II";
    for (bool editor : {false, true}) {
        finestrainserimento = editor;
        passrecorded();
        const std::vector<std::string> want = {"move.png", "home.png", "settings.png", "example.png", "close.png",
                                               lingua[32], "II"};
        std::vector<std::string> order;
        for (const fake::Call& c : fake::calls())
            if ((c.op == "image" || c.op == "text") && std::find(want.begin(), want.end(), c.what) != want.end())
                order.push_back(c.what);
        EXPECT_EQ(order, want) << editor;
        // Each pass ends with the show, so every overlay is drawn before the frame is presented.
        EXPECT_EQ(fake::calls().back().op, "show");
    }
}

// Each case is the panel state, the phase before the flip, and the icon's colour: it is grey only
// when the panel is open and the flipped phase is positive.
TEST_F(Input, TheSettingsIconBlinksOnlyWhileThePanelIsOpen) {
    for (auto [panel, phase, want] :
         {std::tuple{-1, 1, Rgb{255, 255, 255}}, {1, -1, Rgb{255, 255, 255}}, {1, 1, Rgb{150, 150, 150}}}) {
        settings = panel;
        lampeggio = -phase;  // the pass flips it before the icon is drawn
        attesa = 0;
        passrecorded();
        auto icon = images("settings.png");
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].x, 1160);
        EXPECT_EQ(icon[0].y, 0);
        EXPECT_EQ(rgb(icon[0]), want);
    }
}

// The label's x is centred on 30 from its width, two characters more than its length at 10 px
// each: "I" gives 30 - 15 = 15 and "III" gives 30 - 25 = 5.
TEST_F(Input, SheetLabelsArePlacedByTheirWidth) {
    for (auto [key, label, x] : {std::tuple{plat::kf1, "I", 30 - 3 * 10 / 2}, {plat::kf3, "III", 30 - 5 * 10 / 2}}) {
        fake::hitkey(key);
        pass();
        passrecorded();
        auto t = texts(label);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].x, x);
        EXPECT_EQ(t[0].y, 693);
        EXPECT_EQ(rgb(t[0]), (Rgb{50, 70, 50}));
    }
    passrecorded();
    EXPECT_EQ(fake::calls().front().font, "mono.dll@20");  // left at the label's font
}

// The ghost is drawn 50 px left of and 25 px above the pointer, and it is not clamped either near
// the top left or near the bottom right.
TEST_F(Input, TheGhostBoxFollowsThePointer) {
    spostamento = 1;
    for (auto [x, y] : {std::pair{300, 200}, {1100, 650}}) {
        fake::setmouse(x, y);
        passrecorded();
        auto ghost = images("move.png");
        ASSERT_EQ(ghost.size(), 1u);
        EXPECT_EQ(ghost[0].x, x - 50);
        EXPECT_EQ(ghost[0].y, y - 25);
    }
}

}  // namespace
}  // namespace nubo
