// One keystroke in the find field on the fake backend: the shown sheet's 1000 items folded again
// from the table and searched with the 2000 items of the two other sheets, read when the field
// opened. Every item has five description lines and a phone line.
#include <benchmark/benchmark.h>

#include <string>

#include "app/loop.h"
#include "common/state.h"
#include "interaction/find.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

// Sheet n's items in the table: lines of 16 to 55 characters, each item's first one its own.
void fillsheet(int n) {
    nubo::resetmemoria();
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
}

// Nubo started on three full sheets, sheet 1 shown, the field open with `testo` typed.
void setup(const std::string& testo) {
    fake::reset();
    fake::setdate("11 Dec 2026");
    nubo::startup();
    for (int n : {2, 3, 1}) {
        nubo::numerodatabase = n;
        fillsheet(n);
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
void keystrokes(benchmark::State& state, const std::string& testo) {
    setup(testo);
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

}  // namespace

BENCHMARK_MAIN();
