// The board, redrawn whole in every board-mode pass: top bar with the day headings, weekend and
// today columns, grid, every visible entry as a box with its link lines, delay mark, texts, icon
// and phone line, and the enlarged view of the selected entry. The same pass finds the entry
// under the pointer.
#pragma once

#include <cstdint>

namespace nubo {

// The module's state, at its start-up values; resetboard() puts it back whole.
struct Tabellone {
    // Selection.
    int selezionato = -1;          // visible entry under the pointer, or -1
    int64_t noselez = 0;           // until this clock time selezionato is held as it is
    int visualizzaingrandito = 0;  // 1 while the enlarged view of the selected entry is open
    // Pointer position of the last right click on the board (and x of the last press on a box):
    // the item menu's anchor, the enlarged view's x, the new item's day and row; the editor's text
    // popup moves inx while it is shown.
    int inx = 0, iny = 0;
    int selezione = 0;  // visible entry that was right-clicked; the menu's commands act on its item

    // Hints shown after a load (board/reports.h sets them): the example note while the sheet has
    // no items, the hint line while it has fewer than 3.
    int onexample = 0, onscreen = 0;

    // Box shape of the entry being drawn, by colour class.
    int spessore = 0;      // height parameter: 40, 30 for overdue extensions, 25 for delay records
    int deltay = 0;        // box top below the entry's row: 0, 10 or 13
    bool freccia = false;  // the item has a fourth line longer than one character

    // The box with the keyboard's focus, by item, occurrence and colour class (item -1: none),
    // framed while in view; while `fuocoseleziona` it is the selection too, whatever the pointer is on.
    int fuocoitem = -1, fuocooccorrenza = 0, fuococlasse = 0;
    bool fuocoseleziona = false;
};
extern Tabellone tabellone;
inline int& selezionato = tabellone.selezionato;
inline int64_t& noselez = tabellone.noselez;
inline int& visualizzaingrandito = tabellone.visualizzaingrandito;
inline int& inx = tabellone.inx;
inline int& iny = tabellone.iny;
inline int& selezione = tabellone.selezione;
inline int& onexample = tabellone.onexample;
inline int& onscreen = tabellone.onscreen;
inline int& spessore = tabellone.spessore;
inline int& deltay = tabellone.deltay;
inline bool& freccia = tabellone.freccia;

// One board frame: clear, header and grid, the entries, the enlarged view; leaves colour white.
void disegnatabellone();

// Where visible entry i's box is drawn: left, top, width and height in pixels; a box whose row lies
// below the window is drawn at its bottom.
struct Scatola {
    int x, y, w, h;
};
Scatola scatola(int i);

// Whether the pointer is over entry i's box, as the board lights it; the last entry drawn so, -1
// none: the one a press there takes.
bool sottopuntatore(int i);
int entratasotto();

// The entry of the box with the keyboard's focus, -1 when none is in view.
int entratafuoco();
// The keyboard's 2 px frame around x, y, w, h, in its blue: the focused box, the chosen menu row.
void cornicetastiera(int x, int y, int w, int h);

// One box: brightness `factor`, top-left (x, y), width w, height parameter h, coloured as visible
// entry `entry`, with the small arrow under it when `arrow` is 1. Leaves light = factor and the
// drawing colour white.
void rettangolo(float factor, int x, int y, int w, int h, int entry, unsigned char arrow);

void resetboard();

}  // namespace nubo
