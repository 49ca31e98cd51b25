// Undo and redo on the board: every kind of change is one step, undone and redone through the
// same save as any change; each sheet keeps its own history across switches.
#include <gtest/gtest.h>

#include <functional>

#include "common/lingua.h"
#include "interaction/undo.h"
#include "schedule/history.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

class Undo : public Editor {
protected:
    // Sheet n's two files joined by "/", so that an undo can be compared with the saved bytes.
    std::string files(int n = 1) const {
        const std::string k = std::to_string(n);
        return readfile("data1" + k + ".sch") + "/" + readfile("datat1" + k + ".sch");
    }
    static void drag(int x, int y, int toy) {
        fake::setmouse(x, y);
        fake::press(1);
        pass();
        fake::setmouse(x, toy);
        pass();
        fake::release(1);
        pass();
        fake::advance(400);
    }
    // Button 2 opens the item's menu. MOVE is its fourth row, 34 px per row below the menu's top.
    // spostamento 1 means a move is waiting for the target click.
    void move(int x, int y, int tox, int toy) {
        clickat(x, y, 2);
        clickat(inx + 20, iny - alzamenu + 34 * 3 + 10);  // MOVE
        ASSERT_EQ(spostamento, 1);
        fake::advance(400);
        clickat(tox, toy);
        fake::advance(400);
    }
};

TEST_F(Undo, EachKindOfChangeIsOneStepUndoneAndRedone) {
    // An item whose days both lie before T and whose tel field is set. Concluding it records the
    // delay too, and the undo must restore tel.
    Item late = box(T - 12, T - 10, 400, 3, "stuff");
    late.tel = "kept";
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::function<void()> gesture;
        int said;           // the text table's word for the step
        const char* whose;  // the item's first line, which the undo line names
    } cases[] = {
        {"new item",
         {box(T, T + 1, 300, 1, "job")},
         [this] {
             openfrom(350, 500, 0);
             formclick(300, 150);
             typein("Fix it");
             confirm();
         },
         testoaggiunto,
         "Fix it"},
        {"modified item",
         {box(T, T + 1, 300, 1, "job")},
         [this] {
             openfrom(650, 320, 0);
             formclick(400, 150);
             typein(" now");
             confirm();
         },
         testomodificato,
         "job now"},
        {"new linked item",
         {box(T, T + 1, 300, 1, "job")},
         [this] {
             openfrom(650, 320, 2);
             confirm();
         },
         testocollegato,
         "job"},
        {"conclusion with its delay record",
         {late},
         [this] {
             openfrom(400, 420, 0);
             confirm();
         },
         testoconcluso,
         "stuff"},
        {"MOVE drop", {box(T - 1, T + 1, 300, 1, "job")}, [this] { move(650, 320, 950, 520); }, testospostato, "job"},
        {"drag to another row", {box(T, T + 1, 300, 1, "job")}, [] { drag(650, 320, 420); }, testoriga, "job"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty history, so undo only reaches this case's gesture.
        resethistory();
        load(c.items);
        const auto before = table();
        const std::string saved = files();
        c.gesture();
        const auto after = table();
        ASSERT_NE(after, before);

        ctrl('Z');
        EXPECT_EQ(table(), before);
        EXPECT_EQ(files(), saved);  // the undo is saved, byte for byte as before the change
        // The notice is the undone word, then the step's word, a space, and the item's first line.
        EXPECT_EQ(avviso, lingua[testoannullato] + lingua[c.said] + " " + c.whose);
        ctrl('Y');
        EXPECT_EQ(table(), after);
        EXPECT_EQ(avviso, lingua[testoripristinato] + lingua[c.said] + " " + c.whose);
        ctrl('Z');
        // After a plain undo, Ctrl+Shift+Z brings the table back to after.
        ctrl('Z', true);  // Ctrl+Shift+Z redoes too
        EXPECT_EQ(table(), after);
        ctrl('Z');
        EXPECT_EQ(table(), before);
        // Drops the sheet from memory and reads sheet 1 again from disk. This proves the final
        // undo was saved, not only applied.
        resetmemoria();
        carica(1);
        EXPECT_EQ(table(), before);
    }
}

TEST_F(Undo, NothingToUndoIsASoftRefusal) {
    load({box(T, T + 1, 300, 1, "job")});
    const int writes = fake::filechanges();
    fake::sounds().clear();
    ctrl('Z');
    ctrl('Y');
    EXPECT_EQ(fake::filechanges(), writes);
    EXPECT_TRUE(fake::sounds().empty());
    EXPECT_TRUE(avviso.empty());
    EXPECT_TRUE(fake::errorlines().empty());
}

TEST_F(Undo, ANewChangeDropsTheRedoStepsAndTheOldestStepsGo) {
    load({box(T, T + 1, 100, 1, "job")});
    // 600 steps are recorded, more than passimassimi. Only the newest passimassimi steps can be
    // undone, leaving the row at 700 minus passimassimi.
    for (int i = 1; i <= 600; i++) {
        verticale[0] = 100 + i;
        registrapasso(Gesto::riga, 0);
    }
    std::string detto;
    int undone = 0;
    while (annullapasso(detto)) undone++;
    EXPECT_EQ(undone, static_cast<int>(passimassimi));
    EXPECT_EQ(verticale[0], 100 + 600 - static_cast<int>(passimassimi));
    EXPECT_TRUE(ripristinapasso(detto));
    EXPECT_TRUE(ripristinapasso(detto));
    // A new step drops the two redo steps left. Undoing it returns to the value after the two
    // redos: 700 minus passimassimi plus 2.
    verticale[0] = 5;
    registrapasso(Gesto::riga, 0);
    EXPECT_FALSE(ripristinapasso(detto));
    EXPECT_TRUE(annullapasso(detto));
    EXPECT_EQ(verticale[0], 100 + 600 - static_cast<int>(passimassimi) + 2);
}

