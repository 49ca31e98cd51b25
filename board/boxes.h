// The parts of a board entry drawn besides its box, and the enlarged view.
#pragma once

#include <string>

namespace nubo {

// The first characters of a text (the last ones when `coda`), as many as any window can show at
// one pixel a character or more: a hand-edited line of a megabyte then costs what is visible to
// measure and draw. A short text is returned as it is; a long one is copied into `spazio`.
const std::string& mostrabile(const std::string& s, bool coda, std::string& spazio);

// The three-segment path from the item that entry i links to, in the entry's colour.
void disegnacollegamento(int i);
// The entry's first lines inside its box, squeezed or stretched to fit.
void scrivitesti(int i);
// The enlarged view of the selected entry, with all five lines and the phone line.
void disegnaingrandito();

}  // namespace nubo
