// Find across the three sheets, through real passes: Ctrl+F, typing, Enter and Shift+Enter, the
// sheets not shown read from their files, the frame around what was found, and closing.
#include <gtest/gtest.h>

#include <climits>

#include "common/lingua.h"
#include "common/media.h"
#include "interaction/find.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

class Find : public Input {
protected:
    // Ctrl stays down through the pass that reads the F and is released after it.
    static void openfind() {
        fake::presskey(plat::kctrl);
        fake::hitkey('F');
        pass();
        fake::releasekey(plat::kctrl);
    }
    static void typeinfind(const std::string& codes) {
        fake::type(codes);
        pass();
    }
    // When back is set, Shift is held through the Enter's pass, which makes it step to the
    // previous match.
    static void enter(bool back = false) {
        if (back) fake::presskey(plat::kshift);
        fake::type("\r");
        pass();
        if (back) fake::releasekey(plat::kshift);
    }
    static void paste(const std::string& clip) {
        fake::clipboard() = clip;
        fake::presskey(plat::kctrl);
        fake::hitkey('V');
        pass();
        fake::releasekey(plat::kctrl);
    }
    // The count the field shows, or "" when it shows none.
    static std::string shown() {
        passrecorded();
        // The count is the text drawn at y 689 right of x 1000; the first such call in the
        // recorded pass is returned.
        for (const fake::Call& c : fake::calls())
            if (c.op == "text" && c.y == 689 && c.x > 1000) return c.what;
        return "";
    }
    // Returns the match that Enter last moved to; at() throws if corrente is not an index into
    // trovati.
    static Trovato gone() { return trova.trovati.at(static_cast<size_t>(trova.corrente)); }
};

TEST_F(Find, CtrlFOpensTheFieldAtTheBottomOfTheBoardAndEscClosesIt) {
    load({box(T, T + 1, 300, 1, "boiler")});
    fake::hitkey('F');  // without Ctrl: a plain F
    pass();
    EXPECT_FALSE(trova.aperta);
    fake::type("stale");  // typed on the board before the field was there
    fake::hitkey(plat::kescape);
    pass();
    ASSERT_EQ(onscreen, 1) << "the hint line of a sheet with few items";
    openfind();
    ASSERT_TRUE(trova.aperta);
    // The field opens empty, so "stale", typed before it opened, is not carried into it.
    EXPECT_EQ(trova.testo, "");
    passrecorded();
    EXPECT_TRUE(texts(lingua[32]).empty()) << "the hint line would lie under the field";
    // The board is still drawn whole under the field.
    EXPECT_EQ(texts(heading(5, 11, 12)).size(), 1u);
    const std::vector<fake::Call> bar = find("rect", 630, 682);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].w, 560);
    EXPECT_EQ(bar[0].h, 30);
    EXPECT_EQ(rgb(bar[0]), (Rgb{50, 70, 50}));  // the top bar's colour
    const std::vector<fake::Call> label = texts(lingua[testotrova]);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].x, 640);
    EXPECT_EQ(label[0].font, "dual.dll@14");
    typeinfind("boil");
    EXPECT_EQ(trova.testo, "boil");
    // Before any Enter the count reads 0 over the number of matches, here the one boiler.
    EXPECT_EQ(shown(), "0 / 1");
    fake::hitkey(plat::kescape);
    pass();
    EXPECT_FALSE(trova.aperta);
    passrecorded();
    EXPECT_TRUE(texts(lingua[testotrova]).empty());
    // Closing removes both the label and the bar.
    EXPECT_TRUE(find("rect", 630, 682).empty());
}

TEST_F(Find, CtrlFInTheEditorDoesNothing) {
    load({box(T, T + 1, 300, 1, "boiler")});
    finestrainserimento = true;
    fake::presskey(plat::kctrl);
    fake::hitkey('F');
    pass(3);
    fake::releasekey(plat::kctrl);
    EXPECT_FALSE(trova.aperta);
    finestrainserimento = false;
    pass(2);
    fake::presskey(plat::kctrl);  // Ctrl again, for something else
    pass();
    fake::releasekey(plat::kctrl);
    EXPECT_FALSE(trova.aperta) << "an F hit left from the editor opened the field";
}

