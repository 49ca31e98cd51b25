#include "interaction/menu.h"

#include <cstdint>

#include "board/board.h"
#include "board/reports.h"
#include "board/visible.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/layout.h"
#include "interaction/settings.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"

namespace nubo {

Menu statomenu;

namespace {

// The buttons are stacked from the anchor, one every passo px.
constexpr int larghezzabottone = 135, altezzabottone = 32, passo = 34;

// Row r's button, drawn at its corner; it reacts inside this rectangle.
Rett bottonemenu(int r) { return {inx, iny - alzamenu + passo * r, larghezzabottone, altezzabottone}; }

// The area that picks row r: the button itself, except that the last row reacts from 2 px higher
// than its picture, as it always has.
Rett presamenu(int r) {
    Rett b = bottonemenu(r);
    if (r == 3) b.y -= 2;
    return b;
}

int& itemdelmenu = statomenu.itemdelmenu;
int& classedelmenu = statomenu.classedelmenu;

void impostamenu(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    menu[0] = a;
    menu[1] = b;
    menu[2] = c;
    menu[3] = d;
}

void copiaitem() {
    const int n = visui[selezione];
    plat::setclipboard(testodacopiare(riga1[n], riga2[n], riga3[n], riga4[n], riga5[n], telefono[n]));
}

// The entries are rebuilt when the board moves, and the click on a button can also hit what lies
// under it (the home button near the bottom): the command then finds the right-clicked entry
// again, or runs on nothing.
bool ritrovaselezione() {
    const auto uguale = [](int e) { return visui[e] == itemdelmenu && colore[e] == classedelmenu; };
    if (selezione >= 0 && selezione < visu && uguale(selezione)) return true;
    for (int e = 0; e < visu; e++)
        if (uguale(e)) {
            selezione = e;
            return true;
        }
    return false;
}

}  // namespace

void chiudimenu() { impostamenu(0, 0, 0, 0); }

void aprimenu() {
    onexample = 0;
    visualizzaingrandito = 0;
    settings = -1;
    spostamento = 0;
    indicespostamento = 0;
    if (selezionato == -1) {
        impostamenu(1, 0, 0, 0);
    } else {
        selezione = selezionato;
        const int c = colore[selezione];
        const int n = visui[selezione];
        itemdelmenu = n;
        classedelmenu = c;
        if (c == 1 || c == 3) {
            if (giornofine[n] >= giornoattuale)
                impostamenu(2, 3, 4, 5);
            else
                impostamenu(2, 4, 5, 0);
        } else if (c == 2) {
            impostamenu(2, 4, 5, 0);
        } else if (prolungamento(c)) {
            impostamenu(3, 0, 0, 0);
        } else if (c >= 6 && c <= 9) {
            impostamenu(4, 6, 0, 0);
        }
    }
    inx = mox;
    iny = moy;
}

void disegnamenu() {
    plat::setcolour(255, 255, 255);
    int h = 0;
    if (menu[0] != 0) h = 24;
    if (menu[1] != 0) h = 58;
    if (menu[2] != 0 || menu[3] != 0) h = 92;
    alzamenu = iny > schermoy - h ? h : 10;
    const plat::Image* bottoni[7] = {nullptr, &inseri, &modif, &conclu, &colle, &sposta, &copia};
    for (int r = 0; r < 4; r++) {
        const int k = menu[r];
        if (k < 1 || k > 6 || (k == 6 && r != 1)) continue;
        const Rett b = bottonemenu(r);
        plat::drawimage(*bottoni[k], static_cast<float>(b.x), static_cast<float>(b.y));
    }
}

void colpiscimenu() {
    scelta = 99;
    for (unsigned char r = 0; r < 4; r++)
        if (presamenu(r).dentro(mox, moy)) {
            scelta = r;
            return;
        }
    chiudimenu();
}

void comandomenu() {
    if (scelta > 3) return;
    const int k = menu[scelta];
    if (k == 0 || (k != 1 && !ritrovaselezione())) {
        chiudimenu();
        return;
    }
    plat::playsound(tick);
    chiudimenu();
    if (k == 1) {
        aprinuovo();
    } else if (k == 2) {
        aprimodifica();
    } else if (k == 3) {
        apriconcludi();
    } else if (k == 4) {
        aprilinkato();
    } else if (k == 5) {
        spostamento = 1;
        indicespostamento = visui[selezione];
    } else if (k == 6) {
        copiaitem();
    }
}

void posaspostamento() {
    spostamento = 0;
    const int i = indicespostamento;
    if (i < 0 || i >= indice) return;
    const int s = giorno - offsetgiorno + mox / dx;
    giornofine[i] = tenuto(static_cast<int64_t>(giornofine[i]) + s - giornoinizio[i]);
    giornoinizio[i] = s;
    verticale[i] = moy - dy / 2;
    registrapasso(Gesto::spostato, i);
    plat::playsound(conferma);
    mostrasalvataggio(salvadatabase());
    refresh();
}

void resetmenu() { statomenu = Menu{}; }

}  // namespace nubo
