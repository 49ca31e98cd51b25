#include "editor/editor.h"

#include <cstdint>

#include "board/board.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/state.h"
#include "editor/commands.h"
#include "editor/form.h"
#include "editor/matrix.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Editore editore;

namespace {

void apri() {
    finestrainserimento = true;
    onscreen = 0;
    timerannulla = plat::millisecs() + 300;
}

void modo(bool nuovo, bool cambia, bool chiudi) {
    inserimento = nuovo;
    modifica = cambia;
    concludi = chiudi;
}

void nuovoconcursore() {
    giornofinale = 2;
    statoevento = 1;
    telemail.clear();
    numerotag = 0;
    svuotamatrice();
    curx = cury = 0;
}

}  // namespace

void aprinuovo() {
    apri();
    modo(true, false, false);
    giornoselezionato = inx / dx + giorno - offsetgiorno;
    collegamento = -1;
    nuovoconcursore();
}

void aprimodifica() {
    apri();
    modo(false, true, false);
    inputtesto = 1;
    const int it = visui[selezione];
    telemail = telefono[it];
    numerotag = tag[it];
    giornofinale = tenuto(static_cast<int64_t>(giornofine[it]) - giornoinizio[it] + 1);
    giornofinaleaperto = giornofinale;
    statoevento = stato[it];
    giornoselezionato = giornoinizio[it];
    curx = cury = 0;
    leggifileemettiinmatrice();
}

void apriconcludi() {
    apri();
    modo(false, false, true);
    giornofinale = 0;
    inputtesto = 1;
    const int it = visui[selezione];
    const int c = colore[selezione];
    hiddaselezgiono = prolungamento(c) ? 1 : 0;
    // The form shows the item's own first day and state, not values left by an earlier opening.
    giornoselezionato = giornoinizio[it];
    statoevento = stato[it];
    collegamento = -1;
    if (hiddaselezgiono == 0) {
        telemail = telefono[it];
        numerotag = tag[it];
        curx = cury = 0;
        leggifileemettiinmatrice();
    } else {
        svuotamatrice();
        const std::string& inizio = lingua[c == prolungasemplice ? 19 : 20];
        for (size_t i = 0; i < inizio.size() && i <= ultimacolonna; i++)
            carattere[i][0] = static_cast<unsigned char>(inizio[i]);
        curx = static_cast<int>(inizio.size());
        cury = 0;
        telemail.clear();
        numerotag = 0;
    }
}

void aprilinkato() {
    apri();
    modo(true, false, false);
    inputtesto = 1;
    collegamento = visui[selezione];
    giornoselezionato = giornoattuale;
    nuovoconcursore();
}

void finestraeditor() {
    disegnamodulo();
    if (plat::mousehit(1)) {
        bottonipopup();
        if (plat::millisecs() > timerannulla) clickmodulo();
    }
    const int c = plat::nextchar();
    // A character above 255 cannot be stored in the 8-bit sheet files.
    bcarattere = static_cast<unsigned char>(c > 255 ? 0 : c);
    if (inputtesto == 2) digitatelefono(bcarattere);
    if (plat::mousehit(2)) apripopup();
    if (inputtesto == 1) {
        digita(bcarattere);
        tastieditor();
    }
    genera5righedamatrice();
    disegnatesto();
}

void reseteditor() {
    editore = Editore{};
    resetmatrix();
}

}  // namespace nubo
