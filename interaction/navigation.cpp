#include "interaction/navigation.h"

#include <cstdlib>

#include "board/board.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/drag.h"
#include "interaction/find.h"
#include "interaction/focus.h"
#include "interaction/menu.h"
#include "interaction/quickadd.h"
#include "interaction/settings.h"
#include "interaction/syncing.h"
#include "interaction/undo.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Navigazione navigazione;

void spostatogiorno() {
    visualizzaingrandito = 0;
    onexample = 0;
    refresh();
    chiudimenu();
    casa = std::abs(static_cast<long long>(giorno) - giornoattuale) >= 16 ? 1 : 0;
}

namespace {

void rotella() {
    scroll = plat::wheel() - oldz;
    oldz = plat::wheel();
    if (plat::millisecs() > timerflushmouse) {
        oldz = 0;
        plat::flushmouse();
        timerflushmouse = plat::millisecs() + 60000;
    }
    if (scroll != 0) {
        giorno -= scroll;
        spostatogiorno();
        timerflushmouse = plat::millisecs() + 300;
    }
}

void frecce() {
    // With Alt the arrows move the keyboard's focus instead (interaction/focus.h).
    if (plat::keydown(plat::kalt)) return;
    if (plat::keydown(plat::kleft)) {
        giorno -= 1;
        spostatogiorno();
    }
    if (plat::keydown(plat::kright)) {
        giorno += 1;
        spostatogiorno();
    }
}

void tastifoglio() {
    if (plat::keyhit(plat::kf1)) cambiafoglio(1);
    if (plat::keyhit(plat::kf2)) cambiafoglio(2);
    if (plat::keyhit(plat::kf3)) cambiafoglio(3);
}

void bottonecasa() {
    if (casa == 1 && schermox / 2 - 22 < mox && mox < schermox / 2 + 22 && moy > schermoy - 47) {
        plat::playsound(tick);
        giorno = giornoattuale;
        refresh();
        casa = 0;
    }
}

void ingrandisci() {
    if (selezionato < 0) return;
    visualizzaingrandito = visualizzaingrandito != 1 ? 1 : 0;
    oldmoy = moy;
}

// The selection is an entry number found while the board was drawn; once a step of this pass has
// rebuilt the entries (time moved, a moved item put down, the window resized), that number may
// name another item, or another box of the same item, which must not be dragged, enlarged or
// given the menu.
struct Preso {
    int item = -1, classe = 0;
};

Preso presoora() {
    if (selezionato < 0 || selezionato >= visu) return {};
    return {visui[selezionato], colore[selezionato]};
}

void lasciasecambiata(Preso preso) {
    if (selezionato < 0) return;
    const Preso ora = presoora();
    if (ora.item < 0 || ora.item != preso.item || ora.classe != preso.classe) selezionato = -1;
}

}  // namespace

void cambiafoglio(int n) {
    static const char* const etichette[] = {"I", "II", "III"};
    if (n < 1 || n > 3) return;
    // What a sync under way brings belongs to the sheet shown.
    fermasync();
    // The table is about to be read again: a change not yet saved (a drag to another row) goes
    // into the files first, and one that cannot be saved keeps the sheet shown.
    chiuditrascinamento();
    if (tabellamodificata() && !solalettura) {
        const Salvataggio salvato = salvadatabase();
        mostrasalvataggio(salvato);
        if (salvato.esito == Esito::nonsalvato) return;
    }
    const bool dinuovo = n == numerodatabase;
    numerodatabase = n;
    resetmemoria();
    mostracaricamento(caricadatabase(n));
    if (dinuovo) ricominciastoria(n);
    refresh();
    // The menu, move mode and the selection named items of the sheet that was shown.
    chiudimenu();
    spostamento = 0;
    indicespostamento = 0;
    lasciafuoco();
    selezionato = -1;
    plat::playsound(tick);
    sovra = etichette[n - 1];
}

void ignorascorciatoie() {
    for (int k :
         {int{'Z'}, int{'Y'}, int{'F'}, int{'L'}, int{'N'}, plat::kinsert, plat::khome, plat::kpageup, plat::kpagedown})
        plat::keyhit(k);
}

void inputtabellone() {
    const Preso preso = presoora();
    tastiannulla();
    rotella();
    frecce();
    tastifoglio();
    inputtrova();
    inputrapida();
    inputfuoco();
    if (plat::mousehit(1)) {
        chiuditrova();
        rapida = Rapida{};
        lasciafuoco();
        onexample = 0;
        if (spostamento == 1) posaspostamento();
        clickpannello();
        colpiscimenu();
        clickicona();
        bottonecasa();
        lasciasecambiata(preso);
        ingrandisci();
        comandomenu();
    }
    lasciasecambiata(preso);
    if (plat::mousedown(1) && (selezionato >= 0 || presa.tenuta)) trascina();
    if (plat::mousehit(2)) aprimenu();
    mostrapuntatore();
}

void resetnavigation() { navigazione = Navigazione{}; }

}  // namespace nubo
