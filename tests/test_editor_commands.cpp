// What confirm writes in each mode, cancel, the text popup, and the faults mended around them.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/lingua.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

TEST_F(Editor, ANewItemFromRightClickToSheetFile) {
    // Three items already there, so the new one takes index 3.
    load({box(T + 5, T + 5, 100, 1, "x"), box(T + 5, T + 5, 150), box(T + 5, T + 5, 200)});
    openfrom(350, 300, 0);
    formclick(300, 150);  // into the description
    // The sheet files separate fields with '|', as the hand-written lines in a later test show;
    // the description stores a typed '|' as '_', while the phone keeps it, as the checks below
    // expect.
    typein("Fix|it");
    formclick(300, 360);  // into the phone line
    typein("555|1");
    confirm();
    EXPECT_FALSE(finestrainserimento);
    ASSERT_EQ(indice, 4);
    EXPECT_EQ(table()[3], (Item{T - 3, T - 2, 284, 1, -1, 0, "555|1", "Fix_it", "", "", "", ""}));
    // Confirm plays suono2, where cancel plays suono3.
    EXPECT_EQ(fake::sounds().back(), "suono2.wav");
    // Memory cleared and sheet 1 read back, so both texts are shown to survive the files.
    resetmemoria();
    carica(1);
    EXPECT_EQ(telefono[3], "555|1");
    EXPECT_EQ(riga1[3], "Fix_it");
    pass();
    // After a pass the board has an entry for the new item.
    EXPECT_GE(entryof(3), 0);  // the board shows it
}

TEST_F(Editor, ALinkedItemStartsTodayBelowTheClick) {
    load({box(T, T, 690, 1, "near the bottom")});
    openfrom(650, 700, 2);  // LINK
    // LINK from item 0 sets collegamento to it.
    ASSERT_EQ(collegamento, 0);
    // The count includes the first day: 3 gives an item from T to T + 2.
    giornofinale = 3;
    confirm();
    ASSERT_EQ(indice, 2);
    EXPECT_EQ(giornoinizio[1], T);
    EXPECT_EQ(giornofine[1], T + 2);
    EXPECT_EQ(verticale[1], 620);  // 741 is below 670
    EXPECT_EQ(link[1], 0);
    // Confirm clears the link choice back to -1.
    EXPECT_EQ(collegamento, -1);
}

TEST_F(Editor, ModifyChangesTheLastDayAndTheTexts) {
    Item it = box(T - 2, T, 300, 1, "old");
    it.tel = "1";
    it.link = 0;
    load({box(T + 4, T + 4, 100, 6), it});
    openfrom(650, 320, 0);
    // Count 5 from the kept first day T - 2 gives a last day of T + 2.
    giornofinale = 5;
    formclick(585, 125);  // a note now
    formclick(300, 150);
    typein("er");
    confirm();
    // State 2 from the note box; phone and link are kept, and "er" is appended to "old".
    EXPECT_EQ(table()[1], (Item{T - 2, T + 2, 300, 2, 0, 0, "1", "older", "", "", "", ""}));
}

// A delay count and the first and last day the delay record must span.
struct Delay {
    int count;
    int first, last;
};

TEST_F(Editor, ConcludingAnOverdueItemAppendsADelayRecord) {
    // Every case expects the record to start at T - 9, the day after the late item's last day, T -
    // 10.
    const Delay cases[] = {{3, T - 9, T - 3}, {12, T - 9, T - 9}, {0, T - 9, T}};
    for (const Delay& c : cases) {
        SCOPED_TRACE(c.count);
        Item late = box(T - 12, T - 10, 400, 3, "stuff");
        late.tel = "kept";
        late.tag = 2;
        load({late});
        openfrom(400, 420, 0);  // CLOSE on the extension
        // The overdue extension opens the delay variant.
        ASSERT_EQ(hiddaselezgiono, 1);
        giornofinale = c.count;
        numerotag = 9;
        confirm();
        // The record is added as a second item, linked to item 0.
        ASSERT_EQ(indice, 2);
        EXPECT_EQ(stato[0], 9);
        EXPECT_EQ(telefono[0], "kept");
        EXPECT_EQ(riga1[0], "stuff");
        EXPECT_EQ(table()[1], (Item{c.first, c.last, 400, 8, 0, 9, "", lingua[20], "", "", "", ""}));  // "Item "
        // Confirm clears the delay flag.
        EXPECT_EQ(hiddaselezgiono, 0);
    }
}

