// One keystroke in the find field on the fake backend: the shown sheet's 1000 items folded again
// from the table and searched with the 2000 items of the two other sheets, read when the field
// opened. Every item has five description lines and a phone line. Then the same with a third of
// every sheet's items repeating: the shown sheet's series are found at their next occurrence from
// the day shown, worked out at each keystroke.
#include <benchmark/benchmark.h>

#include <string>

#include "app/loop.h"
#include "common/state.h"
#include "interaction/find.h"
#include "platform/platform.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

// The rule of the `k`-th series of a sheet, from day `primo`: daily (every 1 to 3 days), weekly on
// two weekdays, monthly or yearly; every fifth one ends after 10 occurrences, some of them long
// before today.
std::string regola(int k, int primo) {
    nubo::Cadenza c;
    c.passo = 1 + k % 4;
    if (c.passo == nubo::Cadenza::giorni) c.ogni = 1 + k % 3;
    if (c.passo == nubo::Cadenza::settimane) c.settimana = 1 << (k % 7) | 1 << ((k + 3) % 7);
    if (k % 5 == 4) {
        c.fine = nubo::Cadenza::volte;
        c.quante = 10;
    }
    return nubo::regoladi(c, primo);
}

// Sheet n's items in the table: lines of 16 to 55 characters, each item's first one its own; with
// `serie`, every third item repeats.
void fillsheet(int n, bool serie) {
    nubo::resetmemoria();
    nubo::resetseries();
    const int T = nubo::giornoattuale;
    for (int i = 0; i < nubo::capacita; i++) {
        nubo::giornoinizio[i] = T - 500 + (i * 37) % 1500;
        nubo::giornofine[i] = nubo::giornoinizio[i] + i % 4;
        nubo::verticale[i] = 20 + (i * 37) % 680;
        nubo::stato[i] = static_cast<unsigned char>(1 + i % 3);
        nubo::link[i] = -1;
        nubo::telefono[i] = "+39 055 123 " + std::to_string(i);
        nubo::riga1[i] = "Fix the boiler in room " + std::to_string(n * 10000 + i);
        nubo::riga2[i] = "call the plumber first, then the electrician and the painter";
        nubo::riga3[i] = "bring the valves and the Gaskets";
        nubo::riga4[i] = "the key is at the porter's lodge";
        nubo::riga5[i] = "pay on delivery";
    }
    nubo::indice = nubo::capacita;
    if (serie)
        for (int i = 0; i < nubo::capacita; i += 3) nubo::mettiregola(i, regola(i / 3, nubo::giornoinizio[i]));
}

// Nubo started on three full sheets, sheet 1 shown, the field open with `testo` typed.
void setup(const std::string& testo, bool serie) {
    fake::reset();
    fake::setdate("11 Dec 2026");
    nubo::startup();
    for (int n : {2, 3, 1}) {
        nubo::numerodatabase = n;
        fillsheet(n, serie);
        nubo::salvadatabase();
    }
    fake::setrecording(false);
    fake::presskey(plat::kctrl);
    fake::hitkey('F');
    nubo::inputtrova();
    fake::releasekey(plat::kctrl);
    for (char c : testo) nubo::digitatrova(static_cast<unsigned char>(c));
}

// Each iteration is one keystroke: the last character typed, then taken away again.
void keystrokes(benchmark::State& state, const std::string& testo, bool serie = false) {
    setup(testo, serie);
    state.counters["matches"] = static_cast<double>(nubo::trova.trovati.size());
    const unsigned char ultimo = static_cast<unsigned char>(testo.back());
    bool pieno = true;
    for (auto _ : state) {
        nubo::digitatrova(pieno ? 8 : ultimo);
        pieno = !pieno;
    }
}

// Found in every item of the three sheets, with and without its last letter: the most matches to
// order.
void BM_FindEveryItem(benchmark::State& state) { keystrokes(state, "PLUMBER"); }
BENCHMARK(BM_FindEveryItem)->Unit(benchmark::kMicrosecond);

// Found in a few items a sheet: the phone lines ending in 999 (and in 99 and 990..998 without the
// last 9).
void BM_FindAFewItems(benchmark::State& state) { keystrokes(state, "123 999"); }
BENCHMARK(BM_FindAFewItems)->Unit(benchmark::kMicrosecond);

// Found nowhere, with or without the last letter: every line looked at to its end.
void BM_FindNothing(benchmark::State& state) { keystrokes(state, "zq"); }
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMicrosecond);

// The same three with a third of the items repeating.
void BM_FindEveryItemAThirdSeries(benchmark::State& state) { keystrokes(state, "PLUMBER", true); }
BENCHMARK(BM_FindEveryItemAThirdSeries)->Unit(benchmark::kMicrosecond);

void BM_FindAFewItemsAThirdSeries(benchmark::State& state) { keystrokes(state, "123 999", true); }
BENCHMARK(BM_FindAFewItemsAThirdSeries)->Unit(benchmark::kMicrosecond);

void BM_FindNothingAThirdSeries(benchmark::State& state) { keystrokes(state, "zq", true); }
BENCHMARK(BM_FindNothingAThirdSeries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