// One Enter step: whether Shift is held, the index expected in trova.segnoitem, the day the board
// then shows, and the count.
struct Passo {
    bool back;
    int item;
    int giorno;
    const char* conto;
};

TEST_F(Find, EnterGoesByFirstDayFromTheDayShownAndWrapsShiftEnterGoesBack) {
    // Three items hold "boiler" in some case. By first day they are B at T - 30, A at T + 40 and C
    // at T + 100, numbered 1, 2 and 3. Enter from day T goes to A, the first not before the day
    // shown, then to C, then wraps to B. Shift+Enter from B wraps back to C.
    load({box(T + 40, T + 41, 300, 1, "boiler A"), box(T - 30, T - 29, 200, 1, "Boiler B"),
          box(T + 100, T + 101, 400, 1, "new BOILER C"), box(T + 10, T + 11, 300, 1, "no match here")});
    openfind();
    typeinfind("boiler");
    EXPECT_EQ(shown(), "0 / 3");
    // clang-format off
    const Passo passi[] = {
        {false, 0, T + 40, "2 / 3"},   // the first from today on
        {false, 2, T + 100, "3 / 3"},
        {false, 1, T - 30, "1 / 3"},   // round to the earliest
        {true, 2, T + 100, "3 / 3"},   // and back over the start
        {true, 0, T + 40, "2 / 3"},
    };
    // clang-format on
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.conto);
        enter(p.back);
        EXPECT_EQ(trova.segnoitem, p.item);
        EXPECT_EQ(giorno, p.giorno);
        EXPECT_EQ(shown(), p.conto);
    }
    EXPECT_EQ(casa, 1) << "40 days from today: the home button is offered";

    // Once the board has moved, steps count from the day shown again.
    fake::movewheel(-100);  // to T + 140
    pass();
    enter();
    EXPECT_EQ(trova.segnoitem, 1);
    fake::movewheel(-70);  // to T + 40
    pass();
    enter(true);
    EXPECT_EQ(trova.segnoitem, 1) << "the last before T + 40";
    EXPECT_EQ(giorno, T - 30);
}

TEST_F(Find, AMatchInViewIsFramedWithoutMovingTheBoard) {
    // Both boiler items lie within the days shown, so Enter leaves the board at T and picks them
    // by first day: the T + 2 item, index 2, before the T + 3 one.
    load({box(T - 4, T - 3, 200, 1, "early"), box(T + 3, T + 4, 300, 1, "boiler"),
          box(T + 2, T + 2, 900, 2, "boiler below")});
    openfind();
    typeinfind("boiler");
    enter();
    EXPECT_EQ(giorno, T);
    EXPECT_EQ(trova.segnoitem, 2);
    enter();
    EXPECT_EQ(giorno, T);
    EXPECT_EQ(trova.segnoitem, 1);
    for (int phase : {-1, 1}) {
        lampeggio = phase;
        // Setting attesa 400 ahead keeps the blink from flipping during the recorded pass, so
        // lampeggio keeps the phase set: -1 draws the frame yellow, 1 red.
        attesa = fake::now() + 400;  // no flip in this pass
        passrecorded();
        const Scatola s = scatola(entryof(1));
        // The frame's top edge starts 5 left of and 5 above the item's box, is 10 wider and 3
        // high; the bottom edge starts 2 below the box.
        const std::vector<fake::Call> top = find("rect", static_cast<float>(s.x - 5), static_cast<float>(s.y - 5));
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].w, s.w + 10);
        EXPECT_EQ(top[0].h, 3);
        EXPECT_EQ(rgb(top[0]), phase == -1 ? (Rgb{255, 255, 0}) : (Rgb{255, 0, 0}));
        EXPECT_EQ(find("rect", static_cast<float>(s.x - 5), static_cast<float>(s.y + s.h + 2)).size(), 1u);
    }
    fake::advance(durataevidenza);
    passrecorded();
    const Scatola s = scatola(entryof(1));
    EXPECT_TRUE(find("rect", static_cast<float>(s.x - 5), static_cast<float>(s.y - 5)).empty()) << "after 2 s";
}

