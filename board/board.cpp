/*
 * Draws one board frame. disegnatabellone clears it, paints the day headings and grid, then draws
 * each visible entry in table order through entry. entry sets the shared box shape (spessore,
 * deltay, freccia) that the text and mark helpers read, lights the box under the pointer, and
 * draws its link, box, delay mark, texts, icon and phone line. Once noselez has passed, the last
 * entry under the pointer becomes selezionato. The focus frame, the delay marks of series
 * extensions and the enlarged view follow, over all boxes. scatola and sottopuntatore repeat the
 * shape rules so that hit tests match the drawing.
 */
#include "board/board.h"

#include <cstdint>
#include <string>

#include "board/boxes.h"
#include "board/palette.h"
#include "board/visible.h"
#include "common/media.h"
#include "common/state.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

Tabellone tabellone;

namespace {

// Draws maxoriz columns dx wide, the first for day giorno - offsetgiorno. The weekend tint tests
// nomeg's first letter after each etichettagiorno call. Row lines fall every dy pixels below the
// 15 px top bar.
void intestazioneegriglia() {
    colorepalette(11);
    plat::fillrect(0, 0, static_cast<float>(schermox), 15);
    for (int k = 0; k < maxoriz; k++) {
        const int d = giorno - offsetgiorno + k;
        const std::string& intestazione = etichettagiorno(d);
        const float x = static_cast<float>(dx * k);
        if (!nomeg.empty() && (nomeg[0] == 'D' || nomeg[0] == 'S')) {
            colorepalette(12);
            plat::fillrect(x + 1, 16, dx - 1, static_cast<float>(schermoy - 16));
        }
        // Today's fill comes after the weekend fill, so today's colour wins on a weekend day.
        if (d == giornoattuale) {
            colorepalette(13);
            plat::fillrect(x + 1, 16, dx - 1, static_cast<float>(schermoy - 16));
        }
        colorepalette(14);
        plat::drawline(x + dx, 0, x + dx, static_cast<float>(schermoy));
        plat::setcolour(255, 255, 255);
        plat::drawtext(intestazione, x + 5, 0);
    }
    colorepalette(14);
    for (int k = 0; k < maxverticale; k++) {
        const float y = static_cast<float>(dy * k + 15);
        plat::drawline(0, y, static_cast<float>(schermox), y);
    }
}

// Days from a to b, held within 32 bits for dates a hand-edited sheet may hold.
int64_t giornitra(int a, int b) { return static_cast<int64_t>(b) - a; }

// Prints the days since the entry's end: an end on day 100 seen on day 105 shows "5". A plain
// extension whose entry began 11 or more days ago sets tremolio and turns its number white on a
// random half of the frames.
void segnoritardo(int i) {
    light = 1.0f;
    settacolore(i);
    plat::drawimage(rita, static_cast<float>(visufx[i] + dx / 3), static_cast<float>(visuv[i] + deltay + 25));
    plat::setcolour(0, 0, 0);
    const bool tremola = colore[i] == prolungasemplice && giornitra(iniziodi(i), giornoattuale) >= 11;
    tremolio = tremolio || tremola;
    if (tremola && plat::randomint(1, 2) == 1) plat::setcolour(255, 255, 255);
    plat::drawtext(std::to_string(giornitra(finedi(i), giornoattuale)), static_cast<float>(visufx[i] + dx / 3 + 5),
                   static_cast<float>(visuv[i] + deltay + 24));
}

// Shows the icon only for tags 1..maxtag-1. Delay-record boxes get a smaller scale and an offset
// of 10, which puts the icon 2 px right and 10 px down. The scale goes back to 1 after either
// case.
void icona(int i) {
    const int c = colore[i];
    plat::setscale(0.6f, 0.6f);
    plat::setcolour(255, 255, 255);
    const int t = tagdi(i);
    if (t > 0 && t < maxtag) {
        int o = 0;
        if (registroritardo(c)) {
            o = 10;
            plat::setscale(0.4f, 0.4f);
        }
        plat::drawimage(tgaimm[t], static_cast<float>(visufx[i] + dx / 2 - 10 + o / 4),
                        static_cast<float>(visuv[i] + o - 10));
    }
    plat::setscale(1, 1);
}

void telefonoentry(int i) {
    const int c = colore[i];
    int r = 0;
    if (prolungamento(c)) {
        const int64_t ritardo = giornitra(finedi(i), giornoattuale);
        if (ritardo > 2) r = 15;
        if (ritardo < 4 || (rightalign == 1 && rigadi(i, 1).size() >= 21)) return;
    }
    // mostrabile may return a reference into this buffer, so tel stays valid only until the next
    // call.
    static std::string spazio;
    const std::string& tel = mostrabile(telefonodi(i), true, spazio);
    const int W = plat::textwidth(tel);
    // Only the selected entry is darkened here; otherwise light keeps what the box drawing left.
    if (i == selezionato) light = 0.8f;
    settacolore(i);
    if (tel.size() >= 4)
        plat::fillrect(static_cast<float>(visufx[i] + dx / 2 - 5 - r - W), static_cast<float>(visuv[i] + 30),
                       static_cast<float>(W + 3), 13);
    plat::setcolour(0, 0, 0);
    if (!tel.empty())
        plat::drawtext(tel, static_cast<float>(visufx[i] + dx / 2 - 4 - r - W), static_cast<float>(visuv[i] + 28));
}

// Height parameter and drop below the row of a box of colour class c.
struct Forma {
    int spessore, deltay;
};
// prolungamento is tested first, so a class that both tests accept gets the extension shape.
Forma formadi(int c) {
    if (prolungamento(c)) return {30, 10};
    if (registroritardo(c)) return {25, 13};
    return {40, 0};
}

// The lowest top a box is drawn at: below it, the blinking arrow says where it lies.
int cimavisibile() { return schermoy - 20; }

// The shape goes into the shared globals first, because scrivitesti and segnoritardo read deltay.
void entry(int i) {
    const int c = colore[i];
    const Forma forma = formadi(c);
    spessore = forma.spessore;
    deltay = forma.deltay;
    const int top = visuv[i] + deltay;
    float f = 1.0f;
    if (plat::millisecs() > noselez && sottopuntatore(i)) {
        selezionato = i;
        f = 0.8f;
    }
    // The link is drawn before the box, so the box covers the line's end.
    if (visulink[i] >= 0) disegnacollegamento(i);
    freccia = rigadi(i, 3).size() > 1;
    rettangolo(f, visux[i], top, visufx[i] - visux[i] + dx / 2, spessore, i, freccia ? 1 : 0);
    plat::setcolour(0, 0, 0);
    // Only non-series extensions get their mark here; series ones get it after every box is drawn.
    if (prolungamento(c) && visuo[i] == nonripete && giornitra(finedi(i), giornoattuale) >= 3) segnoritardo(i);
    plat::setcolour(0, 0, 0);
    scrivitesti(i);
    if (dettagli == 1 && !prolungamento(c)) icona(i);
    telefonoentry(i);
}

}  // namespace

