// What the window's pass costs when the sheets changed and the next alarm must be worked out again
// (after every save): three full sheets (3 x 1000 items) read from their files, every item from
// another calendar program with an alarm; and the day's reminder over the same sheets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/loop.h"
#include "common/state.h"
#include "interaction/reminders.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace {

constexpr int64_t mezzogiorno = 1796990400;  // 11 December 2026, 12:00 UTC: day 3267

std::string versione(int i) {
    const std::string giorno = "202612" + std::to_string(11 + i % 9);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:u" + std::to_string(i) +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:" + giorno + "T090000Z\r\nDTEND:" + giorno +
           "T100000Z\r\nSUMMARY:meeting " + std::to_string(i) +
           "\r\nLOCATION:Sala 3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\n"
           "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void prepara() {
    fake::reset();
    nubo::resetall();
    fake::runclock(mezzogiorno);
    std::filesystem::create_directories(fake::root() + "/Nubo-data");
    nubo::path = fake::root() + "\\Nubo-data";
    for (int n = 1; n <= 3; n++) {
        nubo::resetmemoria();
        nubo::resetorigins();
        for (int i = 0; i < nubo::capacita; i++) {
            nubo::giornoinizio[i] = nubo::giornofine[i] = 3267 + i % 9;
            nubo::verticale[i] = 20 + 50 * (i % 13);
            nubo::stato[i] = 1;
            nubo::link[i] = -1;
            nubo::riga1[i] = "meeting " + std::to_string(i);
            nubo::mettiorigine(i, nubo::Origine{"u" + std::to_string(i), "", versione(i)});
        }
        nubo::indice = nubo::capacita;
        nubo::numerodatabase = n;
        nubo::salvadatabase();
    }
    nubo::numerodatabase = 1;
}

void BM_NextAlarmAfterASave(benchmark::State& state) {
    prepara();
    nubo::passoricordi();
    for (auto _ : state) {
        nubo::ricordi.eventi = 1 << 30;  // as after a save of the shown sheet
        nubo::passoricordi();
        benchmark::DoNotOptimize(nubo::ricordi.allarme);
    }
}
BENCHMARK(BM_NextAlarmAfterASave)->Unit(benchmark::kMillisecond);

void BM_TheDaysReminder(benchmark::State& state) {
    prepara();
    for (auto _ : state) {
        std::filesystem::remove(fake::root() + "/Nubo-data/reminded");
        benchmark::DoNotOptimize(nubo::ricorda(mezzogiorno, false, 0));
        nubo::prendiesiti(plat::millisecs());
    }
}
BENCHMARK(BM_TheDaysReminder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
