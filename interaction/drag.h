// A box pressed and moved. It follows the pointer up and down to another row; the box of an open
// job, note or stuff (those MOVE is offered for) also goes sideways, to the day columns the
// pointer crosses, whole days at a time. Pressed on its right edge, its last few pixels, such a
// box keeps its first day and row and the drag sets its last day. The pointer's shape says which
// before the press. Let go, the drag is one step of undo: one that changed days is saved at once,
// as MOVE is; one that only changed the row waits for the next save, as it always has. An
// occurrence of a repeating item dragged to other days moves alone, as THIS ONE of MOVE does.
#pragma once

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// The module's state, at its start-up values; resetdrag() puts it back whole.
struct Presa {
    bool tenuta = false;  // a press on a box is held
    // The pressed box: its item, occurrence and colour class.
    int item = -1, occorrenza = nonripete, classe = 0;
    bool giorni = false;  // its days may change
    bool bordo = false;   // pressed on its right edge: the drag sets its last day
    int colonna = 0;      // the day column under the pointer at the press
    // As the press found them: the item, its series, and the pressed occurrence's fields and
    // whether they were its own.
    Elemento prima;
    Serie serieprima;
    Elemento occorrenzaprima;
    bool propria = false;
    // What the table holds now: the row, the days moved and the last day.
    int riga = 0, spostati = 0, fine = 0;
    int trascinato = -1;  // the item a drag still held moved to another row, -1 none
};
extern Presa presa;
inline int& trascinato = presa.trascinato;

// Pixels at a box's right end that stretch it, at most a third of the box.
constexpr int bordopresa = 6;

// Every board pass while the left button is held: a press on the selected box takes it, and the
// box taken follows the pointer.
void trascina();
// A drag let go becomes one step (saved when it changed days), so that the next step holds only
// its own change; called once the button is up, and before the table is read again.
void chiuditrascinamento();
// The pointer's shape for the board pass: moving, stretching or up and down over a box, as a
// press there would do, and while a drag is held.
void mostrapuntatore();

void resetdrag();

}  // namespace nubo