// Clamps the top as rettangolo does. The height adds 4 because the lower strip ends 3 px below top
// + spessore, so a plain box measures 44.
Scatola scatola(int i) {
    const Forma forma = formadi(colore[i]);
    const int y = visuv[i] + forma.deltay;
    return {visux[i], y > cimavisibile() ? cimavisibile() : y, visufx[i] - visux[i] + dx / 2, forma.spessore + 4};
}

// A box whose top lies below cimavisibile is pinned there with a down arrow. The arrow is yellow
// or red as lampeggio says, and lampeggiomostrato records that one was shown.
void rettangolo(float factor, int x, int y, int w, int h, int entry, unsigned char arrow) {
    if (y > cimavisibile()) {
        lampeggiomostrato = true;
        if (lampeggio == -1)
            plat::setcolour(255, 255, 0);
        else
            plat::setcolour(255, 0, 0);
        plat::drawimage(giu, static_cast<float>(x + 20), static_cast<float>(schermoy - 42));
        y = cimavisibile();
    }
    const float X = static_cast<float>(x), Y = static_cast<float>(y), W = static_cast<float>(w),
                H = static_cast<float>(h);
    if (dettagli == 1) {
        light = 0.9f * factor;
        settacolore(entry);
        plat::drawline(X + 3, Y, X + W - 4, Y);
    }
    light = factor;
    settacolore(entry);
    // The 1 px inset strips above and below the main fill give the box rounded corners.
    plat::fillrect(X + 1, Y + 1, W - 2, 2);
    plat::fillrect(X, Y + 3, W, H - 2);
    plat::fillrect(X + 1, Y + H + 1, W - 2, 2);
    if (dettagli == 1) {
        light = 0.9f * factor;
        settacolore(entry);
        plat::drawline(X + 3, Y + H + 3, X + W - 4, Y + H + 3);
        plat::drawline(X, Y + 3, X, Y + H);
        plat::drawline(X + W - 1, Y + 3, X + W - 1, Y + H);
    }
    light = factor;
    settacolore(entry);
    if (arrow == 1) plat::drawimage(frecc, X + 15, Y + H + 3);
    plat::setcolour(255, 255, 255);
}

