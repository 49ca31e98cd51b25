#include "editor/editor.h"

#include <cstdint>

#include "board/board.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/state.h"
#include "editor/commands.h"
#include "editor/form.h"
#include "editor/formfocus.h"
#include "editor/matrix.h"
#include "editor/repeat.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Editore editore;

namespace {

// The board as it was when the form opened: no box lit or chosen by the pointer that moved since.
void ridisegnasotto() {
    const int64_t tieni = noselez;
    const int scelto = selezionato;
    noselez = INT64_MAX;
    disegnatabellone();
    noselez = tieni;
    selezionato = scelto;
}

void apri() {
    finestrainserimento = true;
    onscreen = 0;
    timerannulla = plat::millisecs() + 300;
    occorrenzaeditata = nonripete;
    editore.rigalibera = false;
    editore.fuococontrollo = false;
    editore.filadisegnata = 0;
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
    caricaripeti(-1);
}

void aprimodifica(int sola) {
    apri();
    modo(false, true, false);
    inputtesto = 1;
    const int it = visui[selezione];
    occorrenzaeditata = sola;
    const Elemento e = sola == nonripete ? elementodi(it) : campientrata(selezione);
    telemail = e.telefono;
    numerotag = e.tag;
    giornofinale = tenuto(static_cast<int64_t>(e.giornofine) - e.giornoinizio + 1);
    giornofinaleaperto = giornofinale;
    statoevento = e.stato;
    giornoselezionato = e.giornoinizio;
    curx = cury = 0;
    leggiinmatrice(e);
    caricaripeti(sola == nonripete ? it : -1);
}

void apriconcludi() {
    apri();
    modo(false, false, true);
    giornofinale = 0;
    inputtesto = 1;
    const int c = colore[selezione];
    hiddaselezgiono = prolungamento(c) ? 1 : 0;
    // The form shows the item's (or occurrence's) own first day and state, not values left by an
    // earlier opening.
    occorrenzaeditata = visuo[selezione];
    const Elemento e = campientrata(selezione);
    giornoselezionato = e.giornoinizio;
    statoevento = e.stato;
    collegamento = -1;
    if (hiddaselezgiono == 0) {
        telemail = e.telefono;
        numerotag = e.tag;
        curx = cury = 0;
        leggiinmatrice(e);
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
    caricaripeti(-1);
}

void finestraeditor() {
    // The form is drawn over the board's last picture; a row below it that closed, or gave way to
    // a shorter one, would leave its chips there: the board is drawn again under the form.
    const int fila = apriselezionetag == 1 ? 1 : apriripeti == 1 ? 2 : 0;
    if (editore.filadisegnata != 0 && fila != editore.filadisegnata) ridisegnasotto();
    editore.filadisegnata = fila;
    disegnamodulo();
    // A click takes the focus from the control Tab gave it to.
    const bool sinistro = plat::mousehit(1), destro = plat::mousehit(2);
    if (sinistro || destro) editore.fuococontrollo = false;
    if (sinistro) {
        bottonipopup();
        if (plat::millisecs() > timerannulla) clickmodulo();
    }
    const int c = plat::nextchar();
    // Esc cancels; Ctrl+Enter confirms, once the characters typed before it are in.
    if (plat::keyhit(plat::kescape)) return annullaeditor();
    if (c == 10) return confermaeditor();
    // Tab, and Enter or Space on a control, are the focus's; a control pressed may close the form.
    const bool fuoco = tastofuoco(c);
    if (!finestrainserimento) return;
    // A character above 255 cannot be stored in the 8-bit sheet files.
    bcarattere = static_cast<unsigned char>(fuoco || c > 255 ? 0 : c);
    if (inputtesto == 2) digitatelefono(bcarattere);
    if (destro) apripopup();
    if (inputtesto == 1) {
        digita(bcarattere);
        tastieditor();
    }
    genera5righedamatrice();
    disegnatesto();
    disegnafuocomodulo();
}

void reseteditor() {
    editore = Editore{};
    resetmatrix();
}

}  // namespace nubo
