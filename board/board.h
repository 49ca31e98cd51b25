// The board, redrawn whole in every board-mode pass: top bar with the day headings, weekend and
// today columns, grid, every visible entry as a box with its link lines, delay mark, texts, icon
// and phone line, and the enlarged view of the selected entry. The same pass finds the entry
// under the pointer.
#pragma once

#include <cstdint>

namespace nubo {

// Selection.
extern int selezionato;           // visible entry under the pointer, or -1
extern int64_t noselez;           // until this clock time selezionato is held as it is
extern int visualizzaingrandito;  // 1 while the enlarged view of the selected entry is open
// Pointer position of the last right click on the board (and x of the last press on a box): the
// item menu's anchor, the enlarged view's x, the new item's day and row; the editor's text popup
// moves inx while it is shown.
extern int inx, iny;
extern int selezione;  // visible entry that was right-clicked; the menu's commands act on its item

// Hints shown after a load (board/reports.h sets them): the example note while the sheet has no
// items, the hint line while it has fewer than 3.
extern int onexample, onscreen;

// Box shape of the entry being drawn, by colour class.
extern int spessore;  // height parameter: 40, 30 for overdue extensions, 25 for delay records
extern int deltay;    // box top below the entry's row: 0, 10 or 13
extern bool freccia;  // the item has a fourth line longer than one character

// One board frame: clear, header and grid, the entries, the enlarged view; leaves colour white.
void disegnatabellone();

// One box: brightness `factor`, top-left (x, y), width w, height parameter h, coloured as visible
// entry `entry`, with the small arrow under it when `arrow` is 1. Leaves light = factor and the
// drawing colour white.
void rettangolo(float factor, int x, int y, int w, int h, int entry, unsigned char arrow);

void resetboard();

}  // namespace nubo