TEST_F(Editor, ConcludingAnItemOnTimeKeepsItsDays) {
    load({box(T, T + 1, 300, 1, "job")});
    openfrom(650, 320, 1);  // CLOSE
    formclick(300, 150);
    typein(" done");
    confirm();
    // On time, the days are kept, the state becomes 6, the typed text is appended and no record is
    // added.
    EXPECT_EQ(table()[0], (Item{T, T + 1, 300, 6, -1, 0, "", "job done", "", "", "", ""}));
    EXPECT_EQ(indice, 1);
}

TEST_F(Editor, CancelWritesNothing) {
    load({box(T, T + 1, 300, 1, "job")});
    const auto before = table();
    // Both files as bytes, to show cancel wrote nothing.
    const std::string file = readfile("data11.sch") + readfile("datat11.sch");
    openfrom(650, 320, 0);
    typein("more");
    giornofinale = 9;
    cancel();
    EXPECT_FALSE(finestrainserimento);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(readfile("data11.sch") + readfile("datat11.sch"), file);
    EXPECT_EQ(fake::sounds().back(), "suono3.wav");
}

TEST_F(Editor, ClosingTheEditorDoesNotScrollTheBoard) {
    load({box(T, T, 300)});
    // The wheel moves the board two days back from T.
    fake::movewheel(2);
    pass();
    ASSERT_EQ(giorno, T - 2);
    openfrom(350, 200, 0);
    cancel();
    // Three passes, so a scroll applied late would still show.
    pass(3);
    EXPECT_EQ(giorno, T - 2);
}

TEST_F(Editor, ThePopupPastesAndCopies) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // CRLF lines, one 60 letters long, a tab, and seven lines in all.
    fake::clipboard() = "first line\r\nsecond\r\n" + letters(60) + "\r\nfour\ttab\r\nfive\r\nsix\r\nseven";
    clickat(300, 150, 2);
    EXPECT_EQ(visualizzaincolla, 1);
    EXPECT_EQ(visualizzacopia, 0);  // nothing in the first row yet
    passrecorded();
    EXPECT_EQ(images("incolla.png")[0].y, 140);
    clickat(320, 150);
    // The 60-letter line is cut to 54, the tab dropped, and the lines past the fifth joined onto
    // it.
    EXPECT_EQ(rows(), (std::vector<std::string>{"first line", "second", letters(54), "fourtab", "fivesixseven"}));
    // The cursor ends after "fivesixseven", 12 characters, on row 4.
    EXPECT_EQ(curx, 12);
    EXPECT_EQ(cury, 4);
    EXPECT_EQ(visualizzaincolla, 0);

    // Set so the copy includes the phone after the rows.
    telemail = "555";
    fake::advance(300);
    clickat(300, 150, 2);
    EXPECT_EQ(visualizzacopia, 1);
    clickat(320, 150 + 40);
    // Copy gives the five rows and the phone, each followed by CRLF except the last.
    EXPECT_EQ(fake::clipboard(), "first line\r\nsecond\r\n" + letters(54) + "\r\nfourtab\r\nfivesixseven\r\n555");
    clickat(300, 150, 2);
    clickat(320, 150 + 23);  // between the two buttons
    EXPECT_EQ(visualizzaincolla, 0);
    // The click between the buttons closed the popup and left the clipboard as it was.
    EXPECT_EQ(fake::clipboard(), "first line\r\nsecond\r\n" + letters(54) + "\r\nfourtab\r\nfivesixseven\r\n555");
}

