// The editor's repeat control: how the item repeats, in words, on a line of the form, and the row
// below the form that sets it. Shown for a new item and for an item or a whole series modified.
#pragma once

#include <vector>

#include "editor/layout.h"

namespace nubo {

bool ripetibile();
// The form's rule from the item or series being modified (none for a new item).
void caricaripeti(int item);
void disegnaripeti();
// A left click past the click guard: the line opens or closes the row, a chip of the open row
// sets what it says. True when the click hit the control.
bool clickripeti();
// The chips of the open row as it is drawn, in reading order; none while it is closed.
std::vector<Rett> chipripeti();

}  // namespace nubo
