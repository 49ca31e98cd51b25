#include "schedule/items.h"

#include "schedule/sheetfiles.h"

namespace nubo {

Tabella tabella;
Conteggio conteggio;

std::string testodacopiare(const std::string& r1, const std::string& r2, const std::string& r3, const std::string& r4,
                           const std::string& r5, const std::string& tel) {
    return r1 + "\r\n" + r2 + "\r\n" + r3 + "\r\n" + r4 + "\r\n" + r5 + "\r\n" + tel;
}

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
