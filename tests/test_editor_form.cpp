// The editor window: its openings from the item menu, its controls and its drawing.
#include <gtest/gtest.h>

#include "common/lingua.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

TEST_F(Editor, EachMenuButtonOpensItsMode) {
    Item note = box(T, T + 2, 300, 2, "buy");
    note.tel = "555";
    note.tag = 4;
    note.r2 = "valves";
    // A note with a phone, a tag and a second row, and an overdue item.
    load({note, box(T - 5, T - 3, 500, 1, "late")});

    openfrom(350, 200, 0);  // ADD on free space
    EXPECT_TRUE(inserimento);
    EXPECT_EQ(giornoselezionato, T - 3);
    // A new item opens with a count of two days.
    EXPECT_EQ(giornofinale, 2);
    EXPECT_EQ(statoevento, 1);
    EXPECT_EQ(collegamento, -1);
    EXPECT_EQ(onscreen, 0);
    EXPECT_EQ(menucodes(), (std::vector<int>{0, 0, 0, 0}));
    cancel();

    openfrom(650, 320, 0);  // MODIFY on the note
    EXPECT_TRUE(modifica);
    EXPECT_FALSE(inserimento);
    EXPECT_EQ(inputtesto, 1);
    EXPECT_EQ(telemail, "555");
    EXPECT_EQ(numerotag, 4);
    // A note from T to T + 2 opens with a count of 3: the days are counted inclusively.
    EXPECT_EQ(giornofinale, 3);
    EXPECT_EQ(statoevento, 2);
    EXPECT_EQ(giornoselezionato, T);
    EXPECT_EQ(rows(), (std::vector<std::string>{"buy", "valves", "", "", ""}));
    // The cursor is placed after "valves", 6 characters, on row 1.
    EXPECT_EQ(curx, 6);
    EXPECT_EQ(cury, 1);
    cancel();

    openfrom(650, 320, 1);  // LINK on the note
    EXPECT_TRUE(inserimento);
    EXPECT_EQ(collegamento, 0);
    EXPECT_EQ(giornoselezionato, T);
    EXPECT_EQ(rows(), (std::vector<std::string>{"", "", "", "", ""}));
    EXPECT_TRUE(telemail.empty());
    cancel();

    openfrom(550, 520, 0);  // CLOSE on the overdue extension
    EXPECT_TRUE(concludi);
    EXPECT_EQ(hiddaselezgiono, 1);
    EXPECT_EQ(giornofinale, 0);
    EXPECT_EQ(row(0), lingua[19]);  // "Closed, "
    EXPECT_EQ(curx, static_cast<int>(lingua[19].size()));
    cancel();
}

TEST_F(Editor, ClicksWithin300msOfTheOpeningDoNothing) {
    load({box(T, T, 300)});
    // Opens the menu; the next click chooses ADD.
    clickat(350, 200, 2);
    pass();
    clickat(370, 200);
    ASSERT_TRUE(finestrainserimento);
    formclick(340, 395);  // up arrow, 30 ms after the opening
    EXPECT_EQ(giornofinale, 2);
    // After 300 ms the same click counts.
    fake::advance(300);
    formclick(340, 395);
    EXPECT_EQ(giornofinale, 3);
}

// The state, starting count and delay flag set on opening, the clicks made and the count expected.
struct Count {
    const char* name;
    int state, start, delay;
    std::vector<std::pair<int, int>> clicks;
    int want;
};

