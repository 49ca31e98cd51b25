// The sync set-up form, opened from the settings panel's last row for the sheet shown: the
// collection's address, the user name and the password (shown masked), and CONNECT, OFF and
// CANCEL. CONNECT checks the collection before it keeps anything (interaction/syncing.h runs the
// check as it runs a sync) and says in one sentence what is wrong; plain http to another machine,
// and a password kept in a file where no keyring runs, each wait for a second CONNECT. What is kept
// is the sheet's line of the sync file, as `nubo --sync-setup` writes it, and the sheet syncs at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/layout.h"

namespace nubo {

constexpr int campoindirizzo = 0, campoutente = 1, campopassword = 2;
constexpr std::size_t lunghezzecampi[3] = {500, 200, 200};  // most characters each field holds

// Where the form's controls lie for a window schermox wide.
struct Disposizionesync {
    Rett pannello, campi[3], collega, spegni, annulla;
};
Disposizionesync disposizionesync();

// How the sentence under the fields reads: a fault, a question CONNECT answers, work under way.
enum class Tonosync { nessuno, errore, domanda, attesa };

// The module's state, at its start-up values; resetsyncform() puts it back whole.
struct Modulosync {
    bool aperto = false;
    int foglio = 1;  // the sheet being set up: the one shown when the form opened
    std::string campi[3];
    std::size_t cursori[3] = {0, 0, 0};  // where the next character goes
    std::size_t primi[3] = {0, 0, 0};    // the first character in view, as a long text scrolls
    int attivo = campoindirizzo;
    std::string detto;  // the sentence under the fields, "" none
    Tonosync tono = Tonosync::nessuno;
    bool inverifica = false;   // the check is under way
    bool httpchiesto = false;  // plain http was pointed out for these fields: CONNECT goes on
    bool filechiesto = false;  // checked, no keyring: CONNECT keeps the password in its file
    int64_t ripeti = 0;        // clock time a held Left, Right or Delete acts again
};
extern Modulosync modulosync;

// The settings panel's row: the form opens for the sheet shown, with what the sync file keeps.
void aprimodulosync();
// Every board pass while the form is open, in place of the board's input: the keys, the clicks on
// its controls, and the check's answer once it comes.
void inputmodulosync();
// The form, over the board, while it is open.
void disegnamodulosync();

void resetsyncform();

}  // namespace nubo
