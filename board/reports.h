// What the sheet files report, shown to the user. The sheet files never draw: a load or a save
// returns what it found, and these show it (error codes, the hint flags, the rebuilt entries).
#pragma once

#include "schedule/sheetfiles.h"

namespace nubo {

// Sets the board's hint flags (onexample, onscreen) from the items read and shows the load's error
// codes; two files that disagree end Nubo (status 1) once their code has been shown.
void mostracaricamento(const Caricamento& caricamento);
// Shows a save's error codes; a save that read the sheet again instead is shown as that load, and
// the visible entries are rebuilt.
void mostrasalvataggio(const Salvataggio& salvataggio);

}  // namespace nubo