TEST_F(Editor, TheDayCountAndItsFloors) {
    // The choices at y 450 give 7, 15 and 30, or 3 in the delay variant; the up arrow goes past 30
    // to 32; down stops at 2, 1 or 0 depending on the state and variant.
    const Count cases[] = {
        {"choices", 1, 2, 0, {{390, 450}}, 7},
        {"choices", 1, 2, 0, {{425, 450}}, 15},
        {"choices", 1, 2, 0, {{460, 450}}, 30},
        {"delay choices", 1, 0, 1, {{460, 450}}, 3},
        {"up has no ceiling", 1, 30, 0, {{340, 395}, {340, 395}}, 32},
        {"down stops at 2 for a plain item", 1, 2, 0, {{340, 460}}, 2},
        {"down stops at 1 for a note", 2, 1, 0, {{340, 460}}, 1},
        {"down stops at 0 in the delay variant", 1, 0, 1, {{340, 460}}, 0},
        {"note box on a note of one day", 2, 1, 0, {{585, 125}}, 2},
        {"stuff box on a note of one day", 2, 1, 0, {{675, 125}}, 2},
        {"note box on a plain item of 7", 1, 7, 0, {{585, 125}}, 7},
    };
    for (const Count& c : cases) {
        SCOPED_TRACE(c.name);
        load({box(T, T, 300)});
        openfrom(350, 200, 0);
        // Set directly after opening, so each case starts from its own state.
        statoevento = static_cast<unsigned char>(c.state);
        giornofinale = c.start;
        hiddaselezgiono = c.delay;
        for (auto [x, y] : c.clicks) formclick(x, y);
        EXPECT_EQ(giornofinale, c.want);
        // Every counted click plays suono1.
        EXPECT_EQ(fake::sounds().back(), "suono1.wav");
        cancel();
    }
}

TEST_F(Editor, TheNoteAndStuffBoxesChooseTheState) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // Each box sets its own state and a second click on it returns to 1: note 2, stuff 3, stuff
    // again 1, note 2, note again 1.
    const std::pair<int, int> clicks[] = {{585, 125}, {675, 125}, {675, 125}, {585, 125}, {585, 125}};
    const int states[] = {2, 3, 1, 2, 1};
    for (int k = 0; k < 5; k++) {
        formclick(clicks[k].first, clicks[k].second);
        EXPECT_EQ(statoevento, states[k]) << k;
    }
}

TEST_F(Editor, TheIconRowPicksByBandAndStaysOpenAfterCancel) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // Opens the icon row.
    formclick(560, 430);
    EXPECT_EQ(apriselezionetag, 1);
    // x 706 and 707 fall in neighbouring bands; both 760 and 200 pick icon 10.
    const std::pair<int, int> picks[] = {{230, 0}, {262, 1}, {400, 3}, {706, 8}, {707, 9}, {760, 10}, {200, 10}};
    for (auto [x, icon] : picks) {
        const size_t sounds = fake::sounds().size();
        formclick(x, 540);
        EXPECT_EQ(numerotag, icon) << x;
        EXPECT_EQ(fake::sounds().size(), sounds + 1);
    }
    passrecorded();
    EXPECT_EQ(images("f10.png").size(), 2u);  // in the row and on the icon button
    cancel();
    openfrom(350, 200, 0);
    // The icon row is still open at the next opening.
    EXPECT_EQ(apriselezionetag, 1);
}

TEST_F(Editor, ClicksChooseTheActiveField) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // The description, the phone, two points near their edges, and a point outside every field.
    for (auto [x, y, field] : {std::tuple{300, 200, 1}, {300, 360, 2}, {779, 379, 2}, {787, 289, 1}, {100, 100, 0}}) {
        formclick(x, y);
        EXPECT_EQ(inputtesto, field) << x << "," << y;
    }
}

TEST_F(Editor, TheLitWidthOfTheFieldsFollowsTheDayCount) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // One day lights 250 pixels, two 340, five 560.
    for (auto [count, lit] : {std::pair{1, 250}, {2, 340}, {5, 560}}) {
        giornofinale = count;
        passrecorded();
        auto field = find("rect", 220, 340);
        ASSERT_EQ(field.size(), 1u);
        EXPECT_EQ(field[0].w, lit);
        EXPECT_EQ(rgb(field[0]), (Rgb{68, 68, 68}));
        // An extra box at x 470 only for a count of 1, and at 560 only for 2.
        EXPECT_EQ(find("rect", 470, 340).size(), count == 1 ? 1u : 0u);
        EXPECT_EQ(find("rect", 560, 340).size(), count == 2 ? 1u : 0u);
    }
}

