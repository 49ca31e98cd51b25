// Repeating items on the board: the menu asks THIS ONE or ALL, the editor's repeat control makes
// and changes a series, an occurrence is closed, moved or the series stopped, each as one step of
// undo; find goes to a series' next occurrence.
#include <gtest/gtest.h>

#include "editor/layout.h"
#include "interaction/find.h"
#include "schedule/series.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

class Repeats : public Editor {
protected:
    // The items, item 0 repeating by `regola`, saved and loaded as a start would.
    void loadseries(const std::vector<Item>& items, const std::string& regola) {
        settable(items);
        Serie s;
        s.regola = regola;
        mettiserie(0, s);
        salva();
        resetmemoria();
        carica(1);
        refresh();
        frame();
    }
    // The box of day d on row 300, right-clicked.
    static void menuon(int d) { clickat((d - F) * 100 + 40, 320, 2); }
    static void click(const Rett& r) { clickat(r.x + r.w / 2, r.y + r.h / 2); }
    static Occorrenza occ(int giorno) {
        Occorrenza o;
        EXPECT_TRUE(occorrenza(0, giorno, o)) << giorno;
        return o;
    }
};

TEST_F(Repeats, ModifyAsksThisOneOrAllAndChangesWhatWasChosen) {
    loadseries({box(T, T, 300, 1, "van")}, "FREQ=DAILY");
    menuon(T + 2);
    EXPECT_EQ(menucodes(), (std::vector<int>{2, 3, 4, 5}));
    menurow(0);  // MODIFY
    EXPECT_EQ(menucodes(), (std::vector<int>{7, 8, 9, 0}));
    menurow(0);  // THIS ONE
    ASSERT_TRUE(finestrainserimento);
    EXPECT_EQ(occorrenzaeditata, T + 2);
    fake::advance(400);
    typein(" early");
    confirm();
    EXPECT_EQ(occ(T + 2).e.righe[0], "van early");
    EXPECT_EQ(occ(T + 3).e.righe[0], "van");
    EXPECT_EQ(riga1[0], "van");
    ctrl('Z');
    EXPECT_TRUE(seriedi(0).varianti.empty());
    ctrl('Y');
    EXPECT_EQ(occ(T + 2).e.righe[0], "van early");

    // ALL: the item itself, and the repeat control turns the series weekly.
    menuon(T + 3);
    menurow(0);
    menurow(1);  // ALL
    ASSERT_TRUE(finestrainserimento);
    EXPECT_EQ(occorrenzaeditata, nonripete);
    EXPECT_EQ(giornoselezionato, T);
    fake::advance(400);
    typein("!");
    passrecorded();
    EXPECT_EQ(texts("every day").size() + texts("ogni giorno").size(), 1u);
    click(modulo::rigaripeti);
    EXPECT_EQ(apriripeti, 1);
    click(modulo::passi[1]);  // week
    confirm();
    EXPECT_EQ(seriedi(0).regola, "FREQ=WEEKLY;BYDAY=FR");
    EXPECT_EQ(riga1[0], "van!");
    EXPECT_TRUE(seriedi(0).varianti.empty()) << "the daily occurrence on a Sunday is no weekly one";
    ctrl('Z');
    EXPECT_EQ(seriedi(0).regola, "FREQ=DAILY");
    EXPECT_EQ(riga1[0], "van");
}

TEST_F(Repeats, ANewItemIsMadeRepeatingAndThenNoMore) {
    load({});
    clickat(350, 320, 2);
    menurow(0);  // ADD
    ASSERT_TRUE(finestrainserimento);
    fake::advance(400);
    click(modulo::rigaripeti);
    click(modulo::passi[2]);  // month
    click(modulo::volte);
    click(modulo::piuvolte);  // 3 times
    typein("rent");
    confirm();
    ASSERT_EQ(indice, 1);
    EXPECT_EQ(seriedi(0).regola, "FREQ=MONTHLY;COUNT=3");
    ctrl('Z');
    EXPECT_EQ(indice, 0);
    EXPECT_FALSE(ripete(0));
    ctrl('Y');
    EXPECT_TRUE(ripete(0));

    // Modified whole, it stops repeating.
    menuon(giornoinizio[0]);
    menurow(0);
    menurow(1);
    fake::advance(400);
    click(modulo::rigaripeti);
    click(modulo::mairipete);
    confirm();
    EXPECT_FALSE(ripete(0));
}