TEST_F(Find, AMatchOnAnotherSheetShowsThatSheetAsItsKeyDoes) {
    sheetfiles(2, {box(T + 60, T + 61, 250, 1, "other"), box(T + 60, T + 62, 350, 2, "boiler two")});
    sheetfiles(3, {box(T + 30, T + 30, 450, 1, "three"),
                   Item{T - 8, T - 8, 150, 1, -1, 0, "", "", "", "", "boiler in line four", ""}});
    load({box(T + 20, T + 21, 300, 1, "boiler one")});
    openfind();
    typeinfind("boiler");
    EXPECT_EQ(shown(), "0 / 3");
    // clang-format off
    const Passo passi[] = {
        {false, 0, T + 20, "2 / 3"},
        {false, 1, T + 60, "3 / 3"},   // sheet II
        {false, 1, T - 8, "1 / 3"},    // sheet III
        {false, 0, T + 20, "2 / 3"},   // and back to I
    };
    const int fogli[] = {1, 2, 3, 1};
    const char* etichette[] = {"", "II", "III", "I"};
    // clang-format on
    for (int k = 0; k < 4; k++) {
        const Passo& p = passi[k];
        SCOPED_TRACE(p.conto);
        enter();
        // Each step shows the match's sheet, and sovra takes that sheet's label as its key would.
        // The first step stays on sheet I, so the label stays empty.
        EXPECT_EQ(numerodatabase, fogli[k]);
        EXPECT_EQ(sovra, etichette[k]);
        EXPECT_EQ(trova.segnofoglio, fogli[k]);
        EXPECT_EQ(trova.segnoitem, p.item);
        EXPECT_EQ(giorno, p.giorno);
        EXPECT_EQ(shown(), p.conto);
        EXPECT_GE(entryof(p.item), 0) << "the found item is on the board";
    }
    // Back on sheet I, its first item's text is there again.
    EXPECT_EQ(riga1[0], "boiler one");
    EXPECT_FALSE(exists(nomedati(1, ".backup"))) << "switching sheets saved nothing";
}

TEST_F(Find, AMatchOnAnotherSheetWaitsWhileTheSheetShownCannotBeSaved) {
    sheetfiles(2, {box(T + 60, T + 61, 250, 1, "boiler two")});
    load({box(T, T, 300, 1, "one")});
    // The drag changes sheet I, so the switch must save it first. Writes to its file fail, so the
    // switch to sheet II is not made.
    verticale[0] = 500;  // a drag, which a switch saves first
    fake::failwritesto(nomedati(1));
    openfind();
    typeinfind("boiler");
    enter();
    EXPECT_EQ(numerodatabase, 1);
    EXPECT_EQ(giorno, T) << "the board stays on the sheet shown";
    EXPECT_EQ(trova.segnoitem, -1);
    // The count still shows the one match, which is on sheet II and not yet reached.
    EXPECT_EQ(shown(), "0 / 1");
}

TEST_F(Find, ASheetKeyWhileTheFieldIsOpenSearchesTheSheetsAgain) {
    sheetfiles(2, {box(T + 60, T + 61, 250, 1, "boiler two")});
    load({box(T + 20, T + 21, 300, 1, "boiler one")});
    openfind();
    typeinfind("boiler");
    EXPECT_EQ(shown(), "0 / 2");
    // The search ran when the text was typed, before sheet III's file existed. F2 shows sheet II
    // with the field still open and searches the files again, now finding 3.
    sheetfiles(3, {box(T + 5, T + 6, 250, 1, "boiler three")});  // written meanwhile
    fake::hitkey(plat::kf2);
    pass();
    EXPECT_EQ(numerodatabase, 2);
    EXPECT_TRUE(trova.aperta);
    EXPECT_EQ(shown(), "0 / 3");
    enter();
    // Enter from T reaches item 0 of sheet III at T + 5, before the matches at T + 20 and T + 60.
    EXPECT_EQ(gone(), (Trovato{T + 5, 3, 0}));
}