TEST_F(Editor, TheFormIsDrawnOverTheBoardWithItsLabels) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    passrecorded();
    // No clear: the form is drawn over the board, not over a blank screen.
    EXPECT_TRUE(fake::callsof("clear").empty());
    auto back = find("rect", 200, 100);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(rgb(back[0]), (Rgb{50, 50, 50}));
    EXPECT_EQ(images("confe.png")[0].x, 660);
    EXPECT_EQ(images("annulla.png")[0].y, 460);
    EXPECT_EQ(texts(lingua[21]).size(), 1u);  // "Description:"
    EXPECT_EQ(texts(lingua[23]).size(), 1u);  // "note"
    EXPECT_EQ(texts(lingua[25]).size(), 1u);  // "estimated"
    auto count = texts("2");
    ASSERT_EQ(count.size(), 1u);
    // The count is drawn at a scale of 1.2.
    EXPECT_EQ(count[0].sx, 1.2f);
    // Sets nomeg, numerog and nomem for the first day, T - 3.
    meseegiorno(T - 3);
    EXPECT_EQ(texts(nomeg + " " + std::to_string(numerog) + " " + nomem).size(), 1u);  // the first day
    auto stripe = find("rect", 216, 140);
    ASSERT_EQ(stripe.size(), 1u);
    EXPECT_EQ(stripe[0].h, 63);
    EXPECT_EQ(rgb(stripe[0]), (Rgb{220, 210, 50}));
}

// Below the form lies the board's last picture: a row that closes, or gives way to the shorter icon
// row, has the board drawn again under the form, as it was, so none of its chips stay behind.
TEST_F(Editor, ARowThatClosesLeavesTheBoardUnderTheFormAsItWas) {
    // The second item lies where the opened row will cover it.
    load({box(T, T, 300), box(T + 1, T + 2, 540, 1, "under the row")});
    openfrom(350, 200, 0);
    // Kept so the test can show that hovering below the form leaves the selection alone.
    const int scelto = selezionato;
    struct Passo {
        int x, y;
        bool ridisegna;
    };
    const Passo passi[] = {{400, 292, false},  // the repeat line opens its row
                           {560, 430, true},   // the icons in its place: shorter
                           {560, 430, false},  // again: the same row
                           {400, 292, true},   // the repeat row in place of the icons
                           {400, 292, true}};  // and closed
    for (const Passo& p : passi) {
        clickat(p.x, p.y);
        fake::setmouse(650, 560);  // over the box below: it must not light up
        passrecorded();
        // A clear, and the board drawn again, happens only when a row closes or gives way to a
        // shorter one.
        EXPECT_EQ(fake::callsof("clear").size(), p.ridisegna ? 1u : 0u) << p.x << "," << p.y;
        EXPECT_EQ(find("rect", 200, 100).size(), 1u) << "the form over it";
        EXPECT_EQ(selezionato, scelto);
    }
}

TEST_F(Editor, ConcludingHidesTheBoxesAndTheDelayVariantItsDates) {
    load({box(T - 5, T - 3, 500, 1, "late")});
    openfrom(550, 520, 0);
    passrecorded();
    // No kind boxes while concluding.
    EXPECT_TRUE(find("rect", 575, 115).empty());
    EXPECT_TRUE(texts(lingua[23]).empty());   // "note"
    EXPECT_EQ(texts(lingua[27]).size(), 1u);  // "report"
    EXPECT_EQ(texts(lingua[28]).size(), 1u);  // "delay"
    EXPECT_TRUE(texts(lingua[25]).empty());   // "estimated"
    // The delay choices are labelled 1, 2 and 3.
    for (const char* label : {"1", "2", "3"}) EXPECT_EQ(texts(label).size(), 1u) << label;
    EXPECT_EQ(find("rect", 216, 140)[0].h, 43);  // the extension shows two lines
    const int state = statoevento;
    // A click where the note box would be leaves the state unchanged.
    formclick(585, 125);
    EXPECT_EQ(statoevento, state);
}

}  // namespace
}  // namespace nubo
