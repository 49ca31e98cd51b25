// The find field and the frame around a found item, drawn over the board.
#include <string>

#include "board/board.h"
#include "board/palette.h"
#include "board/visible.h"
#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/find.h"
#include "platform/platform.h"

namespace nubo {

namespace {

// The field: a bar in the colours of the board's top bar, in the bottom right corner, clear of
// the home button and the sheet label.
constexpr int larghezzacampo = 560, altezzacampo = 30, adestra = 10, sotto = 8;

void rett(int x, int y, int w, int h) {
    plat::fillrect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// Reused from frame to frame, so an open field costs no allocation.
std::string conto, mostrato;

// A 3 px frame, 2 px clear of each found box, yellow and red in turn like the arrow under a box
// below the window.
void disegnasegno() {
    if (plat::millisecs() > finesegno || trova.segnofoglio != numerodatabase) return;
    lampeggiomostrato = true;
    if (lampeggio == -1)
        plat::setcolour(255, 255, 0);
    else
        plat::setcolour(255, 0, 0);
    for (int e = 0; e < visu; e++) {
        if (visui[e] != trova.segnoitem) continue;
        const Scatola s = scatola(e);
        const int x = s.x - 5, y = s.y - 5, w = s.w + 10, h = s.h + 10;
        rett(x, y, w, 3);
        rett(x, y + h - 3, w, 3);
        rett(x, y + 3, 3, h - 6);
        rett(x + w - 3, y + 3, 3, h - 6);
    }
    plat::setcolour(255, 255, 255);
}

// "3 / 7": the match gone to last (0 before the first step) of all; "no match" when there is none.
void scriviconto() {
    if (trova.trovati.empty()) {
        conto = lingua[testonessuno];
        return;
    }
    conto = std::to_string(trova.corrente + 1);
    conto += " / ";
    conto += std::to_string(trova.trovati.size());
}

void disegnacampo() {
    const int x = schermox - larghezzacampo - adestra, y = schermoy - altezzacampo - sotto;
    colorepalette(14);
    rett(x - 1, y - 1, larghezzacampo + 2, altezzacampo + 2);
    colorepalette(11);
    rett(x, y, larghezzacampo, altezzacampo);
    plat::setfont(scritturapiccola);
    const int testoy = y + (altezzacampo - 16) / 2;
    plat::setcolour(255, 255, 255);
    plat::drawtext(lingua[testotrova], static_cast<float>(x + 10), static_cast<float>(testoy));
    const int inizio = x + 20 + plat::textwidth(lingua[testotrova]);
    int fine = x + larghezzacampo - 10;
    if (!trova.chiave.empty()) {
        scriviconto();
        const int w = plat::textwidth(conto);
        fine -= w;
        if (trova.trovati.empty()) plat::setcolour(240, 200, 120);
        plat::drawtext(conto, static_cast<float>(fine), static_cast<float>(testoy));
        plat::setcolour(255, 255, 255);
        fine -= 20;
    }
    // The end of the text, as much of it as fits before the count.
    size_t da = 0;
    mostrato = trova.testo;
    while (da < trova.testo.size() && inizio + plat::textwidth(mostrato) + 4 > fine) mostrato.assign(trova.testo, ++da);
    plat::drawtext(mostrato, static_cast<float>(inizio), static_cast<float>(testoy));
    lampeggiomostrato = true;
    if (lampeggio == 1) rett(inizio + plat::textwidth(mostrato) + 1, testoy + 1, 2, 16);
    plat::setfont(scritturapiccolissima);
}

}  // namespace

void disegnatrova() {
    if (finestrainserimento) return;
    disegnasegno();
    if (trova.aperta) disegnacampo();
}

}  // namespace nubo
