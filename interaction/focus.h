// The board from the keyboard: Tab and Shift+Tab step through the boxes in view in first-day order
// and frame the one with the focus, Alt and an arrow move it to the nearest box that way; Enter
// opens and closes its enlarged view, the Menu key or Shift+F10 its menu; Esc closes what is open
// or takes the focus away. Home brings today, Page Up and Page Down move the board a week. Insert
// and Ctrl+N open the editor for a new item on the focused box's first day, or on today, ready
// for typing. The focus keeps to its item as the board moves; a click takes it away.
#pragma once

namespace nubo {

// The module's state, at its start-up values; resetfocus() puts it back whole.
struct Tastiera {
    int mx = 0, my = 0;  // the pointer when the focus last moved: once it moves, it selects again
};
extern Tastiera tastiera;

// Every board pass, after the find field (which takes what is typed while it is open).
void inputfuoco();
// A left click on the board: the focus goes.
void lasciafuoco();

void resetfocus();

}  // namespace nubo
