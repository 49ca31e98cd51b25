#include "schedule/items.h"

#include "schedule/sheetfiles.h"

namespace nubo {

Tabella tabella;
Conteggio conteggio;

void resetmemoria() {
    static const Tabella vuota;  // assigned from, so no table is built on the stack
    tabella = vuota;
}

void resetitems() {
    resetmemoria();
    conteggio = Conteggio{};
}

bool spazioperitem() {
    // Lines kept past a full table must stay after the items, so nothing is appended before them.
    return indice < capacita && !righeinpiu();
}

Avviso tabellapiena() {
    return {"ERROR 044", "the sheet is full: it holds " + std::to_string(indice) + " items, no more can be added"};
}

int itemcollegato(int i) {
    if (i < 0 || i >= indice) return -1;
    int l = link[i];
    return l >= 0 && l < indice ? l : -1;
}

}  // namespace nubo
