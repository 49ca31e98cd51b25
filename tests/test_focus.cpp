// The board from the keyboard: Tab and Shift+Tab frame the boxes in view in first-day order, the
// focus keeps to its item as the board moves and goes with a click or a sheet switch; Enter opens
// the focused box's enlarged view and Esc closes what is open; Home, Page Up and Page Down move
// the board; Insert and Ctrl+N open the editor for a new item, ready for typing.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "editor/editor.h"
#include "editor/matrix.h"
#include "interaction/focus.h"
#include "interaction/help.h"
#include "interaction/menu.h"
#include "interaction/quickadd.h"
#include "schedule/days.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

class Focus : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        // First days T+2, T-1, T (twice, one row lower): Tab goes T-1, T (top), T (below), T+2.
        load({box(T + 2, T + 3, 300, 2, "Note"), box(T - 1, T, 400, 3, "Stuff"), box(T, T + 1, 170, 1, "Top"),
              box(T, T, 250, 1, "Below")});
        fake::setmouse(1195, 700);  // over nothing
        pass();
    }
    static void tab(bool indietro = false) {
        if (indietro) fake::presskey(plat::kshift);
        fake::type("\t");
        pass();
        fake::releasekey(plat::kshift);
    }
    static void key(int code) {
        fake::hitkey(code);
        pass();
    }
    // The item framed in the last pass's picture, -1 none.
    static int framed() {
        passrecorded();
        for (const fake::Call& c : fake::callsof("rect"))
            if (rgb(c) == (Rgb{40, 140, 255}))
                for (int e = 0; e < visu; e++)
                    if (c.x == scatola(e).x - 5 && c.y == scatola(e).y - 3) return visui[e];
        return -1;
    }
};

TEST_F(Focus, TabFramesTheBoxesInFirstDayOrderAndShiftTabGoesBack) {
    EXPECT_EQ(framed(), -1);  // no key, no frame: the board looks as it always did
    const int avanti[] = {1, 2, 3, 0, 1};
    for (int atteso : avanti) {
        tab();
        EXPECT_EQ(framed(), atteso);
    }
    tab(true);
    EXPECT_EQ(framed(), 0);
    tab(true);
    EXPECT_EQ(framed(), 3);
}

TEST_F(Focus, AltAndAnArrowGoToTheNearestBoxThatWayAndTheBoardStays) {
    // Middles: Stuff (600, 422), Top (700, 192), Below (650, 272), Note (900, 322); without a
    // focus, from the window's middle (600, 360).
    const int prima = giorno;
    struct Passo {
        int tasto, atteso;
    };
    const Passo passi[] = {{plat::kup, 3},    {plat::kdown, 1},  {plat::kdown, 1},  // nothing lower: it stays
                           {plat::kright, 3}, {plat::kright, 2}, {plat::kleft, 3}};
    fake::presskey(plat::kalt);
    for (const Passo& p : passi) {
        fake::hitkey(p.tasto);
        pass();
        EXPECT_EQ(framed(), p.atteso) << p.tasto;
    }
    fake::releasekey(plat::kalt);
    EXPECT_EQ(giorno, prima);
}

TEST_F(Focus, TheFocusKeepsToItsItemAndGoesWithAClickASheetOrEsc) {
    tab();
    tab();  // "Top"
    fake::presskey(plat::kright);
    pass();
    fake::releasekey(plat::kright);
    EXPECT_EQ(framed(), 2);  // the board moved a day; the frame with its box
    key(plat::kpagedown);
    key(plat::kpagedown);
    EXPECT_EQ(framed(), -1);  // out of view
    key(plat::khome);
    EXPECT_EQ(giorno, giornoattuale);
    EXPECT_EQ(framed(), 2);  // back in view, still focused
    key(plat::kescape);
    EXPECT_EQ(framed(), -1);
    tab();
    clickat(1195, 700);
    EXPECT_EQ(framed(), -1);
    tab();
    key(plat::kf2);
    key(plat::kf1);
    EXPECT_EQ(framed(), -1);
}

