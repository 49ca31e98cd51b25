// Load and save of a sheet of 999 items, the most a sheet of earlier builds holds.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/state.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

// 999 items on days from 2900 on. Every fifth item begins a new chain, and the others link to the
// item before. Odd items have a fourth line and even items leave it empty.
void fillsheet() {
    nubo::resetmemoria();
    for (int i = 0; i < 999; i++) {
        nubo::giornoinizio[i] = 2900 + i;
        nubo::giornofine[i] = 2903 + i;
        nubo::verticale[i] = 100 + i % 600;
        nubo::stato[i] = 1 + i % 3;
        nubo::link[i] = i % 5 == 0 ? -1 : i - 1;
        nubo::tag[i] = i % 11;
        nubo::telefono[i] = "+39 055 123 " + std::to_string(i);
        nubo::riga1[i] = "Fix the boiler in room " + std::to_string(i);
        nubo::riga2[i] = "call the plumber first, then the electrician";
        nubo::riga3[i] = "bring the valves";
        nubo::riga4[i] = i % 2 ? "fourth line of the description" : "";
        nubo::riga5[i] = "";
    }
    nubo::indice = 999;
}

void setup() {
    fake::reset();
    // The path and folder must exist before the first save.
    nubo::path = fake::root() + "\\Nubo-data";
    std::filesystem::create_directories(fake::root() + "/Nubo-data");
    nubo::numerodatabase = 1;
    fillsheet();
    // This untimed save puts sheet 1 on disk for the load benchmark to read.
    nubo::salvadatabase();
}

void BM_Save999(benchmark::State& state) {
    setup();
    for (auto _ : state) nubo::salvadatabase();
    // Clears the fake backend after the runs.
    fake::reset();
}
BENCHMARK(BM_Save999)->Unit(benchmark::kMillisecond);

void BM_Load999(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        // Cleared before each load, so every timed load fills an empty table.
        nubo::resetmemoria();
        nubo::caricadatabase(1);
        benchmark::DoNotOptimize(nubo::indice);
    }
    fake::reset();
}
BENCHMARK(BM_Load999)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
