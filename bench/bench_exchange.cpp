// iCalendar export and import of three full sheets (3 x 1000 items): the commands as the command
// line runs them, files and all, and the mapping alone; and the import of a series with thousands of
// changed occurrences.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/commands.h"
#include "app/loop.h"
#include "common/state.h"
#include "exchange/calendar.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"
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

// Files other programs may send, hostile or careless: each one event, read into an empty sheet.
std::string calendariodi(const std::string& componenti) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n" + componenti + "END:VCALENDAR\r\n";
}

// A description of 8 MB, one paragraph, folded as calendar programs write it: only five rows are kept.
std::string descrizionelunga() {
    std::string d;
    while (d.size() < (8u << 20)) d += "the valves and the boiler, then the plumber ";
    std::string riga = "DESCRIPTION:" + d, piegata = riga.substr(0, 75);
    for (std::size_t k = 75; k < riga.size(); k += 74) piegata += "\r\n " + riga.substr(k, 74);
    return calendariodi("BEGIN:VEVENT\r\nUID:long\r\nDTSTART;VALUE=DATE:20261215\r\nSUMMARY:Long\r\n" + piegata +
                        "\r\nEND:VEVENT\r\n");
}

// A time zone of 10,000 yearly rules, from the year 1100 on, and an event timed in it.
std::string zonadiregole() {
    std::string z = "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\n";
    for (int k = 0; k < 10000; k++)
        z += "BEGIN:STANDARD\r\nDTSTART:" + std::to_string(1100 + k % 900) +
             "1025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
             "END:STANDARD\r\n";
    return calendariodi(z +
                        "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:zone\r\nDTSTART;TZID=Europe/Rome:20261215T100000\r\n"
                        "SUMMARY:Call\r\nEND:VEVENT\r\n");
}

// A rule listing every month, day, hour, minute and second: 87,840 times a day.
std::string regoladiognisecondo() {
    const auto lista = [](int da, int a) {
        std::string l;
        for (int k = da; k <= a; k++) l += (k > da ? "," : "") + std::to_string(k);
        return l;
    };
    return calendariodi(
        "BEGIN:VEVENT\r\nUID:always\r\nDTSTART:20260110T100000Z\r\nRRULE:FREQ=YEARLY;BYMONTH=" + lista(1, 12) +
        ";BYMONTHDAY=" + lista(1, 31) + ";BYHOUR=" + lista(0, 23) + ";BYMINUTE=" + lista(0, 59) +
        ";BYSECOND=" + lista(0, 60) + "\r\nSUMMARY:Always\r\nEND:VEVENT\r\n");
}

void BM_ImportMapping(benchmark::State& state, std::string (*file)()) {
    prepara();
    const std::string testo = file();
    for (auto _ : state) {
        nubo::resetmemoria();
        nubo::indice = 0;
        if (nubo::importa(testo, identita, 1, oggi).aggiunti == 0) state.SkipWithError("the import failed");
    }
    fake::reset();
}
BENCHMARK_CAPTURE(BM_ImportMapping, LongDescription8MB, descrizionelunga)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportMapping, ZoneOf10000Rules, zonadiregole)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportMapping, RuleOfEverySecond, regoladiognisecondo)->Unit(benchmark::kMillisecond);

// A daily series with `n` of its occurrences changed, each a component of its own with the series'
// UID, as calendar programs write a series edited one day at a time.
std::string seriecambiata(int n) {
    std::string t =
        "BEGIN:VEVENT\r\nUID:standup@bench\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20250101\r\n"
        "RRULE:FREQ=DAILY;COUNT=20000\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n";
    for (int k = 0; k < n; k++) {
        int a = 0, m = 0, g = 0;
        nubo::datadanumero(nubo::numerodadata(2025, 1, 1) + k, a, m, g);
        const std::string d = std::to_string(a * 10000 + m * 100 + g);
        t += "BEGIN:VEVENT\r\nUID:standup@bench\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID;VALUE=DATE:" + d +
             "\r\nDTSTART;VALUE=DATE:" + d + "\r\nSUMMARY:Standup, moved " + std::to_string(k) + "\r\nEND:VEVENT\r\n";
    }
    return calendariodi(t);
}

// The import of one series with 1,000 and with 10,000 changed occurrences: ten times the changes
// must cost about ten times as much.
void BM_ImportSeriesChanged(benchmark::State& state) {
    fake::reset();
    nubo::resetall();
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string testo = seriecambiata(static_cast<int>(n));
    for (auto _ : state) {
        nubo::resetmemoria();
        nubo::resetseries();
        nubo::resetorigins();
        nubo::indice = 0;
        if (nubo::importa(testo, identita, 1, oggi).aggiunti != 1 || nubo::seriedi(0).varianti.size() != n)
            state.SkipWithError("the series did not come in whole");
    }
    state.SetComplexityN(state.range(0));
    fake::reset();
}
BENCHMARK(BM_ImportSeriesChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
