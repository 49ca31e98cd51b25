// iCalendar export and import of three full sheets (3 x 1000 items): the commands as the command
// line runs them, files and all, and the mapping alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/commands.h"
#include "app/loop.h"
#include "common/state.h"
#include "exchange/calendar.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

const std::string identita(32, 'c');
constexpr int oggi = 3267;

// Sheet n full: jobs, notes and stuff over two years, linked in chains, with phones and texts.
void riempi(int n) {
    nubo::resetmemoria();
    for (int i = 0; i < nubo::capacita; i++) {
        nubo::giornoinizio[i] = 3000 + (i * 7 + n) % 700;
        nubo::giornofine[i] = nubo::giornoinizio[i] + i % 5;
        nubo::verticale[i] = 20 + 50 * (i % 13);
        nubo::stato[i] = static_cast<unsigned char>(i % 4 == 3 ? 6 : 1 + i % 3);
        nubo::link[i] = i % 5 == 0 ? -1 : i - 1;
        nubo::tag[i] = static_cast<unsigned char>(i % 11);
        nubo::telefono[i] = "+39 055 123 " + std::to_string(i);
        nubo::riga1[i] = "Fix the boiler in room " + std::to_string(i) + " of sheet " + std::to_string(n);
        nubo::riga2[i] = "call the plumber first, then the electrician";
        nubo::riga3[i] = "bring the valves, the caf\xe9 and the | bar";
        nubo::riga4[i] = i % 2 ? "fourth line of the description" : "";
        nubo::riga5[i] = "";
    }
    nubo::indice = nubo::capacita;
}

std::string cartella() { return fake::root() + "/Nubo-data"; }
std::string fuori(const std::string& nome) { return fake::root() + "/" + nome; }

int comando(const std::vector<std::string>& argomenti) {
    fake::consolelines().clear();
    return nubo::eseguicomando(nubo::leggicomando(argomenti));
}

// Three full sheets saved in the data folder, and each exported to a file of its own.
void prepara() {
    fake::reset();
    nubo::resetall();
    std::filesystem::create_directories(cartella());
    nubo::path = fake::root() + "\\Nubo-data";
    for (int n = 1; n <= 3; n++) {
        riempi(n);
        nubo::numerodatabase = n;
        nubo::salvadatabase();
    }
    for (int n = 1; n <= 3; n++)
        comando({"--export-ics", fuori("sheet" + std::to_string(n) + ".ics"), "--sheet", std::to_string(n)});
}

void BM_ExportCommand3x1000(benchmark::State& state) {
    prepara();
    for (auto _ : state)
        if (comando({"--export-ics", fuori("all.ics")}) != 0) state.SkipWithError("the export failed");
    fake::reset();
}
BENCHMARK(BM_ExportCommand3x1000)->Unit(benchmark::kMillisecond);

void BM_ImportCommand3x1000(benchmark::State& state) {
    prepara();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& f : std::filesystem::directory_iterator(cartella()))
            if (f.path().filename().string().rfind("dat", 0) == 0) std::filesystem::remove(f.path());
        state.ResumeTiming();
        for (int n = 1; n <= 3; n++)
            if (comando({"--import-ics", fuori("sheet" + std::to_string(n) + ".ics"), "--sheet", std::to_string(n)}) !=
                0)
                state.SkipWithError("the import failed");
    }
    fake::reset();
}
BENCHMARK(BM_ImportCommand3x1000)->Unit(benchmark::kMillisecond);

void BM_ExportMapping3x1000(benchmark::State& state) {
    prepara();
    for (auto _ : state) {
        std::string testo = nubo::iniziocalendario();
        for (int n = 1; n <= 3; n++) {
            riempi(n);
            nubo::aggiungifoglio(testo, identita, n, oggi);
        }
        testo += nubo::finecalendario();
        benchmark::DoNotOptimize(testo);
    }
    fake::reset();
}
BENCHMARK(BM_ExportMapping3x1000)->Unit(benchmark::kMillisecond);

void BM_ImportMapping3x1000(benchmark::State& state) {
    prepara();
    std::vector<std::string> testi;
    for (int n = 1; n <= 3; n++) {
        riempi(n);
        std::string testo = nubo::iniziocalendario();
        nubo::aggiungifoglio(testo, identita, n, oggi);
        testi.push_back(testo + nubo::finecalendario());
    }
    for (auto _ : state)
        for (int n = 1; n <= 3; n++) {
            nubo::resetmemoria();
            nubo::indice = 0;
            if (nubo::importa(testi[n - 1], identita, n, oggi).aggiunti != nubo::capacita)
                state.SkipWithError("the import failed");
        }
    fake::reset();
}
BENCHMARK(BM_ImportMapping3x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
