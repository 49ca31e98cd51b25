#include "editor/commands.h"

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/errors.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/matrix.h"
#include "exchange/rows.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"

namespace nubo {

namespace {

std::string linee[righe];  // the five lines confirm stores

void preparalinee() {
    genera5righedamatrice();
    for (int r = 0; r < righe; r++) {
        const bool intera = rigatagliata(r);
        linee[r] = rigafinale(r);
        // "|" separates the lines in the text file; a line kept whole came from that file as it is.
        if (!intera)
            for (char& c : linee[r])
                if (c == '|') c = '_';
    }
}

void scrivilinee(int i) {
    riga1[i] = linee[0];
    riga2[i] = linee[1];
    riga3[i] = linee[2];
    riga4[i] = linee[3];
    riga5[i] = linee[4];
}

void scrivilinee(Elemento& e) {
    for (int r = 0; r < righe; r++) e.righe[r] = linee[r];
}

// The fields the form edits, written into an item or occurrence.
void scrivimodulo(Elemento& e) {
    // A span too long for the day count (a hand-edited sheet) is kept as it is unless the user changed it.
    if (giornofinale != giornofinaleaperto)
        e.giornofine = tenuto(static_cast<int64_t>(e.giornoinizio) + giornofinale - 1);
    e.stato = statoevento;
    scrivilinee(e);
    e.tag = numerotag;
    e.telefono = telemail;
}

// An occurrence of series `it` as changed by `cambia`.
void cambiaoccorrenza(int it, int giorno, void (*cambia)(Elemento&)) {
    Occorrenza o;
    if (!occorrenza(it, giorno, o)) return;
    Variante v{o.giorno, false, o.e};
    cambia(v.e);
    mettivariante(it, v);
}

void modificaitem() {
    const int it = visui[selezione];
    if (occorrenzaeditata != nonripete) return cambiaoccorrenza(it, occorrenzaeditata, scrivimodulo);
    Elemento e = elementodi(it);
    scrivimodulo(e);
    mettielemento(it, e);
    if (editore.cadenzacambiata) mettiregola(it, editore.regola);
}

// The delay record a job closed late leaves behind: from the day after its last day to the day the
// form says it was done, on its row, linked to it. False when the table has no room.
bool aggiungiritardo(int it, const Elemento& e, int classe) {
    if (!spazioperitem()) {
        mostraerrore(tabellapiena());
        return false;
    }
    const int n = indice;
    giornoinizio[n] = tenuto(static_cast<int64_t>(e.giornofine) + 1);
    giornofine[n] = tenuto(static_cast<int64_t>(giornoattuale) - giornofinale);
    if (giornofine[n] <= giornoinizio[n]) giornofine[n] = giornoinizio[n];
    verticale[n] = e.verticale;
    stato[n] = classe == prolungasemplice ? ritardosemplice : ritardocose;
    tag[n] = numerotag;
    link[n] = it;
    scrivilinee(n);
    indice++;
    return true;
}

void chiudistato(Elemento& e) {
    if (e.stato == 1) e.stato = 6;
    if (e.stato == 3) e.stato = 9;
}

void concludiitem() {
    if (selezione < 0) {
        mostraerrore("ERROR 043", "there is no item to close");
        return;
    }
    const int it = visui[selezione];
    const int c = colore[selezione];
    const int giorno = visuo[selezione];
    Occorrenza o;
    if (giorno != nonripete && !occorrenza(it, giorno, o)) return;
    Elemento e = giorno != nonripete ? o.e : elementodi(it);
    if (prolungamento(c)) {
        // Without room for the delay record the item is left as it was, not closed without it.
        if (!aggiungiritardo(it, e, c)) return;
    } else {
        scrivilinee(e);
        e.tag = numerotag;
        e.telefono = telemail;
    }
    chiudistato(e);
    if (giorno != nonripete)
        mettivariante(it, Variante{giorno, false, e});
    else
        mettielemento(it, e);
}

void nuovoitem() {
    if (!spazioperitem()) return mostraerrore(tabellapiena());
    const int n = indice;
    giornoinizio[n] = giornoselezionato;
    giornofine[n] = tenuto(static_cast<int64_t>(giornoselezionato) + giornofinale - 1);
    verticale[n] = iny - dy / 3;
    telefono[n] = telemail;
    tag[n] = numerotag;
    link[n] = -1;
    stato[n] = statoevento;
    scrivilinee(n);
    if (collegamento >= 0) {
        link[n] = collegamento;
        giornoinizio[n] = giornoattuale;
        giornofine[n] = tenuto(static_cast<int64_t>(giornoattuale) + giornofinale - 1);
        verticale[n] = static_cast<int>(static_cast<float>(iny) + static_cast<float>(dy) / 1.2f);
        if (verticale[n] > schermoy - dy) verticale[n] = schermoy - 2 * dy;
    }
    indice++;
    if (editore.rigalibera && collegamento < 0) sceglirighe({}, {n}, n, giornoattuale);
}

// The mouse hits still pending belong to the form, not to the board that comes back.
void dimenticaclick() {
    plat::flushmouse();
    oldz = 0;  // the flush also sets the wheel back to 0
}

void chiudi() {
    finestrainserimento = false;
    inserimento = false;
    concludi = false;
    modifica = false;
}

// The clipboard text split into the five rows: CR starts the next row (the fifth takes the rest),
// codes 11..254 are kept, the others dropped. A row holds at most 54 pasted characters.
void incollatesto() {
    plat::playsound(tick);
    clip = plat::getclipboard();
    std::string parti[righe];
    int r = 0;
    for (unsigned char c : clip) {
        if (c == 13) {
            if (r < righe - 1) r++;
        } else if (c >= 11 && c <= 254 && parti[r].size() < 55) {
            parti[r].push_back(static_cast<char>(c));
        }
    }
    svuotamatrice();
    curx = 0;
    for (int i = 0; i < righe; i++) {
        if (parti[i].empty()) continue;
        const int n = parti[i].size() >= 55 ? 54 : static_cast<int>(parti[i].size());
        for (int k = 0; k < n; k++) carattere[k][i] = static_cast<unsigned char>(parti[i][k]);
        if (i == righe - 1) {
            cury = 4;
            curx = n;
        } else {
            cury = i + 1;
        }
    }
    timerannulla = plat::millisecs() + 200;
}

void copiatesto() {
    plat::playsound(tick);
    plat::setclipboard(testodacopiare(riga1r, riga2r, riga3r, riga4r, riga5r, telemail));
}

}  // namespace

void confermaeditor() {
    plat::playsound(conferma);
    hiddaselezgiono = 0;
    preparalinee();
    const int item = (modifica || concludi) && selezione >= 0 ? visui[selezione] : indice;
    if (modifica) {
        modificaitem();
    } else if (concludi) {
        concludiitem();
    } else if (inserimento) {
        nuovoitem();
        if (editore.cadenzacambiata && indice == item + 1) mettiregola(item, editore.regola);
    }
    const Gesto gesto = modifica            ? Gesto::modificato
                        : concludi          ? Gesto::concluso
                        : collegamento >= 0 ? Gesto::collegato
                                            : Gesto::aggiunto;
    registrapasso(gesto, item);
    refresh();
    chiudi();
    apriselezionetag = 0;
    collegamento = -1;
    mostrasalvataggio(salvadatabase());
    dimenticaclick();
}

void annullaeditor() {
    chiudi();
    plat::playsound(esci);
    hiddaselezgiono = 0;
    dimenticaclick();
}

void apripopup() {
    if (mox < 221 || mox > 684 || moy < 141 || moy > 259) return;
    visualizzaincolla = 1;
    visualizzacopia = riga1r.size() >= 5 ? 1 : 0;
    inx = mox;
    inym = moy;
}

void bottonipopup() {
    const bool colonna = mox >= inx + 1 && mox <= inx + 134;
    if (visualizzaincolla == 1 && colonna && moy >= inym - 9 && moy <= inym + 21) incollatesto();
    if (visualizzacopia == 1 && colonna && moy >= inym + 25 && moy <= inym + 55) copiatesto();
    visualizzaincolla = 0;
    visualizzacopia = 0;
}

}  // namespace nubo