TEST_F(Focus, EnterOpensTheFocusedBoxWhereverThePointerIsAndEscClosesIt) {
    tab();  // "Stuff"
    fake::type("\r");
    pass(2);
    EXPECT_EQ(visualizzaingrandito, 1);
    EXPECT_EQ(selezionato, entryof(1));
    EXPECT_FALSE(texts("Stuff").empty());
    key(plat::kescape);
    EXPECT_EQ(visualizzaingrandito, 0);
    EXPECT_EQ(framed(), 1);  // the first Esc closed the view, the focus stays
    // Moved, the pointer selects again.
    fake::setmouse(1100, 600);
    pass(2);
    EXPECT_EQ(selezionato, -1);
}

TEST_F(Focus, InsertAndCtrlNOpenTheEditorOnTheFocusedDayOrTodayReadyForTyping) {
    fake::type("stray letters");  // typed on the board: they reach no field
    key(plat::kinsert);
    ASSERT_TRUE(finestrainserimento);
    EXPECT_EQ(giornoselezionato, giornoattuale);
    EXPECT_EQ(inputtesto, 1);
    fake::type("Call");
    pass(6);
    EXPECT_EQ(matrice.riga1r, "Call");
    reseteditor();
    finestrainserimento = false;
    tab();
    tab();
    tab();
    tab();  // "Note", on T+2
    ctrl('N');
    ASSERT_TRUE(finestrainserimento);
    EXPECT_EQ(giornoselezionato, T + 2);
}

TEST_F(Focus, InTheEditorCtrlEnterConfirmsWhatWasTypedAndEscCancels) {
    key(plat::kinsert);
    fake::type("Call Rita\rback\n");  // a plain Enter breaks the line, as ever; then Ctrl+Enter
    pass(20);
    ASSERT_FALSE(finestrainserimento);
    ASSERT_EQ(indice, 5);
    EXPECT_EQ(riga1[4], "Call Rita");
    EXPECT_EQ(riga2[4], "back");
    EXPECT_EQ(giornoinizio[4], giornoattuale);
    EXPECT_EQ(verticale[4], 20);  // the top row, free on its days: no click chose one
    EXPECT_NE(readfile("datat11.sch").find("Call Rita"), std::string::npos);
    key(plat::kinsert);
    fake::type("Never mind");
    pass(12);
    key(plat::kescape);
    EXPECT_FALSE(finestrainserimento);
    EXPECT_EQ(indice, 5);
}

TEST_F(Focus, TheMenuKeyOpensTheFocusedBoxsMenuWhoseRowsTheArrowsChoose) {
    tab();  // "Stuff", a stuff box: MODIFY, CLOSE, LINK, MOVE
    key(plat::kmenu);
    ASSERT_NE(menu[0], 0);
    EXPECT_EQ(statomenu.itemdelmenu, 1);
    EXPECT_EQ(statomenu.rigatastiera, 0);
    key(plat::kdown);
    key(plat::kdown);
    key(plat::kup);
    ASSERT_EQ(menu[statomenu.rigatastiera], 3);  // CLOSE
    fake::type("\r");
    pass();
    ASSERT_TRUE(finestrainserimento);
    EXPECT_TRUE(concludi);
    fake::type("\n");  // Ctrl+Enter: the conclusion as the editor proposes it
    pass(3);
    EXPECT_FALSE(finestrainserimento);
    EXPECT_EQ(stato[1], 9);  // concluded stuff
    EXPECT_EQ(framed(), 1);  // the focus stays with it in its new colour
    // Shift+F10 too, and without a focus the board's menu on today; Esc closes it.
    lasciafuoco();
    fake::presskey(plat::kshift);
    key(plat::kf10);
    fake::releasekey(plat::kshift);
    EXPECT_EQ(menu[0], 1);  // ADD
    key(plat::kescape);
    EXPECT_EQ(menu[0], 0);
}