TEST_F(Editor, AHugeClipboardPastesOnlyWhatFits) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    // Five million characters, yet only 54 land in the first row.
    fake::clipboard() = std::string(5000000, 'x');
    clickat(300, 150, 2);
    clickat(320, 150);
    EXPECT_EQ(row(0), std::string(54, 'x'));
}

TEST_F(Editor, ACharacterAbove255IsDroppedNotCut) {
    load({box(T, T, 300)});
    openfrom(350, 200, 0);
    formclick(300, 150);
    fake::typecode(8364);  // the euro sign would become 172, a different character
    pass();
    typein("a");
    // The dropped character leaves no trace before the "a".
    EXPECT_EQ(row(0), "a");
}

TEST_F(Editor, AFullTableRefusesANewItemVisibly) {
    // The table is filled to capacita, all items 30 days ahead.
    settable(std::vector<Item>(capacita, box(T + 30, T + 30, 100)));
    salva();
    pass();
    openfrom(350, 200, 0);
    fake::clearcalls();
    confirm();
    EXPECT_EQ(indice, capacita);
    EXPECT_FALSE(finestrainserimento);
    bool said = false;
    // Searches every drawn text of the pass for the error.
    for (const fake::Call& c : fake::callsof("text")) said |= c.what == "ERROR 044";
    EXPECT_TRUE(said);
}

TEST_F(Editor, AFullTableLeavesAnOverdueItemOpen) {
    std::vector<Item> items(capacita, box(T + 30, T + 30, 100));
    items[0] = box(T - 5, T - 3, 500, 1, "late");
    settable(items);
    salva();
    pass();
    openfrom(550, 520, 0);
    confirm();
    EXPECT_EQ(stato[0], 1);  // not closed without its delay record
    EXPECT_EQ(indice, capacita);
}

TEST_F(Editor, AHandEditedLongLineIsKeptUnlessItsRowIsEdited) {
    const std::string longline = letters(70);
    Item it = box(T, T + 1, 300, 1, longline);
    it.r2 = "short|bar";
    // Files written by hand, so row 1 can be longer than the form holds.
    writefile("data11.sch", std::to_string(T) + "|" + std::to_string(T + 1) + "|300|1|-1|0|\r\n");
    writefile("datat11.sch", longline + "|short|||\r\n");
    resetmemoria();
    carica(1);
    refresh();
    pass();
    openfrom(650, 320, 0);
    // The form shows the first 55 characters.
    EXPECT_EQ(row(0), longline.substr(0, 55));
    passrecorded();
    bool warned = false;
    for (const fake::Call& c : fake::callsof("text")) warned |= c.what.find("longer than shown") != std::string::npos;
    EXPECT_TRUE(warned);
    formclick(300, 170);  // into row 2, which is edited
    typein("s");
    confirm();
    // Row 1 was not edited and keeps all 70 letters; row 2 gets the typed "s".
    EXPECT_EQ(riga1[0], longline);
    EXPECT_EQ(riga2[0], "shorts");

    openfrom(650, 320, 0);
    formclick(300, 150);
    formclick(300, 150);
    typein("!");
    confirm();
    EXPECT_EQ(riga1[0].size(), 55u);  // edited: what the row shows is stored
}

TEST_F(Editor, AConfirmWithoutChangesWritesTheItemUnchanged) {
    // A day count from such a span does not fit 32 bits; the span must not be recomputed from it.
    const Item spans[] = {box(INT32_MIN, INT32_MAX, 300, 1, "wide"), box(T - 2, T + 3, 300, 3, "plain")};
    for (const Item& it : spans) {
        SCOPED_TRACE(it.fine);
        load({it});
        openfrom(650, 320, 0);
        confirm();
        // Each item must come back exactly as it was loaded.
        EXPECT_EQ(table()[0], it);
    }
}

}  // namespace
}  // namespace nubo
