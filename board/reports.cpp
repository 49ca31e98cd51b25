/*
 * Turns a load or save report into board state: hint flags from the item count and the error codes
 * shown. After a save that reloaded, that load is shown and the entries are rebuilt.
 */
#include "board/reports.h"

#include "board/board.h"
#include "board/visible.h"
#include "common/errors.h"
#include "platform/platform.h"

namespace nubo {

void mostracaricamento(const Caricamento& caricamento) {
    onscreen = caricamento.elementi >= 3 ? 0 : 1;
    onexample = caricamento.elementi >= 1 ? 0 : 1;
    mostraerrori(caricamento.avvisi);
    if (caricamento.disaccordo) plat::endprogram(1);
}

void mostrasalvataggio(const Salvataggio& salvataggio) {
    mostraerrori(salvataggio.avvisi);
    if (salvataggio.esito == Esito::ricaricato) {
        mostracaricamento(salvataggio.ricarica);
        refresh();
    }
}

}  // namespace nubo
