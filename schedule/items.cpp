/*
 * Defines the one item table and counts that the header's references name, and converts between
 * one slot of the parallel arrays and a whole Elemento, so a slot can be copied out, written back
 * or compared as a unit. The three conversions must cover the same fields, with righe[0..4]
 * matching riga1 to riga5.
 */
#include "schedule/items.h"

#include "schedule/sheetfiles.h"

namespace nubo {

Tabella tabella;
Conteggio conteggio;

std::string testodacopiare(const std::string& r1, const std::string& r2, const std::string& r3, const std::string& r4,
                           const std::string& r5, const std::string& tel) {
    return r1 + "\r\n" + r2 + "\r\n" + r3 + "\r\n" + r4 + "\r\n" + r5 + "\r\n" + tel;
}

Elemento elementodi(int i) {
    return Elemento{giornoinizio[i], giornofine[i], verticale[i], stato[i],
                    link[i],         tag[i],        telefono[i],  {riga1[i], riga2[i], riga3[i], riga4[i], riga5[i]}};
}

void mettielemento(int i, const Elemento& e) {
    giornoinizio[i] = e.giornoinizio, giornofine[i] = e.giornofine, verticale[i] = e.verticale;
    stato[i] = e.stato, link[i] = e.link, tag[i] = e.tag, telefono[i] = e.telefono;
    riga1[i] = e.righe[0], riga2[i] = e.righe[1], riga3[i] = e.righe[2], riga4[i] = e.righe[3];
    riga5[i] = e.righe[4];
}

bool comeelemento(int i, const Elemento& e) {
    return giornoinizio[i] == e.giornoinizio && giornofine[i] == e.giornofine && verticale[i] == e.verticale &&
           stato[i] == e.stato && link[i] == e.link && tag[i] == e.tag && telefono[i] == e.telefono &&
           riga1[i] == e.righe[0] && riga2[i] == e.righe[1] && riga3[i] == e.righe[2] && riga4[i] == e.righe[3] &&
           riga5[i] == e.righe[4];
}

void resetmemoria() {
    static const Tabella vuota;  // assigned from, so no table is built on the stack
    tabella = vuota;
}

void resetitems() {
    // Empties the slots first, then zeroes both counts; resetmemoria alone leaves indice as it
    // was.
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

// Gives -1 both for an i outside the loaded items and for a stored link outside them, as loaded
// links are untested; e.g. with indice 5, link[2] = 7 gives -1.
int itemcollegato(int i) {
    if (i < 0 || i >= indice) return -1;
    int l = link[i];
    return l >= 0 && l < indice ? l : -1;
}

}  // namespace nubo
