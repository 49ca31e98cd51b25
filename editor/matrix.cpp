/*
 * Holds the description editor's grid of character codes and its cursor in the single matrice
 * object, and turns typed codes, editor keys and clicks into changes of it. leggiinmatrice fills
 * the cells and the five row strings from an item. digita, tastieditor and posizionacursore then
 * edit cells and move the cursor. genera5righedamatrice rebuilds the row strings, which rigafinale
 * returns unless the row still shows an unedited cut line.
 */
#include "editor/matrix.h"

#include "board/board.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/platform.h"
#include "schedule/items.h"

namespace nubo {

Matrice matrice;

namespace {

std::string* const righer[righe] = {&riga1r, &riga2r, &riga3r, &riga4r, &riga5r};

std::string (&lunga)[righe] = matrice.lunga;
int (&caricata)[colonne][righe] = matrice.caricata;

bool stampabile(int c) { return c >= 32 && c <= 254; }

bool rigavuota(int r) {
    for (int i = 0; i <= ultimacolonna; i++)
        if (carattere[i][r] != 0) return false;
    return true;
}

void svuotariga(int r) {
    for (int i = 0; i <= ultimacolonna; i++) carattere[i][r] = 0;
}

// The cursor takes the first empty cell at or left of its column, if there is one.
void regolacolonna() {
    for (int i = 0; i <= curx; i++)
        if (carattere[i][cury] == 0) {
            curx = i;
            return;
        }
}

void rigasuccessiva() {
    curx = 0;
    if (cury < righe - 1) cury++;
}

void stampa(int codice) {
    // Insert mode first pushes cells curx..53 one place right, dropping column 54's code: curx 3
    // moves 3..53 to 4..54. With the cursor at 54 or 55, or in overwrite mode, the cell is just
    // replaced.
    if (insert == 1 && curx <= ultimacolonna - 1)
        for (int i = ultimacolonna - 1; i >= curx; i--) carattere[i + 1][cury] = carattere[i][cury];
    if (curx >= colonne - 1) rigasuccessiva();
    carattere[curx][cury] = codice;
    curx++;
}

void invio() {
    // Enter splits a row only when the rows below can take one more: never from row 4, and never
    // while row 4 holds a printable code.
    if (cury > 3) return;
    for (int i = 0; i <= ultimacolonna; i++)
        if (stampabile(carattere[i][4])) return;
    // Rows cury+1..3 move down one from the bottom up, so each is copied before it is written
    // over; cury 1 moves row 3 to 4, then row 2 to 3, leaving row 2 empty for the tail from the
    // cursor.
    for (int r = 3; r >= cury + 1; r--) {
        for (int i = 0; i <= ultimacolonna; i++) carattere[i][r + 1] = carattere[i][r];
        svuotariga(r);
    }
    for (int i = curx; i <= ultimacolonna; i++) {
        carattere[i - curx][cury + 1] = carattere[i][cury];
        carattere[i][cury] = 0;
    }
    curx = 0;
    cury++;
}

void cancellaindietro() {
    if (curx > 0) {
        const int vecchia = curx;
        carattere[curx - 1][cury] = 0;
        curx--;
        if (vecchia <= ultimacolonna)
            for (int i = vecchia; i <= ultimacolonna; i++)
                if (carattere[i][cury] >= 32) {
                    carattere[i - 1][cury] = carattere[i][cury];
                    carattere[i][cury] = 0;
                }
        return;
    }
    if (cury == 0) return;
    const int sopra = cury - 1;
    int L = -1;
    for (int i = 0; i <= ultimacolonna; i++)
        if (stampabile(carattere[i][sopra])) L = i;
    if (L < 0) {
        for (int i = 0; i <= ultimacolonna; i++) carattere[i][sopra] = carattere[i][cury];
        svuotariga(cury);
        curx = 0;
        cury = sopra;
        return;
    }
    // Cells 0..53-L fill the row above from column L+1, and cells 54-L..54 stay behind at 0..L:
    // with L 9, cells 0..44 go to 10..54 above, 45..54 become 0..9, and the cursor goes to column
    // 10 of the row above.
    for (int j = 0; j <= ultimacolonna - 1 - L; j++)
        if (carattere[j][cury] >= 32) carattere[L + 1 + j][sopra] = carattere[j][cury];
    for (int j = 0; j <= L; j++) carattere[j][cury] = carattere[ultimacolonna - L + j][cury];
    for (int j = L + 1; j <= ultimacolonna; j++) carattere[j][cury] = 0;
    curx = L + 1;
    cury = sopra;
}

void diagnostica() {
    const int destra = curx + 1 < colonne ? carattere[curx + 1][cury] : 0;
    plat::consoleline("il carattere sotto alcursore  e zero! " + std::to_string(curx) + " " + std::to_string(cury));
    plat::consoleline("il carattere a destra e" + std::string(1, static_cast<char>(destra)));
}

}  // namespace

void svuotamatrice() {
    for (int r = 0; r < righe; r++) {
        svuotariga(r);
        lunga[r].clear();
    }
}

void leggiinmatrice(const Elemento& e) {
    const std::string* linee[righe] = {&e.righe[0], &e.righe[1], &e.righe[2], &e.righe[3], &e.righe[4]};
    for (int r = 0; r < righe; r++) *righer[r] = *linee[r];
    svuotamatrice();
    for (int r = 0; r < righe; r++) {
        const std::string& s = *linee[r];
        // A row holds 55 characters; a longer line from a hand-edited sheet is shown cut.
        const int n = static_cast<int>(s.size()) < ultimacolonna + 1 ? static_cast<int>(s.size()) : ultimacolonna + 1;
        for (int i = 0; i < n; i++) {
            const int codice = static_cast<unsigned char>(s[i]);
            carattere[i][r] = codice;
            // The cursor ends just past the last code of 32 or more in the lowest row that has
            // one; with none anywhere it stays where it was.
            if (codice >= 32) {
                curx = i + 1;
                cury = r;
            }
        }
        if (static_cast<int>(s.size()) > n) {
            lunga[r] = s;
            for (int i = 0; i < colonne; i++) caricata[i][r] = carattere[i][r];
        }
    }
}

void genera5righedamatrice() {
    for (int r = 0; r < righe; r++) {
        std::string& s = *righer[r];
        s.clear();
        // Empty cells are skipped, so gaps close: "ab", an empty cell, then "c" gives "abc".
        for (int i = 0; i <= ultimacolonna; i++)
            if (carattere[i][r] != 0) s.push_back(static_cast<char>(carattere[i][r]));
    }
}

bool rigatagliata(int r) {
    if (lunga[r].empty()) return false;
    for (int i = 0; i < colonne; i++)
        if (carattere[i][r] != caricata[i][r]) return false;
    return true;
}

std::string rigafinale(int r) { return rigatagliata(r) ? lunga[r] : *righer[r]; }

void digita(int codice) {
    if (stampabile(codice))
        stampa(codice);
    else if (codice == 13)
        invio();
    else if (codice == 8)
        cancellaindietro();
}

void tastieditor() {
    if (plat::keydown(plat::kright)) {
        plat::sleepms(60);
        lampeggio = -1;
        if (carattere[curx][cury] != 0)
            curx++;
        else
            diagnostica();
        if (curx >= colonne - 1) rigasuccessiva();
    }
    if (plat::keydown(plat::kleft)) {
        plat::sleepms(60);
        lampeggio = -1;
        if (curx > 0) curx--;
    }
    if (plat::keyhit(plat::kup)) {
        lampeggio = -1;
        if (cury > 0) cury--;
        regolacolonna();
    }
    if (plat::keyhit(plat::kdown)) {
        lampeggio = -1;
        if (cury < righe - 1) cury++;
        regolacolonna();
    }
    if (plat::keyhit(plat::kinsert)) insert = -insert;
    if (plat::keydown(plat::kdelete)) {
        if (curx <= ultimacolonna) {
            for (int i = curx; i < colonne - 1; i++) carattere[i][cury] = carattere[i + 1][cury];
            carattere[ultimacolonna][cury] = 0;
        }
        plat::sleepms(40);
        lampeggio = -1;
    }
}

void posizionacursore(int x, int y) {
    const modulo::Griglia& g = modulo::griglia;
    // Integer division rounds toward zero, so a point less than one cell left of or above the grid
    // still maps to 0; the checks below clamp points farther out.
    curx = (x - g.x) / g.colonna;
    cury = (y - g.y) / g.riga;
    lampeggio = -1;
    if (x - g.x <= -g.colonna) curx = 0;
    if (y - g.y <= -g.riga) cury = 0;
    if (y - g.y >= righe * g.riga) cury = righe - 1;
    if (curx >= colonne) curx = colonne - 1;
    // The column is fixed on the clicked row. If that row is empty, the column is already 0, and
    // the loop below climbs while the row above is empty too: with text only in row 0, a click on
    // row 4 lands on row 1.
    regolacolonna();
    while (cury >= 1 && rigavuota(cury) && rigavuota(cury - 1)) cury--;
}

void digitatelefono(int codice) {
    if (stampabile(codice)) {
        if (telemail.size() <= 53) telemail.push_back(static_cast<char>(codice));
    } else if (codice == 8) {
        if (!telemail.empty()) telemail.pop_back();
    } else if (codice == 13) {
        inputtesto = 0;
    }
}

// Assigning in place keeps every reference bound to matrice valid, so all of them see the start-up
// values.
void resetmatrix() { matrice = Matrice{}; }

}  // namespace nubo
