// The quick-add field: Ctrl+L opens a one-line field over the board (Ctrl+L, as the line a browser
// gives the address: Ctrl+Space switches the input method on many Linux desktops, and Ctrl+Q quits
// programs there). What is typed is read as schedule/quickadd.h reads it, and above the field the
// item it will make shows: its kind and its days. Enter makes it, on a free row of its days, as
// one step to undo, and the board shows it with the keyboard's focus; Esc closes the field.
#pragma once

#include <cstddef>
#include <string>

namespace nubo {

constexpr std::size_t lunghezzarapida = 5 * 55;  // as many characters as an item's five lines

// The module's state, at its start-up values; resetquickadd() puts it back whole.
struct Rapida {
    bool aperta = false;
    std::string testo;  // Latin-1 codes 32..126 and 160..255
};
extern Rapida rapida;

// Every board pass, after find: Ctrl+L opens the field; while it is open, what is typed, Ctrl+V,
// Enter and Esc.
void inputrapida();
// The field and the line above it saying what Enter will make, over the board.
void disegnarapida();

void resetquickadd();

}  // namespace nubo
