#include "interaction/drag.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "board/board.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/menu.h"
#include "interaction/navigation.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Presa presa;

namespace {

// Open jobs, notes and stuff change days; concluded items, extensions and delay records only rows.
bool giorniliberi(int classe) { return classe >= 1 && classe <= 3; }

// The day column under window x, also left of the window while the pointer is held outside it.
int colonnadi(int x) {
    const int c = x >= 0 ? x / dx : -((-x + dx - 1) / dx);
    return giorno - offsetgiorno + c;
}

bool sulbordo(int e, int x) {
    const Scatola s = scatola(e);
    return x > s.x + s.w - std::min(bordopresa, s.w / 3);
}

// The entry of the box taken, -1 when it is not in view.
int entrata() {
    for (int e = 0; e < visu; e++)
        if (visui[e] == presa.item && visuo[e] == presa.occorrenza && colore[e] == presa.classe) return e;
    return -1;
}

void prendi(int e) {
    presa = Presa{};
    presa.tenuta = true;
    presa.item = visui[e];
    presa.occorrenza = visuo[e];
    presa.classe = colore[e];
    presa.giorni = giorniliberi(presa.classe);
    presa.bordo = presa.giorni && sulbordo(e, mox);
    presa.colonna = colonnadi(mox);
    presa.prima = elementodi(presa.item);
    presa.serieprima = seriedi(presa.item);
    presa.occorrenzaprima = presa.prima;
    Occorrenza o;
    if (presa.occorrenza != nonripete && occorrenza(presa.item, presa.occorrenza, o)) {
        presa.occorrenzaprima = o.e;
        presa.propria = o.variante;
    }
    presa.riga = presa.occorrenzaprima.verticale;
    presa.fine = presa.occorrenzaprima.giornofine;
    puntoy = moy - visuv[e];
}

bool giornicambiati() { return presa.spostati != 0 || presa.fine != presa.occorrenzaprima.giornofine; }

// The table as the press found it, with the box taken on row `riga`, moved `spostati` days, its
// last day `fine`.
void metti(int riga, int spostati, int fine) {
    presa.riga = riga;
    presa.spostati = spostati;
    presa.fine = fine;
    const auto piu = [](int d, int n) { return tenuto(static_cast<int64_t>(d) + n); };
    Elemento e = presa.occorrenzaprima;
    e.giornoinizio = piu(e.giornoinizio, spostati);
    e.giornofine = presa.bordo ? fine : piu(e.giornofine, spostati);
    e.verticale = riga;
    if (presa.occorrenza == nonripete) return mettielemento(presa.item, e);
    mettielemento(presa.item, presa.prima);
    if (seriedi(presa.item) != presa.serieprima) mettiserie(presa.item, presa.serieprima);
    // An occurrence of the series' own fields moved only to another row takes the series' row with
    // it, as it always has; moved to other days, it has fields of its own from then on.
    if (!presa.propria && !giornicambiati())
        verticale[presa.item] = riga;
    else
        mettivariante(presa.item, Variante{presa.occorrenza, false, e});
}

}  // namespace

void trascina() {
    if (!presa.tenuta) {
        if (selezionato < 0) return;
        prendi(selezionato);
    }
    inx = mox;
    if (moy > schermoy - 20) moy = schermoy - 20;
    noselez = plat::millisecs() + 300;
    if (std::abs(moy - oldmoy) >= 3) visualizzaingrandito = 0;
    oldmoy = moy;
    trascinato = presa.item;
    const int d = presa.giorni ? colonnadi(mox) - presa.colonna : 0;
    const Elemento& o = presa.occorrenzaprima;
    int riga = moy - puntoy, spostati = d, fine = presa.fine;
    if (presa.bordo) {
        // As the editor's day count: a job or stuff at least two days, a note one, unless shorter already.
        const int64_t giorni = static_cast<int64_t>(o.giornofine) - o.giornoinizio + 1;
        const int64_t minimo = std::min<int64_t>(o.stato == 2 ? 1 : 2, giorni);
        riga = o.verticale;
        spostati = 0;
        fine = tenuto(std::max(static_cast<int64_t>(o.giornofine) + d, o.giornoinizio + minimo - 1));
    }
    if (riga == presa.riga && spostati == presa.spostati && fine == presa.fine) return;
    if (spostati != presa.spostati || fine != presa.fine) visualizzaingrandito = 0;
    metti(riga, spostati, fine);
    refresh();
    selezionato = entrata();
}

void chiuditrascinamento() {
    const bool giorni = presa.tenuta && giornicambiati();
    const int item = presa.item, riga = trascinato;
    presa = Presa{};
    if (giorni) {
        registrapasso(Gesto::spostato, item);
        plat::playsound(conferma);
        mostrasalvataggio(salvadatabase());
        refresh();
    } else if (riga >= 0) {
        registrapasso(Gesto::riga, riga);
    }
}

void mostrapuntatore() {
    using plat::Puntatore;
    Puntatore p = Puntatore::freccia;
    if (presa.tenuta) {
        p = presa.bordo ? Puntatore::allunga : presa.giorni ? Puntatore::sposta : Puntatore::riga;
    } else if (const int e = entratasotto(); e >= 0 && menu[0] == 0 && spostamento == 0) {
        p = !giorniliberi(colore[e]) ? Puntatore::riga : sulbordo(e, mox) ? Puntatore::allunga : Puntatore::sposta;
    }
    plat::setpointer(p);
}

void resetdrag() { presa = Presa{}; }

}  // namespace nubo