TEST_F(Find, CaseIsIgnoredForLatin1LettersToo) {
    // \xC9 and \xE9 are É and é in Latin-1. The field matches them as one letter in either case,
    // but not with a plain e.
    sheetfiles(2, {box(T + 60, T + 61, 250, 1, "CAF\xC9 NOIR")});
    load({box(T + 20, T + 21, 300, 1, "caf\xE9 au lait"), box(T + 30, T + 31, 300, 1, "cafe"),
          Item{T + 40, T + 41, 300, 1, -1, 0,
               "Stra\xDF"
               "e 1",
               "", "", "", "", ""}});
    openfind();
    // clang-format off
    const std::pair<const char*, std::string> casi[] = {
        {"caf\xE9", "0 / 2"},
        {"CAF\xC9", "0 / 2"},
        {"Caf\xC9 N", "0 / 1"},
        {"cafe", "0 / 1"},         // an accent is not ignored
        {"STRA\xDF" "E", "0 / 1"}, // the phone line; ß has no capital
        {"strasse", lingua[testonessuno]},
    };
    // clang-format on
    for (const auto& [typed, conto] : casi) {
        // Backspace empties the field between cases, so each string is typed into an empty field.
        SCOPED_TRACE(typed);
        while (!trova.testo.empty()) typeinfind("\b");
        typeinfind(typed);
        EXPECT_EQ(trova.testo, typed);
        EXPECT_EQ(shown(), conto);
    }
}

TEST_F(Find, BackspaceAndPasteEditTheFieldWithinItsLength) {
    load({box(T + 20, T + 21, 300, 1, "boiler")});
    openfind();
    typeinfind("boilx\b");
    EXPECT_EQ(trova.testo, "boil");
    // Codes 0x01, 0x7f, 0x85 and 0x9f are control codes in Latin-1, so typing them leaves the
    // field unchanged.
    typeinfind(std::string("\x01\x7f\x85\x9f", 4));  // nothing a font shows
    EXPECT_EQ(trova.testo, "boil");
    paste("er\r\nsecond line");
    EXPECT_EQ(trova.testo, "boiler") << "the first line only";
    EXPECT_EQ(shown(), "0 / 1");
    typeinfind(std::string(10, '\b'));
    EXPECT_EQ(trova.testo, "");
    EXPECT_EQ(shown(), "") << "no count for an empty field";
    // The 8 pasted bytes lose their control codes and the tab, which leaves abc.
    paste(
        std::string("\x01"
                    "a\x7f"
                    "b\x85"
                    "c\t",
                    8));
    EXPECT_EQ(trova.testo, "abc");
    typeinfind("\b\b\b");
    // A paste longer than lunghezzatrova is cut to that length, and typing into a full field adds
    // nothing.
    paste(std::string(1 << 20, '\xE9'));  // a megabyte
    EXPECT_EQ(trova.testo, std::string(lunghezzatrova, '\xE9'));
    typeinfind("x");
    EXPECT_EQ(trova.testo.size(), static_cast<size_t>(lunghezzatrova));
    passrecorded();  // a full field shows its text, or as much of its end as fits, clear of the count
    plat::setfont(scritturapiccola);
    // The typed text starts at 630 + 20 + the label's width. The label is drawn at 640, so that is
    // 10 past the label's end.
    const int inizio = 630 + 20 + plat::textwidth(lingua[testotrova]);
    std::vector<fake::Call> typed;
    for (const fake::Call& c : fake::callsof("text"))
        if (c.x == inizio) typed.push_back(c);
    ASSERT_EQ(typed.size(), 1u);
    const std::string& shown = typed[0].what;
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(trova.testo.ends_with(shown));
    // The shown text, plus 4, must end no later than 20 left of where the no-match text starts
    // when it ends at 1180.
    const int fine = 1180 - plat::textwidth(lingua[testonessuno]) - 20;
    EXPECT_LE(inizio + plat::textwidth(shown) + 4, fine);
    // Cut text must be the longest end that fits, so one more character would pass fine.
    if (shown.size() < trova.testo.size()) {
        EXPECT_GT(inizio + plat::textwidth(trova.testo.substr(trova.testo.size() - shown.size() - 1)) + 4, fine);
    }
    // Both the typed v and the V key arrive without Ctrl; the field is full, so its length stays.
    fake::type("v");  // a V without Ctrl is typed
    fake::hitkey('V');
    pass();
    EXPECT_EQ(trova.testo.size(), static_cast<size_t>(lunghezzatrova));
}

