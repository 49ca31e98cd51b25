// Boxes moved by hand: pressed and moved, an open job, note or stuff goes to the day columns the
// pointer crosses and to another row at once; pressed on its right edge it changes its last day
// only. Concluded items still move up and down only. Each drag is one step of undo, saved at once
// when it changed days; the pointer's shape says what a press would do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/drag.h"
#include "schedule/series.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

// Column x of day d's left edge; a box of days s..f spans s's quarter to f's three quarters.
constexpr int colx(int d) { return (d - F) * 100; }

class Drag : public Editor {
protected:
    static void drag(int x0, int y0, const std::vector<std::pair<int, int>>& via) {
        fake::setmouse(x0, y0);
        fake::press(1);
        pass();
        for (auto [x, y] : via) {
            fake::setmouse(x, y);
            pass();
        }
        fake::release(1);
        pass();
    }
    // Whether the sheet's file holds the item as the table does.
    bool saved(int i) {
        const std::string f = readfile("data11.sch");
        return f.find(std::to_string(giornoinizio[i]) + "|" + std::to_string(giornofine[i])) != std::string::npos;
    }
};

TEST_F(Drag, ABoxGoesToTheDaysAndRowUnderThePointerAsOneSavedStep) {
    struct Case {
        const char* name;
        Item item;
        int x0, dx, dy;  // pressed at x0, row middle; moved by dx, dy
        int first, last, row;
        bool saved;
    };
    const Case cases[] = {
        {"two days on", box(T, T + 1, 300), colx(T) + 40, 200, 0, T + 2, T + 3, 300, true},
        {"a day back and lower", box(T, T + 1, 300), colx(T) + 40, -100, 60, T - 1, T, 360, true},
        {"the column is crossed, not half of it", box(T, T + 1, 300), colx(T) + 90, 20, 0, T + 1, T + 2, 300, true},
        {"within its column only the row", box(T, T + 1, 300), colx(T) + 30, 60, 40, T, T + 1, 340, false},
        {"a note", box(T, T, 300, 2), colx(T) + 50, 300, 0, T + 3, T + 3, 300, true},
        {"stuff, far into the past", box(T, T + 2, 300, 3), colx(T) + 40, -500, 0, T - 5, T - 3, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({c.item, box(T - 3, T + 3, 500, 1, "other")});
        const std::string before = readfile("data11.sch");
        drag(c.x0, 320, {{c.x0 + c.dx / 2, 320 + c.dy / 2}, {c.x0 + c.dx, 320 + c.dy}});
        EXPECT_EQ(giornoinizio[0], c.first);
        EXPECT_EQ(giornofine[0], c.last);
        EXPECT_EQ(verticale[0], c.row);
        EXPECT_EQ(giornoinizio[1], T - 3);
        EXPECT_EQ(readfile("data11.sch") != before, c.saved);
        if (c.saved) {
            EXPECT_TRUE(saved(0));
        }
        ctrl('Z');
        EXPECT_EQ(giornoinizio[0], c.item.inizio);
        EXPECT_EQ(giornofine[0], c.item.fine);
        EXPECT_EQ(verticale[0], c.item.vert) << "days and row come back in one step";
        EXPECT_TRUE(saved(0));
        ctrl('Y');
        EXPECT_EQ(giornoinizio[0], c.first);
        EXPECT_EQ(verticale[0], c.row);
    }
}

TEST_F(Drag, TheRightEdgeSetsTheLastDayDownToTheShortestTheEditorAllows) {
    struct Case {
        const char* name;
        Item item;
        int dx;
        int last;
    };
    const Case cases[] = {
        {"three days longer", box(T, T + 1, 300), 300, T + 4},
        {"a day shorter", box(T, T + 3, 300), -100, T + 2},
        {"a job keeps two days", box(T, T + 3, 300), -900, T + 1},
        {"a note keeps one", box(T, T + 3, 300, 2), -900, T},
        {"a one-day job from elsewhere keeps its day", box(T, T, 300), -300, T},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({c.item});
        // A box ends at three quarters of its last column; a box of one day fills its column.
        const int x0 = colx(c.item.fine) + (c.item.fine == c.item.inizio ? 97 : 73);
        drag(x0, 320, {{x0 + c.dx, 380}});
        EXPECT_EQ(giornoinizio[0], c.item.inizio);
        EXPECT_EQ(giornofine[0], c.last);
        EXPECT_EQ(verticale[0], 300) << "the edge does not move the row";
        EXPECT_TRUE(saved(0));
        ctrl('Z');
        EXPECT_EQ(giornofine[0], c.item.fine);
    }
}

TEST_F(Drag, AConcludedItemStillMovesUpAndDownOnly) {
    load({box(T - 2, T - 1, 300, 6, "done")});
    const std::string before = readfile("data11.sch");
    drag(colx(T - 2) + 40, 320, {{colx(T + 2), 400}});
    EXPECT_EQ(giornoinizio[0], T - 2);
    EXPECT_EQ(verticale[0], 380);
    EXPECT_EQ(readfile("data11.sch"), before) << "a new row waits for the next save, as ever";
    ctrl('Z');
    EXPECT_EQ(verticale[0], 300);
}

TEST_F(Drag, ANewRowNotYetSavedIsSavedWhenTheDisplayIsLost) {
    // The X server dies and the process must end at once: the program's own save runs first,
    // drawing nothing and waiting for nothing, its notices on standard error alone.
    struct Case {
        const char* name;
        const char* refused;  // files the disk refuses, "" none
        bool saved;
    };
    const Case cases[] = {
        {"saved", "", true},
        {"the disk refuses it", "data11.sch", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({box(T, T + 1, 300)});
        const std::string before = readfile("data11.sch");
        drag(colx(T) + 40, 320, {{colx(T) + 40, 360}, {colx(T) + 40, 400}});
        ASSERT_EQ(verticale[0], 380);
        ASSERT_EQ(readfile("data11.sch"), before);
        fake::failwritesto(c.refused);
        fake::clearcalls();
        fake::errorlines().clear();
        fake::sounds().clear();
        const int64_t t = fake::now();
        try {
            fake::losedisplay();
        } catch (const fake::Ended& e) {
            EXPECT_EQ(e.status, 1);
        }
        EXPECT_TRUE(fake::calls().empty());
        EXPECT_TRUE(fake::sounds().empty());
        EXPECT_LT(fake::now() - t, 2000) << "no notice held on a screen nobody sees";
        EXPECT_EQ(readfile("data11.sch").find("|380|") != std::string::npos, c.saved);
        EXPECT_EQ(fake::errorlines().size(), c.saved ? 0u : 1u);
        for (const std::string& l : fake::errorlines())
            EXPECT_EQ(l.rfind("nubo: ERROR 081: cannot write data11.sch", 0), 0u) << l;
        fake::failwritesto("");
    }
}

TEST_F(Drag, AnOccurrenceDraggedToOtherDaysMovesAloneAndComesBackInOneStep) {
    settable({box(T, T, 300, 1, "walk")});
    Serie s;
    s.regola = "FREQ=DAILY";
    mettiserie(0, s);
    salva();
    resetmemoria();
    carica(1);
    refresh();
    pass();
    drag(colx(T + 2) + 50, 320, {{colx(T + 4) + 50, 380}});
    Occorrenza o;
    ASSERT_TRUE(occorrenza(0, T + 2, o));
    EXPECT_TRUE(o.variante);
    EXPECT_EQ(o.e.giornoinizio, T + 4);
    EXPECT_EQ(o.e.verticale, 360);
    ASSERT_TRUE(occorrenza(0, T + 3, o));
    EXPECT_FALSE(o.variante);
    EXPECT_EQ(verticale[0], 300) << "the series stays on its row";
    EXPECT_EQ(giornoinizio[0], T);
    ctrl('Z');
    EXPECT_TRUE(seriedi(0).varianti.empty());
    // Up and down only, an occurrence takes its series' row with it, as it always has.
    drag(colx(T + 2) + 50, 320, {{colx(T + 2) + 60, 420}});
    EXPECT_EQ(verticale[0], 400);
    EXPECT_TRUE(seriedi(0).varianti.empty());
}

TEST_F(Drag, ThePointerSaysWhatAPressWouldDo) {
    load({box(T, T + 1, 300), box(T, T + 1, 500, 6)});
    struct Case {
        int x, y;
        plat::Puntatore shape;
    };
    const Case cases[] = {
        {colx(T) + 60, 320, plat::Puntatore::sposta},     {colx(T + 1) + 72, 320, plat::Puntatore::allunga},
        {colx(T + 1) + 60, 320, plat::Puntatore::sposta}, {colx(T) + 60, 520, plat::Puntatore::riga},
        {colx(T + 1) + 72, 520, plat::Puntatore::riga},   {colx(T) + 60, 420, plat::Puntatore::freccia},
    };
    for (const Case& c : cases) {
        fake::setmouse(c.x, c.y);
        pass(2);
        EXPECT_EQ(fake::pointer(), c.shape) << c.x << "," << c.y;
    }
    // Held, the shape stays with the drag wherever the pointer goes; the editor has the arrow.
    fake::setmouse(colx(T + 1) + 72, 320);
    pass();
    fake::press(1);
    pass();
    fake::setmouse(colx(T + 5), 100);
    pass();
    EXPECT_EQ(fake::pointer(), plat::Puntatore::allunga);
    fake::release(1);
    pass();
    fake::hitkey(plat::kinsert);
    pass();
    ASSERT_TRUE(finestrainserimento);
    EXPECT_EQ(fake::pointer(), plat::Puntatore::freccia);
}

// Tab chooses a box wherever the pointer rests; a press there must not take the focused box.
TEST_F(Drag, APressWhereThePointerRestedDoesNotTakeTheBoxTheKeyboardChose) {
    load({box(T, T + 1, 300, 1, "focused"), box(T + 3, T + 4, 500, 1, "under the pointer")});
    fake::setmouse(colx(T + 3) + 40, 640);  // below both
    pass();
    fake::type("\t");
    pass(2);
    ASSERT_EQ(selezionato, entryof(0));
    EXPECT_EQ(fake::pointer(), plat::Puntatore::freccia) << "the pointer is over no box";
    drag(colx(T + 3) + 40, 640, {{colx(T + 5) + 40, 700}});
    EXPECT_EQ(giornoinizio[0], T);
    EXPECT_EQ(giornofine[0], T + 1);
    EXPECT_EQ(verticale[0], 300);
    EXPECT_EQ(giornoinizio[1], T + 3);
}

TEST_F(Drag, TheBoardMovedDuringADragTakesTheBoxToTheDayNowUnderThePointer) {
    load({box(T, T + 1, 300)});
    fake::setmouse(colx(T) + 40, 320);
    fake::press(1);
    pass();
    fake::presskey(plat::kright);  // the board a day on: the pointer is over the next day
    pass();
    fake::releasekey(plat::kright);
    fake::release(1);
    pass();
    EXPECT_EQ(giornoinizio[0], T + 1);
    EXPECT_TRUE(saved(0));
}

}  // namespace
}  // namespace nubo