TEST_F(Focus, QuestionMarkOrCtrlSlashShowsEveryKeyAndEscOrAClickClosesIt) {
    fake::type("?");
    passrecorded();
    EXPECT_TRUE(aiuto.aperto);
    EXPECT_EQ(texts(lingua[testotasti]).size(), 1u);
    for (int k = 1; k <= righeaiuto; k++) {
        const std::string& riga = lingua[testotasti + k];
        EXPECT_EQ(texts(riga.substr(0, riga.find('\t'))).size(), 1u) << riga;
    }
    key(plat::kescape);
    EXPECT_FALSE(aiuto.aperto);
    ctrl(plat::kslash);
    EXPECT_TRUE(aiuto.aperto);
    clickat(1195, 700);
    EXPECT_FALSE(aiuto.aperto);
}

TEST_F(Focus, CtrlLMakesAnItemOfATypedLineAsOneStepAndShowsItFirst) {
    ctrl('L');
    ASSERT_TRUE(rapida.aperta);
    fake::type("Fix the boiler tomorrow for 3 days");
    pass();
    std::string atteso = lingua[testotipi] + ": " + etichettagiorno(T + 1);
    atteso += " - " + etichettagiorno(T + 3);
    passrecorded();
    EXPECT_EQ(texts(atteso).size(), 1u) << "what Enter will make shows above the field";
    fake::type("\r");
    pass(2);
    EXPECT_FALSE(rapida.aperta);
    ASSERT_EQ(indice, 5);
    EXPECT_EQ(riga1[4], "Fix the boiler");
    EXPECT_EQ(giornoinizio[4], T + 1);
    EXPECT_EQ(giornofine[4], T + 3);
    EXPECT_EQ(stato[4], 1);
    EXPECT_NE(readfile("datat11.sch").find("Fix the boiler"), std::string::npos);
    EXPECT_EQ(framed(), 4);  // ready for the keyboard
    // Its row is free across its days: no other box of those days on it.
    for (int i = 0; i < 4; i++) {
        const bool stessigiorni = giornoinizio[i] <= T + 3 && giornofine[i] >= T + 1;
        EXPECT_TRUE(!stessigiorni || verticale[i] != verticale[4]) << i;
    }
    ctrl('Z');
    EXPECT_EQ(indice, 4);
    // A kind, and a day far off that the board goes to.
    ctrl('L');
    fake::type("note: shop closed 24/3\r");
    pass(2);
    ASSERT_EQ(indice, 5);
    EXPECT_EQ(stato[4], 2);
    EXPECT_EQ(riga1[4], "shop closed");
    EXPECT_EQ(giornoinizio[4], numerodadata(2027, 3, 24));
    EXPECT_NE(entryof(4), -1);
}

TEST_F(Focus, TheQuickFieldKeepsTheSheetFilesSeparatorAsTheEditorDoes) {
    ctrl('L');
    fake::type("a|b|c tomorrow\r");
    pass(2);
    ASSERT_EQ(indice, 5);
    EXPECT_EQ(riga1[4], "a_b_c");
    resetmemoria();
    carica(1);
    EXPECT_EQ(indice, 5);
    EXPECT_EQ(riga1[4], "a_b_c");
    EXPECT_EQ(giornoinizio[4], T + 1);
}

TEST_F(Focus, TheQuickFieldMakesNothingWithoutTextOrAfterEsc) {
    ctrl('L');
    fake::type("tomorrow\r");
    pass(2);
    EXPECT_EQ(indice, 4);
    EXPECT_TRUE(rapida.aperta);  // the line stays, for a text to be added
    fake::type("\t");            // a Tab is no character of the field, nor a step of the focus
    pass();
    EXPECT_EQ(framed(), -1);
    key(plat::kescape);
    EXPECT_FALSE(rapida.aperta);
    EXPECT_EQ(indice, 4);
    fake::type("x");
    ctrl('L');
    EXPECT_EQ(rapida.testo, "");  // what was typed before it opened is not the field's
}

}  // namespace
}  // namespace nubo
