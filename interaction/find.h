// Find across the three sheets: Ctrl+F on the board opens a one-line field at its bottom, and what
// is typed there is looked for, without regard to case, in the five description lines and the
// phone line of every item of every sheet. Enter goes to the next match by first day (a repeating
// item's next occurrence from the day shown), counted from the day shown, Shift+Enter to the one
// before; a match on another sheet shows that sheet as its
// function key does. The board moves so the item's first day is in view and its boxes are framed,
// blinking, for 2 s. Esc or a left click closes the field. The sheets not shown are read from
// their files when the field opens and whenever the sheet shown changes, and only looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schedule/search.h"

namespace nubo {

constexpr int lunghezzatrova = 55;    // most characters the field holds, as a description row
constexpr int durataevidenza = 2000;  // milliseconds a found item stays framed

// A match: an item of a sheet, and its first day, by which matches are ordered.
struct Trovato {
    int giorno = 0, foglio = 0, item = 0;
    auto operator<=>(const Trovato&) const = default;
};

// The module's state, at its start-up values; resettrova() puts it back whole.
struct Trova {
    bool aperta = false;  // the field is shown and takes what is typed
    std::string testo;    // the typed text, Latin-1 codes 32..126 and 160..255
    std::string chiave;   // testo folded
    // The folded lines of sheets 1..3; the shown one is made again from the table at each search.
    Testipiegati fogli[3];
    int letti = 0;                 // sheet shown when the other two were read, 0 none
    std::vector<Trovato> trovati;  // the matches of chiave, by first day, then sheet and item
    std::vector<int> numeri;       // reused by each search: the items one sheet holds
    int corrente = -1;             // trovati's entry gone to last, -1 none
    int giornosalto = 0;           // giorno as that step left it; once it moves, steps count from it
    // The framed item: sheet, item, and the clock time the frame ends.
    int segnofoglio = 0, segnoitem = -1;
    int64_t finesegno = 0;
};
extern Trova trova;
inline int64_t& finesegno = trova.finesegno;

// Every board pass, after the sheet keys: Ctrl+F opens the field; while it is open, Esc, Ctrl+V,
// the typed keys and Enter.
void inputtrova();
// A left click on the board closes the field; the click then acts as usual.
void chiuditrova();
// One keystroke in the open field: a character is added (the field holds lunghezzatrova), 8
// takes the last one off; then the matches are looked for again.
void digitatrova(int c);
// The frame around the found item's boxes and the open field, over the board.
void disegnatrova();

void resettrova();

}  // namespace nubo
