/*
 * Keeps the item menu. aprimenu chooses up to four button codes from the colour class of the entry
 * under the pointer, and records that entry's item, class and occurrence. A left click runs
 * colpiscimenu and then comandomenu: comandomenu finds the entry again and either runs the command
 * or replaces the menu with THIS ONE and ALL. Move mode ends in posaspostamento. The keyboard
 * chooses a row through rigamenu and acts on it through invio, which reuses the click path.
 */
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
#include "schedule/series.h"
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

// These are references into statomenu, so writing through them changes the shared state.
int& itemdelmenu = statomenu.itemdelmenu;
int& classedelmenu = statomenu.classedelmenu;
int& occorrenzadelmenu = statomenu.occorrenzadelmenu;

void impostamenu(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    // Rows the keyboard chose belong to the buttons that were there.
    statomenu.rigatastiera = a != 0 && statomenu.rigatastiera >= 0 ? 0 : -1;
    menu[0] = a;
    menu[1] = b;
    menu[2] = c;
    menu[3] = d;
}

void copiaitem() {
    const int e = selezione;
    plat::setclipboard(
        testodacopiare(rigadi(e, 0), rigadi(e, 1), rigadi(e, 2), rigadi(e, 3), rigadi(e, 4), telefonodi(e)));
}

// The series of the menu's entry ends before its occurrence, as one step, saved.
void fermaserie() {
    const int i = visui[selezione];
    // The step is recorded as a modification of item i, then the sheet is saved, the save's result
    // is shown, and the entries are rebuilt.
    fermada(i, occorrenzadelmenu);
    registrapasso(Gesto::modificato, i);
    plat::playsound(conferma);
    mostrasalvataggio(salvadatabase());
    refresh();
}

