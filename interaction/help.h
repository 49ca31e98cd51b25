// The keys' help: ? (or Ctrl+/) on the board shows every key of the board, the editor's two and
// their use, in the user's language, over the board; ?, Esc or a click closes it.
#pragma once

namespace nubo {

// The module's state, at its start-up values; resethelp() puts it back whole.
struct Aiuto {
    bool aperto = false;
};
extern Aiuto aiuto;

// The help over the board while it is open.
void disegnaaiuto();

void resethelp();

}  // namespace nubo