// Uses the unclamped top, with strict bounds. A plain box with its top at 100 is hit for moy from
// 101 to 146.
bool sottopuntatore(int i) {
    const Forma forma = formadi(colore[i]);
    const int top = visuv[i] + forma.deltay;
    return visux[i] < mox && mox < visufx[i] + dx / 2 && top < moy && moy < top + forma.spessore + 7;
}

// The last match wins, like the box drawn last, on top.
int entratasotto() {
    int e = -1;
    for (int i = 0; i < visu; i++)
        if (sottopuntatore(i)) e = i;
    return e;
}

void cornicetastiera(int x, int y, int w, int h) {
    const float X = static_cast<float>(x), Y = static_cast<float>(y), W = static_cast<float>(w),
                H = static_cast<float>(h);
    plat::setcolour(40, 140, 255);
    plat::fillrect(X, Y, W, 2);
    plat::fillrect(X, Y + H - 2, W, 2);
    plat::fillrect(X, Y + 2, 2, H - 4);
    plat::fillrect(X + W - 2, Y + 2, 2, H - 4);
}

// Matches item and occurrence, preferring the box whose class is unchanged; otherwise it takes the
// first box found.
int entratafuoco() {
    if (tabellone.fuocoitem < 0) return -1;
    // Its box of the same class; once the item changed class (concluded, say), its first box.
    int altra = -1;
    for (int i = 0; i < visu; i++) {
        if (visui[i] != tabellone.fuocoitem || visuo[i] != tabellone.fuocooccorrenza) continue;
        if (colore[i] == tabellone.fuococlasse) return i;
        if (altra < 0) altra = i;
    }
    return altra;
}

void disegnatabellone() {
    plat::clearframe();
    plat::setfont(scritturapiccolissima);
    intestazioneegriglia();
    // The selection is cleared each frame unless held, and entry sets it again from the pointer.
    if (plat::millisecs() > noselez) selezionato = -1;
    for (int i = 0; i < visu; i++) entry(i);
    // A 2 px frame 3 px clear of the focused box, a blue neither theme uses for anything else.
    if (const int f = entratafuoco(); f >= 0) {
        // With fuocoseleziona the focused box overrides the pointer before the enlarged view reads
        // selezionato.
        if (tabellone.fuocoseleziona) selezionato = f;
        const Scatola s = scatola(f);
        cornicetastiera(s.x - 5, s.y - 3, s.w + 10, s.h + 6);
    }
    // A series' extension runs under the boxes of its later occurrences: its delay mark goes over them.
    for (int i = 0; i < visu; i++)
        if (prolungamento(colore[i]) && visuo[i] != nonripete && giornitra(finedi(i), giornoattuale) >= 3) {
            // segnoritardo reads the global deltay, which still holds the shape of the last entry
            // drawn.
            deltay = formadi(colore[i]).deltay;
            segnoritardo(i);
        }
    // Drawn last, so the enlarged view lies over every box and frame.
    disegnaingrandito();
    plat::setcolour(255, 255, 255);
}

void resetboard() { tabellone = Tabellone{}; }

}  // namespace nubo
