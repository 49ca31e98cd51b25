// The item table: the items of the current sheet in twelve parallel arrays, item i being the i-th
// element of each, for 0 <= i < indice. Items are never deleted or reordered, so an index is an
// item's identity (and what `link` holds) until the sheet is switched.
#pragma once

#include <string>

#include "common/errors.h"

namespace nubo {

constexpr int capacita = 1000;  // slots of every item array, and the most items a sheet holds

// The item arrays, every slot empty at start-up; resetmemoria() empties them whole.
struct Tabella {
    int giornoinizio[capacita] = {};     // first day (day number)
    int giornofine[capacita] = {};       // last day, inclusive
    int verticale[capacita] = {};        // y of the top of the item's row, window pixels
    unsigned char stato[capacita] = {};  // 1 plain, 2 note, 3 stuff, 6/9 concluded, 7/8 delay record
    int link[capacita] = {};             // index of the linked item, -1 for none; loaded values untested
    unsigned char tag[capacita] = {};    // icon 0..10, 0 none
    std::string telefono[capacita];      // phone/e-mail line
    std::string riga1[capacita], riga2[capacita], riga3[capacita], riga4[capacita], riga5[capacita];
};
extern Tabella tabella;
inline int (&giornoinizio)[capacita] = tabella.giornoinizio;
inline int (&giornofine)[capacita] = tabella.giornofine;
inline int (&verticale)[capacita] = tabella.verticale;
inline unsigned char (&stato)[capacita] = tabella.stato;
inline int (&link)[capacita] = tabella.link;
inline unsigned char (&tag)[capacita] = tabella.tag;
inline std::string (&telefono)[capacita] = tabella.telefono;
inline std::string (&riga1)[capacita] = tabella.riga1;
inline std::string (&riga2)[capacita] = tabella.riga2;
inline std::string (&riga3)[capacita] = tabella.riga3;
inline std::string (&riga4)[capacita] = tabella.riga4;
inline std::string (&riga5)[capacita] = tabella.riga5;

// The counts, 0 at start-up.
struct Conteggio {
    int indice = 0;   // number of items
    int indicet = 0;  // number of text-file lines read by the last load
};
extern Conteggio conteggio;
inline int& indice = conteggio.indice;
inline int& indicet = conteggio.indicet;

// One item's fields, as the table's slot holds them.
struct Elemento {
    int giornoinizio = 0, giornofine = 0, verticale = 0;
    unsigned char stato = 1;
    int link = -1;
    unsigned char tag = 0;
    std::string telefono;
    std::string righe[5];
    bool operator==(const Elemento&) const = default;
};
Elemento elementodi(int i);
void mettielemento(int i, const Elemento& e);
bool comeelemento(int i, const Elemento& e);  // slot i holds e

// Empties every slot (0 and empty texts); indice is left for the load that follows to set.
void resetmemoria();
// The table and its counts as at start-up.
void resetitems();

// True when one more item fits. When it does not, the caller stores nothing and shows
// tabellapiena().
bool spazioperitem();
Avviso tabellapiena();

// What a copied item puts on the clipboard: its five lines and its phone line, joined by CR LF.
std::string testodacopiare(const std::string& r1, const std::string& r2, const std::string& r3, const std::string& r4,
                           const std::string& r5, const std::string& tel);

// The item a `link` names, or -1 when the value is not an index of a loaded item.
int itemcollegato(int i);

}  // namespace nubo