TEST_F(Repeats, AnOccurrenceIsClosedAndALateOneLeavesItsDelayRecord) {
    loadseries({box(T - 14, T - 14, 300, 1, "van")}, "FREQ=WEEKLY");
    menuon(T);  // today's box, over the extension of the one two weeks late
    EXPECT_EQ(menucodes(), (std::vector<int>{2, 3, 4, 5}));
    menurow(1);  // CLOSE
    ASSERT_TRUE(concludi);
    fake::advance(400);
    confirm();
    EXPECT_EQ(occ(T).e.stato, 6);
    EXPECT_EQ(indice, 1);

    clickat(300, 325, 2);  // the extension
    EXPECT_EQ(menucodes(), (std::vector<int>{3, 0, 0, 0}));
    menurow(0);
    ASSERT_TRUE(concludi);
    EXPECT_EQ(hiddaselezgiono, 1);
    fake::advance(400);
    confirm();
    EXPECT_EQ(occ(T - 14).e.stato, 6);
    ASSERT_EQ(indice, 2);
    EXPECT_EQ(table()[1], (Item{T - 13, T, 300, 7, 0, 0, "", table()[1].r1, "", "", "", ""}));
    Occorrenza o;
    ASSERT_TRUE(primaaperta(0, T, o));
    EXPECT_EQ(o.giorno, T - 7);
    ctrl('Z');  // one step: the record and the occurrence
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(occ(T - 14).e.stato, 1);
}

TEST_F(Repeats, MoveTakesOneOccurrenceOrTheWholeSeries) {
    loadseries({box(T, T, 300, 1, "gym")}, "FREQ=WEEKLY;BYDAY=MO,FR");
    menuon(T + 3);  // Monday
    menurow(3);     // MOVE
    EXPECT_EQ(menucodes(), (std::vector<int>{7, 8, 0, 0}));
    menurow(0);  // THIS ONE
    ASSERT_EQ(spostamento, 1);
    fake::advance(400);
    clickat((T + 4 - F) * 100 + 25, 420);
    EXPECT_EQ(occ(T + 3).e.giornoinizio, T + 4);
    EXPECT_EQ(occ(T + 3).e.verticale, 420 - dy / 2);
    EXPECT_EQ(occ(T + 7).e.giornoinizio, T + 7);
    ctrl('Z');
    EXPECT_EQ(occ(T + 3).e.giornoinizio, T + 3);

    fake::advance(400);
    menuon(T + 3);
    menurow(3);
    menurow(1);  // ALL, a day later
    fake::advance(400);
    clickat((T + 4 - F) * 100 + 25, 320);
    EXPECT_EQ(giornoinizio[0], T + 1);
    EXPECT_EQ(seriedi(0).regola, "FREQ=WEEKLY;BYDAY=TU,SA");
}

