#include "interaction/focus.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "board/board.h"
#include "board/visible.h"
#include "common/state.h"
#include "editor/editor.h"
#include "interaction/find.h"
#include "interaction/help.h"
#include "interaction/menu.h"
#include "interaction/navigation.h"
#include "interaction/quickadd.h"
#include "platform/platform.h"
#include "schedule/days.h"

namespace nubo {

Tastiera tastiera;

namespace {

void metti(int e) {
    tabellone.fuocoitem = visui[e];
    tabellone.fuocooccorrenza = visuo[e];
    tabellone.fuococlasse = colore[e];
    tabellone.fuocoseleziona = true;
    tastiera.mx = mox;
    tastiera.my = moy;
    visualizzaingrandito = 0;
}

// The boxes in view, in first-day order; on one day, from the top.
std::vector<int> ordine() {
    std::vector<int> e;
    for (int i = 0; i < visu; i++) {
        const Scatola s = scatola(i);
        if (s.x + s.w > 0 && s.x < schermox) e.push_back(i);
    }
    std::sort(e.begin(), e.end(), [](int a, int b) {
        return std::make_tuple(iniziodi(a), visuv[a], a) < std::make_tuple(iniziodi(b), visuv[b], b);
    });
    return e;
}

void passo(bool indietro) {
    const std::vector<int> e = ordine();
    if (e.empty()) return;
    const int n = static_cast<int>(e.size());
    const auto at = std::find(e.begin(), e.end(), entratafuoco());
    const int k = at == e.end() ? (indietro ? n - 1 : 0) : static_cast<int>(at - e.begin()) + (indietro ? n - 1 : 1);
    metti(e[static_cast<std::size_t>(k % n)]);
}

// Alt and an arrow: the box nearest the focused one (or the window's middle) in that direction,
// its middle past the focused one's, nearer counting the step across twice.
void verso(int ox, int oy) {
    const int f = entratafuoco();
    int cx = schermox / 2, cy = schermoy / 2;
    if (f >= 0) {
        const Scatola s = scatola(f);
        cx = s.x + s.w / 2;
        cy = s.y + s.h / 2;
    }
    int scelto = -1;
    long long migliore = 0;
    for (int e : ordine()) {
        if (e == f) continue;
        const Scatola s = scatola(e);
        const long long avanti =
            static_cast<long long>(s.x + s.w / 2 - cx) * ox + static_cast<long long>(s.y + s.h / 2 - cy) * oy;
        const long long lato = std::llabs(static_cast<long long>(s.x + s.w / 2 - cx) * oy) +
                               std::llabs(static_cast<long long>(s.y + s.h / 2 - cy) * ox);
        if (avanti <= 0) continue;
        const long long costo = avanti + 2 * lato;
        if (scelto < 0 || costo < migliore) {
            scelto = e;
            migliore = costo;
        }
    }
    if (scelto >= 0) metti(scelto);
}

void nuovo() {
    const int f = entratafuoco();
    const int giornonuovo = f >= 0 ? iniziodi(f) : giornoattuale;
    aprinuovo();
    giornoselezionato = giornonuovo;
    inputtesto = 1;
    editore.rigalibera = true;
}

// The focused box's menu, anchored on it, or the board's (ADD, on today) without a focus; its
// first row chosen for the arrows.
void menutastiera() {
    const int f = entratafuoco();
    const int x = mox, y = moy;
    if (f >= 0) {
        const Scatola s = scatola(f);
        selezionato = f;
        mox = std::clamp(s.x + 20, 10, schermox - 10);
        moy = s.y + s.h / 2;
    } else {
        selezionato = -1;
        mox = (giornoattuale - giorno + offsetgiorno) * dx + dx / 2;
        moy = schermoy / 2;
    }
    aprimenu();
    mox = x;
    moy = y;
    statomenu.rigatastiera = 0;
}

void sposta(int giorni) {
    giorno += giorni;
    spostatogiorno();
}

}  // namespace

void inputfuoco() {
    if (mox != tastiera.mx || moy != tastiera.my) tabellone.fuocoseleziona = false;
    if (plat::keyhit(plat::khome)) sposta(giornoattuale - giorno);
    if (plat::keyhit(plat::kpageup)) sposta(-7);
    if (plat::keyhit(plat::kpagedown)) sposta(7);
    const int f10 = plat::keyhitmods(plat::kf10);
    if (plat::keyhit(plat::kmenu) || (f10 >= 0 && (f10 & plat::modshift))) menutastiera();
    const int giu = plat::keyhitmods(plat::kdown), su = plat::keyhitmods(plat::kup);
    const int sinistra = plat::keyhitmods(plat::kleft), destra = plat::keyhitmods(plat::kright);
    const auto conalt = [](int m) { return m >= 0 && (m & plat::modalt); };
    if (conalt(sinistra)) verso(-1, 0);
    if (conalt(destra)) verso(1, 0);
    if (conalt(su)) verso(0, -1);
    if (conalt(giu)) verso(0, 1);
    if (giu >= 0 && !conalt(giu)) rigamenu(1);
    if (su >= 0 && !conalt(su)) rigamenu(-1);
    // What is typed on the board is read here, so none of it reaches the editor once it opens.
    if (!trova.aperta && !rapida.aperta) {
        for (int c; !finestrainserimento && (c = plat::nextchar()) != 0;) {
            if (c == 9 || c == 11) passo(c == 11);
            if (c == '?') aiuto.aperto = !aiuto.aperto;
            if ((c == 13 || c == 10) && menu[0] != 0) {
                invio();
            } else if ((c == 13 || c == 10) && entratafuoco() >= 0) {
                const int f = entratafuoco();
                const Scatola s = scatola(f);
                tabellone.fuocoseleziona = true;
                selezionato = f;
                inx = s.x + dx / 2;
                visualizzaingrandito = visualizzaingrandito != 1 ? 1 : 0;
            }
        }
    }
    const int barra = plat::keyhitmods(plat::kslash);
    if (barra >= 0 && (barra & plat::modctrl)) aiuto.aperto = !aiuto.aperto;
    // Esc closes what is open, the help first, then the menu and the enlarged view; with nothing
    // open it takes the focus away.
    if (!trova.aperta && !rapida.aperta && plat::keyhit(plat::kescape)) {
        if (aiuto.aperto)
            aiuto.aperto = false;
        else if (menu[0] != 0)
            chiudimenu();
        else if (visualizzaingrandito == 1)
            visualizzaingrandito = 0;
        else
            lasciafuoco();
    }
    const int n = plat::keyhitmods('N');
    if (plat::keyhit(plat::kinsert) || (n >= 0 && (n & plat::modctrl))) nuovo();
}

void lasciafuoco() {
    // The box the focus chose is not the one under a pointer that stayed put: a press there takes
    // what lies under it.
    if (tabellone.fuocoseleziona) selezionato = entratasotto();
    aiuto.aperto = false;
    tabellone.fuocoitem = -1;
    tabellone.fuocoseleziona = false;
}

void resetfocus() { tastiera = Tastiera{}; }

}  // namespace nubo
