/*
 * Keeps the undo line's text and end time, and reads Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z on each board
 * pass to step the shown sheet's history back or forward through annullapasso and ripristinapasso.
 * After a step, dopopasso rebuilds the board, lets go of the menu, move mode and selection, sets
 * the line and saves. disegnaavviso draws the line until its time passes.
 */
#include "interaction/undo.h"

#include "board/board.h"
#include "board/palette.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/drag.h"
#include "interaction/menu.h"
#include "platform/platform.h"
#include "schedule/history.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Indietro indietro;

void diciavviso(const std::string& detto, int durata) {
    avviso = detto;
    fineavviso = plat::millisecs() + durata;
}

void dopopasso(const std::string& detto, int durata) {
    refresh();
    chiudimenu();
    spostamento = 0;
    indicespostamento = 0;
    selezionato = -1;
    visualizzaingrandito = 0;
    diciavviso(detto, durata);
    plat::playsound(tick);
    mostrasalvataggio(salvadatabase());
}

void tastiannulla() {
    if (!plat::mousedown(1)) chiuditrascinamento();
    // Asked every pass, so a Z or Y typed without Ctrl (in the editor) is not taken later. The
    // modifiers are those held at the press.
    const int z = plat::keyhitmods('Z'), y = plat::keyhitmods('Y');
    // Shift is left out here so that Ctrl+Shift+Z counts only as redo on the next line, never as
    // both.
    const bool annulla = z >= 0 && (z & plat::modctrl) && !(z & plat::modshift);
    const bool ripristina = (y >= 0 && (y & plat::modctrl)) || (z >= 0 && (z & plat::modctrl) && (z & plat::modshift));
    // While button 1 is held, no step runs, so none lands under a drag. The keys were still read
    // above, so that press is used up.
    if (plat::mousedown(1) || (!annulla && !ripristina)) return;
    std::string detto;
    const bool fatto = annulla ? annullapasso(detto) : ripristinapasso(detto);
    if (fatto) dopopasso(detto);
}

void disegnaavviso() {
    if (avviso.empty()) return;
    // A line whose time is up is cleared on the first pass after it, not drawn.
    if (plat::millisecs() >= fineavviso) {
        avviso.clear();
        return;
    }
    plat::setfont(scrittura);
    const float w = static_cast<float>(plat::textwidth(avviso));
    // Centred on the window; for example, a 200-wide text in an 800-wide window starts at x = 300.
    const float x = static_cast<float>(schermox) / 2 - w / 2, y = static_cast<float>(schermoy - 80);
    // In the colours of the board's top bar.
    colorepalette(11);
    plat::fillrect(x - 12, y - 4, w + 24, 30);
    plat::setcolour(255, 255, 255);
    plat::drawtext(avviso, x, y);
    plat::setfont(scritturapiccolissima);
}

void resetundo() { indietro = Indietro{}; }

}  // namespace nubo