TEST_F(Repeats, ADragMovesTheRowOfTheBoxDragged) {
    loadseries({box(T, T, 300, 1, "van")}, "FREQ=DAILY");
    // The third occurrence closed: a box with fields of its own.
    Occorrenza o = occ(T + 2);
    o.e.stato = 6;
    mettivariante(0, {T + 2, false, o.e});
    refresh();
    frame();
    const auto drag = [](int x, int y, int toy) {
        fake::setmouse(x, y);
        fake::press(1);
        pass();
        fake::setmouse(x, toy);
        pass();
        fake::release(1);
        pass();
        fake::advance(400);
    };
    // Dragging the closed one moves it alone.
    drag((T + 2 - F) * 100 + 40, 320, 420);
    EXPECT_EQ(verticale[0], 300);
    EXPECT_EQ(occ(T + 2).e.verticale, 400);
    EXPECT_EQ(occ(T + 1).e.verticale, 300);
    // Dragging one as the rule gives it moves the series' row, the closed one staying on its own.
    drag((T + 1 - F) * 100 + 40, 320, 520);
    EXPECT_EQ(verticale[0], 500);
    EXPECT_EQ(occ(T + 3).e.verticale, 500);
    EXPECT_EQ(occ(T + 2).e.verticale, 400);
    // Each is one step of undo.
    ctrl('Z');
    EXPECT_EQ(verticale[0], 300);
    ctrl('Z');
    EXPECT_EQ(occ(T + 2).e.verticale, 300);
}

TEST_F(Repeats, StopHereEndsTheSeriesBeforeTheOccurrence) {
    loadseries({box(T, T, 300, 1, "walk")}, "FREQ=DAILY");
    menuon(T + 3);
    menurow(0);
    menurow(2);  // STOP HERE
    std::vector<int> giorni;
    for (const Occorrenza& o : occorrenzetra(0, T, T + 30, 100)) giorni.push_back(o.giorno);
    EXPECT_EQ(giorni, (std::vector<int>{T, T + 1, T + 2}));
    EXPECT_NE(readfile("repeat11.sch").find("UNTIL=20261213"), std::string::npos);
    ctrl('Z');
    EXPECT_EQ(seriedi(0).regola, "FREQ=DAILY");
}

TEST_F(Repeats, FindGoesToTheNextOccurrenceFromTheDayShown) {
    loadseries({box(T - 68, T - 68, 300, 1, "van"), box(T + 1, T + 1, 400, 1, "vanilla")}, "FREQ=WEEKLY");
    fake::presskey(plat::kctrl);
    fake::hitkey('F');
    pass();
    fake::releasekey(plat::kctrl);
    fake::type("van");
    pass();
    fake::type("\r");
    pass();
    ASSERT_GE(trova.corrente, 0);
    EXPECT_EQ(trova.trovati[static_cast<size_t>(trova.corrente)], (Trovato{T + 1, 1, 1}));
    fake::type("\r");
    pass();
    EXPECT_EQ(trova.trovati[static_cast<size_t>(trova.corrente)], (Trovato{T + 2, 1, 0}));
}

// A series on a sheet not shown is listed by its first day, as its files give it; Enter on it shows
// that sheet, and the board goes to its next occurrence from the day shown, framed.
TEST_F(Repeats, FindGoesToASeriesOnAnotherSheetAtItsNextOccurrence) {
    settable({box(T - 30, T - 30, 200, 1, "other"), box(T - 68, T - 68, 300, 1, "van")});  // 4 October
    Serie s;
    s.regola = "FREQ=MONTHLY";
    mettiserie(1, s);
    numerodatabase = 2;
    salva();
    numerodatabase = 1;
    load({box(T + 1, T + 1, 400, 1, "one")});
    fake::presskey(plat::kctrl);
    fake::hitkey('F');
    pass();
    fake::releasekey(plat::kctrl);
    fake::type("van");
    pass();
    ASSERT_EQ(trova.trovati.size(), 1u);
    fake::type("\r");
    pass();
    EXPECT_EQ(numerodatabase, 2);
    ASSERT_GE(trova.corrente, 0);
    EXPECT_EQ(trova.trovati[static_cast<size_t>(trova.corrente)], (Trovato{T + 24, 2, 1}));  // 4 January
    EXPECT_EQ(trova.segnofoglio, 2);
    EXPECT_EQ(trova.segnoitem, 1);
    EXPECT_EQ(giorno, T + 24);
}

}  // namespace
}  // namespace nubo
