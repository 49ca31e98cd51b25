#include "interaction/find.h"

#include <algorithm>

#include "board/board.h"
#include "common/state.h"
#include "interaction/navigation.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetreader.h"

namespace nubo {

Trova trova;

namespace {

constexpr int tastoF = 'F', tastoV = 'V';  // letters are their capitals' key codes

// Codes a Latin-1 font shows: neither the control codes nor DEL and the C1 block.
bool stampabile(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

// The sheets not shown, from their files, as they are now.
void leggialtri() {
    for (int n = 1; n <= 3; n++) {
        Testipiegati& t = trova.fogli[n - 1];
        t.svuota();
        if (n == numerodatabase) continue;
        for (const Voce& v : leggifoglio(n)) {
            const std::string* r = v.testi.righe;
            t.aggiungi(v.dati.giornoinizio, {r[0], r[1], r[2], r[3], r[4], v.dati.telefono});
        }
    }
    trova.letti = numerodatabase;
}

// The shown sheet from the item table, which holds what is on the board; a repeating item is found
// at its next occurrence from the day shown.
void leggitabella() {
    Testipiegati& t = trova.fogli[numerodatabase - 1];
    t.svuota();
    Occorrenza o;
    for (int i = 0; i < indice; i++) {
        const int primo = ripete(i) && prossima(i, giorno, o) ? o.e.giornoinizio : giornoinizio[i];
        t.aggiungi(primo, {riga1[i], riga2[i], riga3[i], riga4[i], riga5[i], telefono[i]});
    }
}

int posizionedi(int foglio, int item) {
    for (size_t k = 0; k < trova.trovati.size(); k++)
        if (trova.trovati[k].foglio == foglio && trova.trovati[k].item == item) return static_cast<int>(k);
    return -1;
}

// The matches of the typed text in all three sheets; the match gone to last keeps its place.
void cerca() {
    const bool prima = trova.corrente >= 0;
    const Trovato gia = prima ? trova.trovati[static_cast<size_t>(trova.corrente)] : Trovato{};
    if (trova.letti != numerodatabase) leggialtri();
    leggitabella();
    trova.trovati.clear();
    for (int n = 1; n <= 3; n++) {
        const Testipiegati& t = trova.fogli[n - 1];
        trova.numeri.clear();
        t.cerca(trova.chiave, trova.numeri);
        for (int i : trova.numeri) trova.trovati.push_back({t.giorni[static_cast<size_t>(i)], n, i});
    }
    std::sort(trova.trovati.begin(), trova.trovati.end());
    trova.corrente = prima ? posizionedi(gia.foglio, gia.item) : -1;
}

void apri() {
    trova.aperta = true;
    onscreen = 0;  // the hint line would lie under the field; the editor takes it away too
    // Keys pressed before the field was there are not for it.
    while (plat::nextchar() != 0) {
    }
    plat::keyhit(plat::kescape);
    plat::keyhit(tastoV);
    plat::keyhit(plat::kreturn);
    cerca();  // reads the sheets not shown
}

// Shows match k: its sheet, when another, as its function key does; its first day, when out of
// view; and a frame around its boxes.
void vai(size_t k) {
    Trovato t = trova.trovati[k];
    if (t.foglio != numerodatabase) {
        cambiafoglio(t.foglio);
        if (numerodatabase != t.foglio) return;  // the sheet shown could not be saved, so it stays
        trova.corrente = -1;
        cerca();
        // The item as the load found it; files changed since they were read may have moved it. It
        // was listed by its first day, as its files give it; loaded, a series is listed at its next
        // occurrence, which is where the board goes.
        int p = posizionedi(t.foglio, t.item);
        if (p < 0 || t.item >= indice || giornoinizio[t.item] != t.giorno) return;
        k = static_cast<size_t>(p);
        t = trova.trovati[k];
    }
    trova.corrente = static_cast<int>(k);
    const int64_t primo = static_cast<int64_t>(giorno) - offsetgiorno;
    if (t.giorno < primo || t.giorno >= primo + maxoriz) {
        // Held where the board's day arithmetic stays within 32 bits.
        giorno = tenuto(t.giorno, INT32_MIN + 400, INT32_MAX - 400);
        spostatogiorno();
    }
    trova.giornosalto = giorno;
    trova.segnofoglio = t.foglio;
    trova.segnoitem = t.item;
    finesegno = plat::millisecs() + durataevidenza;
}

// Enter: the next match, or the one before; after the board has moved, the first from the day
// shown on (or the last before it).
void salta(bool precedente) {
    cerca();  // the sheet shown may have been read again since the last key
    std::vector<Trovato>& v = trova.trovati;
    if (v.empty()) return;
    const size_t n = v.size();
    size_t k;
    if (trova.corrente >= 0 && giorno == trova.giornosalto) {
        k = (static_cast<size_t>(trova.corrente) + (precedente ? n - 1 : 1)) % n;
    } else {
        const Trovato oggi{giorno, 0, -1};
        const size_t dopo = static_cast<size_t>(std::lower_bound(v.begin(), v.end(), oggi) - v.begin());
        k = precedente ? (dopo + n - 1) % n : dopo % n;
    }
    vai(k);
}

// The first line of the clipboard, as much as the field still takes.
void incolla() {
    const std::string clip = plat::getclipboard();
    const size_t prima = trova.testo.size();
    for (unsigned char c : clip) {
        if (c == '\r' || c == '\n' || static_cast<int>(trova.testo.size()) >= lunghezzatrova) break;
        if (stampabile(c)) trova.testo.push_back(static_cast<char>(c));
    }
    if (trova.testo.size() == prima) return;
    piega(trova.testo, trova.chiave);
    trova.corrente = -1;
    cerca();
}

}  // namespace

void inputtrova() {
    // Asked every pass, so an F typed in the editor never opens the field later.
    const int f = plat::keyhitmods(tastoF);
    if (!trova.aperta) {
        if (f >= 0 && (f & plat::modctrl)) apri();
        return;
    }
    if (plat::keyhit(plat::kescape)) {
        chiuditrova();
        return;
    }
    if (trova.letti != numerodatabase) cerca();  // a sheet key showed another sheet
    const int v = plat::keyhitmods(tastoV);
    if (v >= 0 && (v & plat::modctrl)) incolla();
    // Shift as it was at the press, when the key says so: a quick Shift+Enter may be over already.
    const int invio = plat::keyhitmods(plat::kreturn);
    const bool indietro = invio >= 0 ? (invio & plat::modshift) != 0 : plat::keydown(plat::kshift);
    for (int c; (c = plat::nextchar()) != 0;) {
        if (c == 13 || c == 10)
            salta(indietro);
        else
            digitatrova(c);
    }
}

void chiuditrova() {
    if (!trova.aperta) return;
    // The frame stays for its time; the sheets read go.
    Trova chiusa;
    chiusa.segnofoglio = trova.segnofoglio;
    chiusa.segnoitem = trova.segnoitem;
    chiusa.finesegno = trova.finesegno;
    trova = std::move(chiusa);
}

void digitatrova(int c) {
    std::string& t = trova.testo;
    if (c == 8 && !t.empty())
        t.pop_back();
    else if (stampabile(c) && static_cast<int>(t.size()) < lunghezzatrova)
        t.push_back(static_cast<char>(c));
    else
        return;
    piega(t, trova.chiave);
    trova.corrente = -1;
    cerca();
}

void resettrova() { trova = Trova{}; }

}  // namespace nubo
