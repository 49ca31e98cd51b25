// The description text of the editor: a grid of 56 columns by 5 rows of character cells with a
// cell cursor, insert and overwrite modes, line splitting and joining; and the phone line, a plain
// string that characters are appended to. Columns 0..54 hold a row's text; column 55 is a spare,
// always empty cell after a full row.
#pragma once

#include <string>

#include "schedule/items.h"

namespace nubo {

constexpr int colonne = 56, righe = 5;
constexpr int ultimacolonna = 54;  // last column that holds text

// The module's state, at its start-up values; resetmatrix() puts it back whole.
struct Matrice {
    int carattere[colonne][righe] = {};                  // cell codes, 0 empty
    int curx = 0, cury = 0;                              // cursor: column 0..55, row 0..4
    int insert = 1;                                      // 1 insert mode, -1 overwrite mode
    std::string riga1r, riga2r, riga3r, riga4r, riga5r;  // the rows as lines, rebuilt each pass
    unsigned char bcarattere = 0;                        // the character typed in this pass, 0 for none
    // Loaded lines too long for their row, and the row as it was loaded (see rigafinale).
    std::string lunga[righe];
    int caricata[colonne][righe] = {};
};
extern Matrice matrice;
inline int (&carattere)[colonne][righe] = matrice.carattere;
inline int& curx = matrice.curx;
inline int& cury = matrice.cury;
inline int& insert = matrice.insert;
inline std::string& riga1r = matrice.riga1r;
inline std::string& riga2r = matrice.riga2r;
inline std::string& riga3r = matrice.riga3r;
inline std::string& riga4r = matrice.riga4r;
inline std::string& riga5r = matrice.riga5r;
inline unsigned char& bcarattere = matrice.bcarattere;

// Loads an item's five lines into the matrix, the cursor after its last character.
void leggiinmatrice(const Elemento& e);
// Rebuilds riga1r .. riga5r from the matrix.
void genera5righedamatrice();
// Empties columns 0..54 of every row.
void svuotamatrice();

// A typed character (8 Backspace, 13 Enter, 32..254 printable) applied to the matrix.
void digita(int codice);
// The cursor keys, Insert and Delete, while the description field is active.
void tastieditor();
// A click that places the cursor at window pixel (x, y).
void posizionacursore(int x, int y);
// A typed character applied to the phone line.
void digitatelefono(int codice);

// Lines longer than a row, from a hand-edited sheet, are shown cut; while their row is not
// edited confirm keeps them whole. The lines confirm stores, "|" still to be replaced.
std::string rigafinale(int r);
// True when row r shows a cut line that confirm will keep whole.
bool rigatagliata(int r);

void resetmatrix();

}  // namespace nubo
