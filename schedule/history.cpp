/*
 * Keeps an undo history for each of three sheets. Each Storia holds a copy of the item table and
 * its series as the last step left them. registrapasso compares that copy with the live table,
 * records the items that differ, before and after, as a Passo, and brings the copy up to date.
 * annullapasso and ripristinapasso first turn any unrecorded change into a step, then move fatti
 * and write one side of a step back into the table. ricominciastoria rebuilds the copy from the
 * table and drops the steps, and storiacaricata does this only when the copy no longer matches.
 */
#include "schedule/history.h"

#include <algorithm>

#include "common/lingua.h"
#include "common/state.h"
#include "schedule/items.h"

namespace nubo {

Storie storie;

namespace {

// A slot no item has used, as resetmemoria() leaves it.
const Elemento vuota{0, 0, 0, 0, 0, 0, "", {}};

// Sheet numbers outside 1..3 are clamped to the nearest sheet.
Storia& storiadel(int n) { return storie.fogli[std::clamp(n, 1, 3) - 1]; }

const Serie& seriecopiata(const Storia& s, int i) {
    static const Serie nessuna;
    // Items past the recorded series compare with an empty series.
    return i >= 0 && static_cast<std::size_t>(i) < s.copiaserie.size() ? s.copiaserie[static_cast<std::size_t>(i)]
                                                                       : nessuna;
}

// Item i as the copy has it: its fields and its series.
bool comeprima(const Storia& s, int i) {
    return comeelemento(i, s.copia[static_cast<std::size_t>(i)]) && seriedi(i) == seriecopiata(s, i);
}

void copiaserie(Storia& s, int i, const Serie& v) {
    if (s.copiaserie.size() <= static_cast<std::size_t>(i)) {
        // The series vector grows only for a non-empty series, so trailing items without one are
        // never stored.
        if (v.vuota()) return;
        s.copiaserie.resize(static_cast<std::size_t>(i) + 1);
    }
    s.copiaserie[static_cast<std::size_t>(i)] = v;
}

bool comecopia(const Storia& s) {
    // The copy and the table must have the same count, and every item must match.
    if (s.copia.size() != static_cast<std::size_t>(indice)) return false;
    for (int i = 0; i < indice; i++)
        if (!comeprima(s, i)) return false;
    return true;
}

// The undo line's name of an item: its first description line that holds anything.
std::string nomedi(const Elemento& v) {
    constexpr std::size_t lungo = 40;
    for (const std::string& r : v.righe)
        if (r.find_first_not_of(' ') != std::string::npos) return r.size() > lungo ? r.substr(0, lungo) + "..." : r;
    return "";
}

int testodi(Gesto g) {
    switch (g) {
        case Gesto::aggiunto: return testoaggiunto;
        case Gesto::modificato: return testomodificato;
        case Gesto::collegato: return testocollegato;
        case Gesto::concluso: return testoconcluso;
        case Gesto::spostato: return testospostato;
        case Gesto::importato: return testoimportazione;
        case Gesto::riga: break;
    }
    return testoriga;
}

// Puts the table as the step left it (avanti) or found it; the copy follows.
void applica(Storia& s, const Passo& p, bool avanti) {
    const std::vector<Elemento>& valori = avanti ? p.dopo : p.prima;
    const std::vector<Serie>& serie = avanti ? p.seriedopo : p.serieprima;
    for (std::size_t k = 0; k < p.items.size(); k++) {
        // Values are written only for the step's items. Every other item stays as it is.
        mettielemento(p.items[k], valori[k]);
        mettiserie(p.items[k], serie[k]);
    }
    indice = avanti ? p.indicedopo : p.indiceprima;
    // Items past the new count leave the copy, and the copy takes the written values of those
    // still within it.
    s.copia.resize(static_cast<std::size_t>(indice));
    for (std::size_t k = 0; k < p.items.size(); k++)
        if (p.items[k] < indice) {
            s.copia[static_cast<std::size_t>(p.items[k])] = valori[k];
            copiaserie(s, p.items[k], serie[k]);
        }
}

// A change made and not yet a step (a drag still held) becomes one before the history moves.
void registrapendente(Storia& s) {
    // Recorded with no named item, so the step is named after its first changed item.
    if (!comecopia(s)) registrapasso(Gesto::riga, -1);
}

}  // namespace

void ricominciastoria(int n) {
    Storia& s = storiadel(n);
    s.passi.clear();
    s.fatti = 0;
    s.copia.resize(static_cast<std::size_t>(indice));
    s.copiaserie.clear();
    for (int i = 0; i < indice; i++) {
        s.copia[static_cast<std::size_t>(i)] = elementodi(i);
        copiaserie(s, i, seriedi(i));
    }
}

void storiacaricata(int n) {
    // A sheet just loaded keeps its steps only while the copy still matches it.
    if (!comecopia(storiadel(n))) ricominciastoria(n);
}

void registrapasso(Gesto gesto, int item) {
    Storia& s = storiadel(numerodatabase);
    Passo p;
    p.gesto = gesto;
    p.indiceprima = static_cast<int>(s.copia.size());
    p.indicedopo = indice;
    // Covers both counts, so items added or removed are compared with the empty slot.
    const int fino = std::max(p.indiceprima, indice);
    for (int i = 0; i < fino; i++) {
        const Elemento& prima = i < p.indiceprima ? s.copia[static_cast<std::size_t>(i)] : vuota;
        const Serie& serieprima = i < p.indiceprima ? seriecopiata(s, i) : Serie{};
        // Unchanged items are skipped. Past the new count, an item counts as unchanged only when
        // its old slot was empty.
        if (i < indice ? comeelemento(i, prima) && seriedi(i) == serieprima : prima == vuota && serieprima.vuota())
            continue;
        p.items.push_back(i);
        p.prima.push_back(prima);
        p.dopo.push_back(i < indice ? elementodi(i) : vuota);
        p.serieprima.push_back(serieprima);
        p.seriedopo.push_back(i < indice ? seriedi(i) : Serie{});
    }
    // A gesture that changed nothing makes no step.
    if (p.items.empty()) return;
    if (gesto == Gesto::importato) {
        p.nome = quantielementi(static_cast<int>(p.items.size()));
    } else {
        const auto nominato = std::find(p.items.begin(), p.items.end(), item);
        // The named item, or the first changed one when the named item is not among them.
        const std::size_t k = nominato != p.items.end() ? static_cast<std::size_t>(nominato - p.items.begin()) : 0;
        // A removed item is named by what it held before.
        const Elemento& nominata = p.dopo[k] == vuota ? p.prima[k] : p.dopo[k];
        p.nome = nomedi(nominata);
        // A new linked item still without a text goes by the item it follows.
        if (p.nome.empty() && nominata.link >= 0 && nominata.link < indice) p.nome = nomedi(elementodi(nominata.link));
    }
    // A new step drops the undone steps after fatti. Once there are more than passimassimi steps,
    // the oldest one goes.
    s.passi.erase(s.passi.begin() + static_cast<std::ptrdiff_t>(s.fatti), s.passi.end());
    s.passi.push_back(std::move(p));
    if (s.passi.size() > passimassimi) s.passi.pop_front();
    s.fatti = s.passi.size();
    // The table already holds the step's after values, so this brings only the copy up to them.
    applica(s, s.passi.back(), true);
}

bool annullapasso(std::string& detto) {
    Storia& s = storiadel(numerodatabase);
    registrapendente(s);
    if (s.fatti == 0) return false;
    // fatti counts the steps done, so the step to undo is the one at fatti - 1.
    const Passo& p = s.passi[--s.fatti];
    applica(s, p, false);
    detto = lingua[testoannullato] + lingua[testodi(p.gesto)] + " " + p.nome;
    return true;
}

bool ripristinapasso(std::string& detto) {
    Storia& s = storiadel(numerodatabase);
    registrapendente(s);
    if (s.fatti == s.passi.size()) return false;
    // The step to redo is the first one not done, and fatti then counts it as done.
    const Passo& p = s.passi[s.fatti++];
    applica(s, p, true);
    detto = lingua[testoripristinato] + lingua[testodi(p.gesto)] + " " + p.nome;
    return true;
}

void resethistory() { storie = Storie{}; }

}  // namespace nubo
