#include "board/visible.h"

#include <cstdint>
#include <vector>

#include "common/state.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

Visibili visibili;

namespace {

// Left edge of the column of day d, with F the day of the first column.
int64_t col(int64_t d, int64_t F) { return (d - F) * dx; }

// The rows the next entry takes, reset as at start-up.
int nuova(int i, int giorno, int inizio, int fine, const Occorrenza* propria) {
    const int e = visu;
    visui[e] = i;
    visuo[e] = giorno;
    visibili.visuinizio[e] = inizio;
    visibili.visufine[e] = fine;
    visibili.visupropri[e] = propria != nullptr;
    if (propria) visibili.visucampi[e] = propria->e;
    visulink[e] = -1;
    return e;
}

// The box of item i from day s to day f on row `riga`, when any of it falls in days F..L.
void box(int i, int giorno, int64_t s, int64_t f, int riga, int classe, int collegato, const Occorrenza* propria,
         int64_t F, int64_t L) {
    const int q = dx / 4, h = dx / 2;
    const int e = nuova(i, giorno, static_cast<int>(s), static_cast<int>(f), propria);
    visux[e] = 0;
    visufx[e] = schermox;
    colore[e] = 10;
    visuv[e] = 0;
    bool shown = false;
    if (F <= s && s <= L) {
        visux[e] = posizione(col(s, F) + q);
        shown = true;
    }
    if (F <= f && f <= L) {
        visufx[e] = posizione(col(f, F) + q);
        if (f == s) {
            visux[e] = posizione(col(s, F));
            visufx[e] = posizione(col(s, F) + h);
        }
        shown = true;
    }
    if (s <= F && f >= L) {
        visux[e] = 0;
        visufx[e] = schermox;
        shown = true;
    }
    if (shown) {
        visuv[e] = riga > schermoy - 20 ? schermoy - 19 : posizione(riga);
        colore[e] = classe;
        visulink[e] = collegato;
        visu++;
    }
}

// The overdue extension of a plain or stuff box that ended on day f, up to today.
void prolunga(int i, int giorno, int64_t s, int64_t f, int riga, int classe, const Occorrenza* propria, int64_t F) {
    const int q = dx / 4, h = dx / 2;
    const int x = nuova(i, giorno, static_cast<int>(s), static_cast<int>(f), propria);
    const int64_t inizio = col(f, F) + dx - q;
    visux[x] = inizio < h ? 0 : posizione(inizio);
    visufx[x] = posizione(col(giornoattuale, F) + q);
    visuv[x] = posizione(riga);
    colore[x] = classe == 1 ? prolungasemplice : prolungacose;
    visu++;
}

}  // namespace

const std::string& rigadi(int e, int k) {
    if (visibili.visupropri[e]) return visibili.visucampi[e].righe[k];
    const std::string* righe[] = {&riga1[visui[e]], &riga2[visui[e]], &riga3[visui[e]], &riga4[visui[e]],
                                  &riga5[visui[e]]};
    return *righe[k];
}

const std::string& telefonodi(int e) {
    return visibili.visupropri[e] ? visibili.visucampi[e].telefono : telefono[visui[e]];
}

unsigned char tagdi(int e) { return visibili.visupropri[e] ? visibili.visucampi[e].tag : tag[visui[e]]; }

Elemento campientrata(int e) {
    if (visibili.visupropri[e]) return visibili.visucampi[e];
    Elemento x = elementodi(visui[e]);
    x.giornoinizio = iniziodi(e);
    x.giornofine = finedi(e);
    return x;
}

int iniziodi(int e) { return visibili.visuinizio[e]; }
int finedi(int e) { return visibili.visufine[e]; }

void refresh() {
    visu = 0;
    const int64_t F = static_cast<int64_t>(giorno) - offsetgiorno;
    const int64_t L = F + maxoriz;
    for (int i = 0; i < indice && visu < maxvisibili; i++) {
        if (!ripete(i)) {
            const int64_t s = giornoinizio[i], f = giornofine[i];
            box(i, nonripete, s, f, verticale[i], stato[i], link[i], nullptr, F, L);
            if ((stato[i] == 1 || stato[i] == 3) && f < giornoattuale && visu < maxvisibili)
                prolunga(i, nonripete, s, f, verticale[i], stato[i], nullptr, F);
            continue;
        }
        // The extension first, so that the boxes of later occurrences it runs under are drawn over
        // it and take the clicks on them.
        Occorrenza a;
        if (primaaperta(i, giornoattuale, a))
            prolunga(i, a.giorno, a.e.giornoinizio, a.e.giornofine, a.e.verticale, a.e.stato, a.variante ? &a : nullptr,
                     F);
        for (const Occorrenza& o : occorrenzetra(i, tenuto(F), tenuto(L), maxvisibili - visu)) {
            const Elemento& e = o.e;
            box(i, o.giorno, e.giornoinizio, e.giornofine, e.verticale, e.stato, e.link, o.variante ? &o : nullptr, F,
                L);
        }
    }
}

void resetvisible() { visibili = Visibili{}; }

}  // namespace nubo