TEST_F(Undo, UndoingNewItemsRemovesTheLastOneAddedFirst) {
    load({box(T, T + 1, 300, 1, "job")});
    openfrom(350, 500, 0);
    confirm();
    fake::advance(400);
    openfrom(650, 320, 2);  // a second new item, linked to the first
    confirm();
    ASSERT_EQ(indice, 3);
    ctrl('Z');
    EXPECT_EQ(indice, 2);
    ctrl('Z');
    EXPECT_EQ(indice, 1);
    // The removed items' slots are emptied, so nothing of them stays behind index 1.
    EXPECT_EQ(riga1[1], "");  // the slot is empty again, as a load leaves it
    EXPECT_EQ(link[1], 0);
    pass();
    EXPECT_EQ(entryof(1), -1);
}

TEST_F(Undo, EachSheetKeepsItsOwnHistoryAcrossSwitches) {
    // Sheet 2 on disk: one item with row 200 and first line "two".
    writefile("data12.sch", "3267|3267|200|1|-1|0|\r\n");
    writefile("datat12.sch", "two||||\r\n");
    load({box(T, T + 1, 300, 1, "one")});
    drag(650, 320, 420);
    // Dragging from y 320 to y 420 moves the row from 300 to 400.
    ASSERT_EQ(verticale[0], 400);

    fake::hitkey(plat::kf2);  // the drag is saved before the switch: it would be lost with the table
    pass();
    ASSERT_EQ(numerodatabase, 2);
    EXPECT_EQ(readfile("data11.sch"), "3267|3268|400|1|-1|0|\r\n");
    ctrl('Z');  // sheet 2 has nothing to undo; sheet 1's step stays with sheet 1
    // verticale[0] is now sheet 2's item, still at its loaded 200.
    EXPECT_EQ(verticale[0], 200);
    drag(650, 220, 320);
    ASSERT_EQ(verticale[0], 300);

    // Switching writes only a sheet that changed. The second round of switches writes nothing.
    const int writes = fake::filechanges();
    fake::hitkey(plat::kf1);
    pass();
    fake::hitkey(plat::kf2);  // unchanged: not written by the switch
    pass();
    fake::hitkey(plat::kf1);
    pass();
    EXPECT_GT(fake::filechanges(), writes);  // sheet 2's drag was saved on the first switch
    const int unchanged = fake::filechanges();
    fake::hitkey(plat::kf2);
    pass();
    fake::hitkey(plat::kf1);
    pass();
    EXPECT_EQ(fake::filechanges(), unchanged);

    // Back on sheet 1, the undo reaches sheet 1's own drag, from before both switches, and saves
    // its row of 300.
    ctrl('Z');
    EXPECT_EQ(verticale[0], 300);
    EXPECT_EQ(readfile("data11.sch"), "3267|3268|300|1|-1|0|\r\n");
    fake::hitkey(plat::kf2);
    pass();
    // Sheet 2 kept its own step: undo goes back to 200 and redo returns to 300.
    ctrl('Z');
    EXPECT_EQ(verticale[0], 200);
    ctrl('Y');
    EXPECT_EQ(verticale[0], 300);
}

TEST_F(Undo, AReloadFromTheFilesStartsTheHistoryAgain) {
    struct Case {
        const char* name;
        std::function<void()> reload;
    } cases[] = {
        {"its key pressed again", [] { fake::hitkey(plat::kf1), pass(); }},
        {"changed outside while another sheet was shown",
         [this] {
             fake::hitkey(plat::kf2), pass();
             writefile("data11.sch", "3267|3268|350|1|-1|0|\r\n");
             fake::hitkey(plat::kf1), pass();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resethistory();
        load({box(T, T + 1, 300, 1, "one")});
        move(650, 320, 950, 520);
        c.reload();
        const auto now = table();
        // After the reload, the earlier MOVE is out of reach: undo changes nothing and shows no
        // notice.
        ctrl('Z');
        EXPECT_EQ(table(), now);
        EXPECT_TRUE(avviso.empty());
    }
}

TEST_F(Undo, InTheEditorTheKeysDoNotReachTheBoard) {
    load({box(T, T + 1, 300, 1, "job")});
    drag(650, 320, 420);
    openfrom(350, 500, 0);
    // With the editor open, these keys go to the editor. The board's row stays at 400 after the
    // editor is cancelled.
    ctrl('Z');
    ctrl('Y');
    EXPECT_EQ(verticale[0], 400);
    cancel();
    pass(2);
    EXPECT_EQ(verticale[0], 400);
    EXPECT_TRUE(avviso.empty());
}

TEST_F(Undo, TheLineShowsForAMomentAndTheLoopWakesToClearIt) {
    load({box(T, T + 1, 300, 1, "job")});
    drag(650, 320, 420);
    ctrl('Z');
    passrecorded();
    const std::string line = lingua[testoannullato] + lingua[testoriga] + " job";  // "Undo: new row for job"
    EXPECT_EQ(texts(line).size(), 1u);
    fake::waits().clear();
    fake::letwaitsrun(true);
    // Waits are allowed to run until the notice's end time passes, for at most 10 passes.
    for (int i = 0; i < 10 && plat::millisecs() < fineavviso; i++) pass();
    fake::letwaitsrun(false);
    ASSERT_FALSE(fake::waits().empty());
    // The loop's first wait was no longer than the notice lasts plus 1 ms, so it wakes in time to
    // clear the line.
    EXPECT_LE(fake::waits().front(), durataavviso + 1);
    passrecorded();
    EXPECT_TRUE(texts(line).empty());
}

}  // namespace
}  // namespace nubo
