// Ctrl+Z undoes the shown sheet's last change to its items, Ctrl+Y and Ctrl+Shift+Z redo it; each
// is saved at once, like the change was, and a line over the board says for a moment what it was.
#pragma once

#include <cstdint>
#include <string>

namespace nubo {

struct Indietro {
    std::string avviso;      // the undo line
    int64_t fineavviso = 0;  // clock time it goes
};
extern Indietro indietro;
inline std::string& avviso = indietro.avviso;
inline int64_t& fineavviso = indietro.fineavviso;

constexpr int durataavviso = 1500;  // ms

// Every board pass: ends a drag that was let go as one step, then the undo and redo keys.
void tastiannulla();
// The line says `detto` for `durata` ms.
void diciavviso(const std::string& detto, int durata = durataavviso);
// The table changed under the board by a step: the entries are rebuilt, the menu, move mode and
// selection let go (they named items that may be gone or elsewhere), the line says `detto`, and
// the sheet is saved.
void dopopasso(const std::string& detto, int durata = durataavviso);
// The undo line, while it lasts.
void disegnaavviso();

void resetundo();

}  // namespace nubo