TEST_F(Find, NoMatchIsSaidAndEnterThenDoesNothing) {
    load({box(T + 20, T + 21, 300, 1, "boiler")});
    openfind();
    typeinfind("valves");
    passrecorded();
    const std::vector<fake::Call> none = texts(lingua[testonessuno]);
    ASSERT_EQ(none.size(), 1u);
    plat::setfont(scritturapiccola);
    // The no-match text is right-aligned to end exactly at x 1180.
    EXPECT_EQ(none[0].x + plat::textwidth(none[0].what), 1180);
    EXPECT_EQ(rgb(none[0]), (Rgb{240, 200, 120}));
    // With no match, Enter moves neither the board nor the found item.
    enter();
    EXPECT_EQ(giorno, T);
    EXPECT_EQ(trova.segnoitem, -1);
}

TEST_F(Find, AClickOnTheBoardClosesTheFieldAndActsAsUsual) {
    load({box(T, T, 300, 1, "boiler")});
    openfind();
    typeinfind("boiler");
    // The click closes the field and still acts on the board, setting visualizzaingrandito; typing
    // afterwards does not reopen the field.
    clickat(650, 320);
    EXPECT_FALSE(trova.aperta);
    EXPECT_EQ(visualizzaingrandito, 1);
    fake::type("x");  // typing goes nowhere now
    pass();
    EXPECT_FALSE(trova.aperta);
}

TEST_F(Find, TheLoopWakesForTheCursorAndWhenTheFrameEnds) {
    load({box(T + 20, T + 21, 300, 1, "boiler")});
    // With letwaitsrun(true) the waits are kept in fake::waits(), which the checks below read.
    fake::letwaitsrun(true);
    openfind();
    typeinfind("boiler");
    fake::waits().clear();
    pass(10);
    ASSERT_FALSE(fake::waits().empty());
    EXPECT_LE(*std::max_element(fake::waits().begin(), fake::waits().end()), 401) << "the cursor blinks";
    enter();
    fake::hitkey(plat::kescape);  // the frame stays for its time
    pass();
    ASSERT_FALSE(trova.aperta);
    // This stops 300 before the frame's end. attesa is then set past that end, so only the frame's
    // end can cut the loop's wait short.
    fake::advance(durataevidenza - 300);
    pass();
    attesa = finesegno + 200;  // the next blink flip well after the frame's end
    // Passes run until the clock passes finesegno, at most 100 of them.
    for (int i = 0; i < 100 && fake::now() <= finesegno; i++) pass();
    EXPECT_LE(fake::now(), finesegno + attesaf) << "the pass that takes the frame away came late";
    pass();
    fake::waits().clear();
    pass();
    ASSERT_EQ(fake::waits().size(), 1u);
    EXPECT_GT(fake::waits()[0], 50000) << "once the frame is gone, the board sleeps";
}

TEST_F(Find, AnItemAtTheEndOfTimeIsShownWithinTheBoardsDays) {
    // With items on the extreme days, Enter shows the board at INT_MAX - 400 and INT_MIN + 400,
    // 400 days inside each end, and a last pass draws there.
    load({box(INT_MAX, INT_MAX, 300, 1, "boiler"), box(INT_MIN, INT_MIN, 300, 1, "boiler")});
    openfind();
    typeinfind("boiler");
    enter();
    EXPECT_EQ(giorno, INT_MAX - 400);
    enter();
    EXPECT_EQ(giorno, INT_MIN + 400);
    pass();
}

}  // namespace
}  // namespace nubo
