/*
 * Draws the editor's modal form and handles left clicks on it, all through the shared editor
 * state. disegnamodulo paints the fixed layout from that state, clickmodulo turns a click at mox,
 * moy into changes of it (day count, state, icon, active field) or into confirm or cancel, and
 * disegnatesto paints the description lines, cursor and popup buttons. Every hit test and most
 * drawing use the rectangles of modulo. In an editor pass finestraeditor calls disegnamodulo
 * first, then clickmodulo, then regenerates the five lines before disegnatesto.
 */
#include "editor/form.h"

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/boxes.h"
#include "board/palette.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/layout.h"
#include "editor/matrix.h"
#include "editor/paint.h"
#include "editor/repeat.h"
#include "platform/platform.h"
#include "schedule/days.h"

namespace nubo {

using namespace pittura;

namespace {

// The tick inside a checked box.
void segno(const Rett& r) {
    rett(r.x + modulo::marginesegno, r.y + modulo::marginesegno, r.w - 2 * modulo::marginesegno,
         r.h - 2 * modulo::marginesegno);
}

// The end-date sum is built in int64_t by the caller, so a large day count cannot overflow int
// before tenuto gets it with bounds 400 days inside int's range.
const std::string& etichettadata(int64_t d) { return etichettagiorno(tenuto(d, INT32_MIN + 400, INT32_MAX - 400)); }

// The stripe's colour and the lit height of the description field follow what is edited.
void striscia(int& H) {
    // H is 63 by default and 43 when the selected entry's colour is an extension.
    H = 63;
    int slot = 1;
    if (selezionato >= 0) {
        slot = colore[selezionato];
        if (prolungamento(slot)) H = 43;
    }
    // A linked new item ignores the selected entry's colour and height, so this check must follow
    // the selection's.
    if (collegamento >= 0) {
        slot = 1;
        H = 63;
    }
    // The item's state is checked last, so the note or stuff colour wins over both.
    if (statoevento == 2) slot = 2;
    if (statoevento == 3) slot = 3;
    colorepalette(slot);
    rett(modulo::campodescrizione.x - 4, modulo::campodescrizione.y, 4, H);
}

// The icon row's loops run over maxtag when drawing and up to ultimaicona when clicking; this
// keeps both on the same cells.
static_assert(modulo::ultimaicona + 1 == maxtag, "one cell per icon");

}  // namespace

void disegnamodulo() {
    using namespace modulo;
    // The delay variant shows 1, 2 and 3 in place of 7, 15 and 30, and drops the date labels.
    const bool ritardo = hiddaselezgiono == 1;
    grigio(50);
    rett(200, 100, 600, 400);
    plat::setcolour(255, 255, 255);
    immagine(confe, bottoneconferma);
    immagine(annulla, bottoneannulla);
    grigio(70);
    if (!concludi) {
        rett(casellanota);
        rett(casellaroba);
    }
    rett(contagiorni);
    int H;
    striscia(H);
    // An item of one or two days lights only the left W px of both fields.
    const int W = giornofinale == 1 ? 250 : (giornofinale == 2 ? 340 : campodescrizione.w);
    grigio(60);
    // The unlit remainder is painted dark: with giornofinale 2, W is 340, so x 560 to 780 of both
    // fields stays grey 60.
    if (W < campodescrizione.w) {
        rett(campodescrizione.x + W, campodescrizione.y, campodescrizione.w - W, H);
        rett(campotelefono.x + W, campotelefono.y, campotelefono.w - W, campotelefono.h);
    }
    grigio(68);
    rett(campotelefono.x, campotelefono.y, W, campotelefono.h);
    rett(campodescrizione.x, campodescrizione.y, W, H);
    grigio(60);
    // The description field below the lit height H is always dark, so an extension (H 43) lights
    // only its top.
    rett(campodescrizione.x, campodescrizione.y + H, campodescrizione.w, campodescrizione.h - H);
    grigio(190);
    for (const Rett& r : sceltegiorni) rett(r);
    plat::setcolour(255, 255, 255);
    if (!concludi) {
        if (statoevento == 2) segno(casellanota);
        if (statoevento == 3) segno(casellaroba);
    }
    grigio(170);
    plat::setfont(scrittura);
    testo(lingua[21], 220, 114);
    if (!concludi) {
        testo(lingua[23], 600, 114);
        testo(lingua[22], 690, 114);
    }
    testo(lingua[24], 220, 315);
    plat::setcolour(255, 255, 255);
    immagine(su, frecciasu);
    immagine(giu, frecciagiu);
    grigio(50);
    // These labels match the two columns of scelte in clickmodulo.
    testo(ritardo ? "1" : "7", 387, 438);
    testo(ritardo ? "2" : "15", 415, 438);
    testo(ritardo ? "3" : "30", 450, 438);
    if (inputtesto == 2)
        plat::setcolour(255, 255, 255);
    else
        grigio(220);
    static std::string spazio;
    const std::string& tel = mostrabile(telemail, false, spazio);
    testo(tel, 222, 345);
    if (inputtesto == 2) lampeggiomostrato = true;
    if (inputtesto == 2 && lampeggio == 1) {
        plat::setcolour(255, 255, 255);
        // The phone cursor bar sits just after the shown text, which starts at x 222.
        rett(224 + plat::textwidth(tel), 349, 4, 16);
    }
    plat::setcolour(255, 255, 255);
    if (apriselezionetag == 1) {
        grigio(70);
        rett(filaicone);
        plat::setcolour(255, 255, 255);
        for (int i = 0; i < maxtag; i++) immagine(tgaimm[i], cellaicona(i));
    }
    // A tag of maxtag or more draws no icon instead of reading past tgaimm.
    if (numerotag < maxtag) immagine(tgaimm[numerotag], bottoneicona);
    plat::setscale(1.2f, 1.2f);
    testo(std::to_string(giornofinale), 328, 410);
    plat::setscale(1, 1);
    plat::setfont(scritturapiccola);
    grigio(170);
    if (!ritardo) {
        // Last day is first day plus count minus one: first day 100 and count 3 give day 102.
        testo(etichettadata(static_cast<int64_t>(giornoselezionato) + giornofinale - 1), 376, 416);
        testo(lingua[25], 220, 407);
        testo(lingua[26], 220, 421);
        grigio(150);
        testo(etichettadata(giornoselezionato), 440, 100);
    } else {
        testo(lingua[27], 220, 407);
        testo(lingua[28], 220, 421);
    }
    plat::setfont(scritturapiccolissima);
    disegnaripeti();
}

void clickmodulo() {
    using namespace modulo;
    // The cursor moves on any click while the description is active, before controls are checked.
    if (inputtesto == 1) posizionacursore(mox, moy);
    const bool ritardo = hiddaselezgiono == 1;
    if (cliccato(frecciasu)) {
        plat::playsound(tick);
        giornofinale++;
    }
    // Column 0 is the normal count, column 1 the delay variant: the "15" chip gives 15 days, or 2
    // in delay mode.
    const int scelte[3][2] = {{7, 1}, {15, 2}, {30, 3}};
    for (int k = 0; k < 3; k++)
        if (cliccato(sceltegiorni[k])) {
            plat::playsound(tick);
            giornofinale = scelte[k][ritardo ? 1 : 0];
        }
    if (cliccato(frecciagiu)) {
        plat::playsound(tick);
        giornofinale--;
        // Minimum count is 0 in delay mode, 1 for a note, 2 otherwise: a plain item at 2 stays at
        // 2.
        const int minimo = ritardo ? 0 : (statoevento == 2 ? 1 : 2);
        if (giornofinale < minimo) giornofinale = minimo;
    }
    if (cliccato(bottoneannulla)) annullaeditor();
    if (!concludi && cliccato(casellanota)) {
        plat::playsound(tick);
        if (statoevento == 2) {
            statoevento = 1;
            // Back to a plain item, a one-day note count is raised to the plain minimum of 2.
            if (giornofinale < 2) giornofinale = 2;
        } else {
            statoevento = 2;
        }
    }
    if (!concludi && cliccato(casellaroba)) {
        plat::playsound(tick);
        if (statoevento == 3) {
            statoevento = 1;
        } else {
            statoevento = 3;
            // Stuff also needs at least 2 days.
            if (giornofinale == 1) giornofinale = 2;
        }
    }
    if (cliccato(bottoneconferma)) confermaeditor();
    if (cliccato(bottoneicona)) {
        plat::playsound(tick);
        // The icon row and the repeat row share the band below the form, so opening one closes the
        // other.
        apriselezionetag = 1;
        apriripeti = 0;
    }
    // Any click in the open row's band ticks, even left of its first cell.
    if (apriselezionetag == 1 && cellaicona(0).dentroy(moy)) {
        plat::playsound(tick);
        for (int i = 0; i <= ultimaicona; i++)
            if (cliccato(cellaicona(i))) {
                numerotag = static_cast<unsigned char>(i);
                break;
            }
    }
    clickripeti();
    // The active field is chosen last: a click anywhere outside both fields leaves none active, so
    // pressing a control ends typing.
    if (cliccato(presadescrizione))
        inputtesto = 1;
    else if (cliccato(presatelefono))
        inputtesto = 2;
    else
        inputtesto = 0;
}

void disegnatesto() {
    plat::setfont(scrittura);
    if (inputtesto == 1)
        plat::setcolour(255, 255, 255);
    else
        grigio(200);
    const std::string* linee[righe] = {&riga1r, &riga2r, &riga3r, &riga4r, &riga5r};
    const modulo::Griglia& g = modulo::griglia;
    for (int r = 0; r < righe; r++) testo(*linee[r], g.x + modulo::margine, g.y + g.riga * r);
    if (inputtesto == 1) lampeggiomostrato = true;
    if (inputtesto == 1 && lampeggio == -1) {
        const Rett& c = modulo::cursore;
        // With curx 3 and cury 1 the bar starts at x 220 + 30 + 6 = 256, y 140 + 20 + 5 = 165.
        rett(g.x + g.colonna * curx + c.x, g.y + g.riga * cury + c.y, c.w - insert, c.h);
    }
    // A hand-edited line longer than its row is kept whole unless its row is edited: say so.
    for (int r = 0; r < righe; r++)
        if (rigatagliata(r)) {
            plat::setcolour(240, 200, 120);
            testo("row " + std::to_string(r + 1) + " is longer than shown: kept unless edited", g.x + modulo::margine,
                  258);
            break;
        }
    plat::setcolour(255, 255, 255);
    // The popup's paste button sits 10 px above inym and copy 24 px below, both at inx.
    if (visualizzaincolla == 1) immagine(incolla, inx, inym - 10);
    if (visualizzacopia == 1) immagine(copia, inx, inym + 24);
    plat::setfont(scritturapiccolissima);
}

}  // namespace nubo
