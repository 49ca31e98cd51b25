// The sync's own cost for a sheet of 1000 items, against a CalDAV collection held in memory (the
// fake network): the first sync, which puts every item, and a sync with nothing changed. A real
// server adds its own time per request on top.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "schedule/items.h"
#include "sync/apply.h"
#include "sync/engine.h"
#include "tests/caldav_fake.h"
#include "tests/fake_network/fake_network.h"

namespace {

// Fixed inputs for every sincronizza call, so both benchmarks sync the same sheet, identity, day
// and collection.
const std::string identita(32, 'c');
constexpr int oggi = 3267;
const nubo::Collezione collezione{"http://127.0.0.1:5232/u/c/", "u", "secret", ""};

// Builds nubo::capacita items whose values cycle with i. The first value repeats every 700 items
// from 3000, and the second adds i % 5 to it (item 702: 3002 and 3004). Every fifth item holds -1
// where the others hold i - 1.
std::vector<nubo::Elemento> foglio() {
    std::vector<nubo::Elemento> v;
    for (int i = 0; i < nubo::capacita; i++)
        v.push_back(
            nubo::Elemento{3000 + i % 700,
                           3000 + i % 700 + i % 5,
                           20 + 50 * (i % 13),
                           static_cast<unsigned char>(1 + i % 3),
                           i % 5 == 0 ? -1 : i - 1,
                           static_cast<unsigned char>(i % 11),
                           "+39 055 123 " + std::to_string(i),
                           {"Fix the boiler in room " + std::to_string(i), "call the plumber first", "", "", ""}});
    return v;
}

// Each iteration builds a new empty server and rewires the fake network to it with the clock
// paused. Only the sync that puts every item is timed.
void FirstSync1000(benchmark::State& state) {
    const std::vector<nubo::Elemento> prima = foglio();
    for (auto _ : state) {
        state.PauseTiming();
        nubo::Server server;
        fakenet::reset();
        fakenet::sethandler([&](const net::Request& r) { return server.answer(r); });
        nubo::Copia dopo{prima, {}, {}};
        nubo::Statosync stato;
        state.ResumeTiming();
        const nubo::Esitosync e = nubo::sincronizza(1, collezione, identita, oggi, dopo, nubo::capacita, stato);
        // Fails the run unless exactly nubo::capacita items were sent.
        if (e.mandati != nubo::capacita) state.SkipWithError("not every item went out");
    }
}
BENCHMARK(FirstSync1000)->Unit(benchmark::kMillisecond);

// The untimed sync below fills the server and stato once. Each timed sync after it must report
// nothing sent, nothing received and no error.
void IdleSync1000(benchmark::State& state) {
    nubo::Server server;
    fakenet::reset();
    fakenet::sethandler([&](const net::Request& r) { return server.answer(r); });
    nubo::Copia dopo{foglio(), {}, {}};
    nubo::Statosync stato;
    nubo::sincronizza(1, collezione, identita, oggi, dopo, nubo::capacita, stato);
    for (auto _ : state) {
        const nubo::Esitosync e = nubo::sincronizza(1, collezione, identita, oggi, dopo, nubo::capacita, stato);
        if (e.mandati || e.ricevuti || !e.errore.empty()) state.SkipWithError("an idle sync moved something");
    }
}
BENCHMARK(IdleSync1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