// The entries are rebuilt when the board moves, and the click on a button can also hit what lies
// under it (the home button near the bottom): the command then finds the right-clicked entry
// again, or runs on nothing.
bool ritrovaselezione() {
    const auto uguale = [](int e) {
        return visui[e] == itemdelmenu && colore[e] == classedelmenu && visuo[e] == occorrenzadelmenu;
    };
    // The entry the menu was opened on is tried first. Failing that, the first entry with the same
    // item, class and occurrence becomes selezione.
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
    // With no entry under the pointer, only ADD is offered.
    if (selezionato == -1) {
        impostamenu(1, 0, 0, 0);
    } else {
        selezione = selezionato;
        const int c = colore[selezione];
        const int n = visui[selezione];
        itemdelmenu = n;
        classedelmenu = c;
        occorrenzadelmenu = visuo[selezione];
        if (c == 1 || c == 3) {
            // Classes 1 and 3 get CLOSE only while the entry does not end before today. An entry
            // that ended yesterday gets MODIFY, LINK and MOVE.
            if (finedi(selezione) >= giornoattuale)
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
    // The anchor is the pointer position at the right click.
    inx = mox;
    iny = moy;
}

void disegnamenu() {
    plat::setcolour(255, 255, 255);
    int h = 0;
    if (menu[0] != 0) h = 24;
    if (menu[1] != 0) h = 58;
    if (menu[2] != 0 || menu[3] != 0) h = 92;
    // h is the height of the rows in use. Near the bottom the menu is lifted by h; otherwise its
    // top is 10 px above the pointer. With three rows, h = 92 and the rows start at iny-92, iny-58
    // and iny-24.
    alzamenu = iny > schermoy - h ? h : 10;
    const plat::Image* bottoni[10] = {nullptr, &inseri, &modif,  &conclu, &colle,
                                      &sposta, &copia,  &questa, &tutte,  &ferma};
    for (int r = 0; r < 4; r++) {
        const int k = menu[r];
        // COPY is drawn only in row 1, where aprimenu puts it, and codes outside 1..9 draw
        // nothing.
        if (k < 1 || k > 9 || (k == 6 && r != 1)) continue;
        const Rett b = bottonemenu(r);
        plat::drawimage(*bottoni[k], static_cast<float>(b.x), static_cast<float>(b.y));
        if (r != statomenu.rigatastiera) continue;
        cornicetastiera(b.x - 3, b.y - 3, b.w + 6, b.h + 6);
        plat::setcolour(255, 255, 255);
    }
}

void rigamenu(int verso) {
    if (menu[0] == 0) return;
    int r = statomenu.rigatastiera;
    for (int k = 0; k < 4; k++) {
        // With no row chosen, the first step lands on row 0. Otherwise the choice wraps and skips
        // empty rows, with at most four tries. Up (verso -1) from row 0 gives (0 - 1 + 4) % 4 = 3.
        r = r < 0 ? 0 : (r + verso + 4) % 4;
        if (menu[r] != 0) break;
    }
    statomenu.rigatastiera = r;
}

void invio() {
    if (menu[0] == 0 || statomenu.rigatastiera < 0) return;
    // Enter sets scelta to the framed row and goes through the same command path as a click.
    scelta = static_cast<unsigned char>(statomenu.rigatastiera);
    comandomenu();
}

void colpiscimenu() {
    // 99 marks a click beside every button, and comandomenu ignores any scelta above 3.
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
    // ADD needs no entry. Any other command closes the menu if its entry cannot be found again.
    if (k == 0 || (k != 1 && !ritrovaselezione())) {
        chiudimenu();
        return;
    }
    plat::playsound(tick);
    chiudimenu();
    // The command that is waiting is kept in inattesa until THIS ONE or ALL is clicked.
    if ((k == 2 || k == 5) && occorrenzadelmenu != nonripete) {
        // The same anchor, asking which.
        impostamenu(7, 8, k == 2 ? 9 : 0, 0);
        statomenu.inattesa = static_cast<unsigned char>(k);
        return;
    }
    // THIS ONE and ALL run the waiting command: THIS ONE on occorrenzadelmenu alone, ALL with
    // nonripete, meaning the whole series.
    const int comando = k == 7 || k == 8 ? statomenu.inattesa : k;
    const int sola = k == 7 ? occorrenzadelmenu : nonripete;
    if (comando == 1) {
        aprinuovo();
    } else if (comando == 2) {
        aprimodifica(sola);
    } else if (comando == 3) {
        apriconcludi();
    } else if (comando == 4) {
        aprilinkato();
    } else if (comando == 5) {
        spostamento = 1;
        indicespostamento = visui[selezione];
        statomenu.occorrenzaspostata = sola;
        // The first day of the box the move started from, so the drop can shift a series by the
        // difference.
        statomenu.iniziospostato = iniziodi(selezione);
    } else if (comando == 6) {
        copiaitem();
    } else if (comando == 9) {
        fermaserie();
    }
}

void posaspostamento() {
    spostamento = 0;
    const int i = indicespostamento;
    if (i < 0 || i >= indice) return;
    // The drop day is column mox / dx, counted from the first day shown, giorno - offsetgiorno.
    // The row puts the box top half a box height above the pointer.
    const int s = giorno - offsetgiorno + mox / dx;
    const int riga = moy - dy / 2;
    Occorrenza o;
    if (statomenu.occorrenzaspostata != nonripete) {
        // If the occurrence no longer exists, move mode is already off and nothing changes.
        if (!occorrenza(i, statomenu.occorrenzaspostata, o)) return;
        Variante v{o.giorno, false, o.e};
        // The occurrence becomes a variant that keeps its length: days 10..12 dropped on day 20
        // end on day 22.
        v.e.giornofine = tenuto(static_cast<int64_t>(o.e.giornofine) + s - o.e.giornoinizio);
        v.e.giornoinizio = s;
        v.e.verticale = riga;
        mettivariante(i, v);
    } else if (ripete(i)) {
        // The whole series shifts by the days between the drop and iniziospostato: started from a
        // box on day 8 and dropped on day 11, it moves 3 days.
        spostaserie(i, tenuto(static_cast<int64_t>(s) - statomenu.iniziospostato));
        verticale[i] = riga;
    } else {
        // A single item keeps its length, as an occurrence does.
        giornofine[i] = tenuto(static_cast<int64_t>(giornofine[i]) + s - giornoinizio[i]);
        giornoinizio[i] = s;
        verticale[i] = riga;
    }
    registrapasso(Gesto::spostato, i);
    plat::playsound(conferma);
    mostrasalvataggio(salvadatabase());
    refresh();
}

void resetmenu() { statomenu = Menu{}; }

}  // namespace nubo
