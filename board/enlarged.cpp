// The enlarged view: the selected entry's five lines and phone line in a wider box that opens at
// the pointer, upward near the bottom of the window; below them, how the item repeats and the time
// and place of an item from another calendar.
#include "board/board.h"
#include "board/boxes.h"
#include "board/visible.h"
#include "common/state.h"
#include "exchange/details.h"
#include "platform/platform.h"
#include "schedule/cadence.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"

namespace nubo {

void disegnaingrandito() {
    if (visualizzaingrandito == 0) return;
    if (selezionato < 0) {
        visualizzaingrandito = 0;
        return;
    }
    const int s = selezionato, n = visui[s];
    const int o = visuv[s] + 100 > schermoy ? -40 : 5;
    static std::string spazi[6];
    const std::string* righe[5];
    for (int k = 0; k < 5; k++) righe[k] = &mostrabile(rigadi(s, k), false, spazi[k]);
    const std::string& tel = mostrabile(telefonodi(s), true, spazi[5]);
    // How it repeats, and the time of day and the place of an item from another calendar, on the
    // phone line's row.
    const Serie& serie = seriedi(n);
    const std::string ripete = comesiripete(serie.regola, giornoinizio[n] - serie.scarto);
    const std::string altrove = dettaglidi(originedi(n).versione);
    const std::string dettagli = ripete.empty() || altrove.empty() ? ripete + altrove : ripete + " \xb7 " + altrove;
    int W = 0;
    for (const std::string* t : righe) {
        const int tw = plat::textwidth(*t);
        if (tw > W) W = tw;
    }
    if (static_cast<float>(dx) * 1.5f > static_cast<float>(W)) W = 150;
    if (!dettagli.empty()) {
        const int sotto = plat::textwidth(dettagli) + (tel.empty() ? 0 : 10 + plat::textwidth(tel));
        if (sotto > W) W = sotto;
    }
    int X = inx - dx / 2;
    if (X < 0) X = 0;
    if (X > schermox - W - 20) X = schermox - W - 20;
    const int H = tel.empty() && dettagli.empty() ? 70 : 83;
    const int top = visuv[s] + o;
    rettangolo(0.87f, X, top, W + 20, H, s, 0);
    plat::setcolour(0, 0, 0);
    for (int k = 0; k < 5; k++)
        if (!righe[k]->empty())
            plat::drawtext(*righe[k], static_cast<float>(X + 10), static_cast<float>(top + 3 + 12 * k));
    if (!tel.empty())
        plat::drawtext(tel, static_cast<float>(X + W + 10 - plat::textwidth(tel)), static_cast<float>(top + 70));
    if (!dettagli.empty()) plat::drawtext(dettagli, static_cast<float>(X + 10), static_cast<float>(top + 70));
}

}  // namespace nubo
