#include "board/visible.h"

#include <cstdint>

#include "common/state.h"
#include "schedule/days.h"
#include "schedule/items.h"

namespace nubo {

Visibili visibili;

namespace {

// Left edge of the column of day d, with F the day of the first column.
int64_t col(int64_t d, int64_t F) { return (d - F) * dx; }

}  // namespace

void refresh() {
    visu = 0;
    const int64_t F = static_cast<int64_t>(giorno) - offsetgiorno;
    const int64_t L = F + maxoriz;
    const int q = dx / 4, h = dx / 2;
    for (int i = 0; i < indice && visu < maxvisibili; i++) {
        const int64_t s = giornoinizio[i], f = giornofine[i];
        const int e = visu;
        visux[e] = 0;
        visufx[e] = schermox;
        colore[e] = 10;
        visuv[e] = 0;
        visulink[e] = -1;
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
            visui[e] = i;
            visuv[e] = verticale[i] > schermoy - 20 ? schermoy - 19 : posizione(verticale[i]);
            colore[e] = stato[i];
            visulink[e] = link[i];
            visu++;
        }
        if ((stato[i] == 1 || stato[i] == 3) && f < giornoattuale && visu < maxvisibili) {
            const int x = visu;
            const int64_t inizio = col(f, F) + dx - q;
            visux[x] = inizio < h ? 0 : posizione(inizio);
            visufx[x] = posizione(col(giornoattuale, F) + q);
            visuv[x] = posizione(verticale[i]);
            visui[x] = i;
            visulink[x] = -1;
            colore[x] = stato[i] == 1 ? prolungasemplice : prolungacose;
            visu++;
        }
    }
}

void resetvisible() { visibili = Visibili{}; }

}  // namespace nubo
