// The board's per-frame cost on the fake backend with recording off: refresh over a full table,
// and one whole board frame with the table of visible entries full. Allocations are counted: a
// frame must make none. Then the board drawn anew after a change (refresh and a frame) with 200
// single items in view, and with 200 series in view, side by side.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/loop.h"
#include "board/board.h"
#include "board/visible.h"
#include "common/state.h"
#include "interaction/menu.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "schedule/items.h"
#include "schedule/series.h"
#include "tests/fake_platform/fake.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions; GCC cannot see that these match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Nubo started on an empty sheet, then `count` items laid from `from` days after today over
// `spread` days.
void board(int count, int from, int spread) {
    fake::reset();
    fake::setdate("11 Dec 2026");
    nubo::startup();
    const int T = nubo::giornoattuale;
    for (int i = 0; i < count; i++) {
        const int first = T + from + (i * 7) % spread;
        nubo::giornoinizio[i] = first;
        nubo::giornofine[i] = first + i % 4;
        nubo::verticale[i] = 20 + (i * 37) % 680;
        nubo::stato[i] = static_cast<unsigned char>(i % 5 == 0 ? 6 : 1 + i % 3);
        nubo::link[i] = i % 6 == 5 ? i - 1 : -1;
        nubo::tag[i] = static_cast<unsigned char>(i % 11);
        nubo::telefono[i] = "+39 055 123 4567";
        nubo::riga1[i] = "Fix the boiler in room " + std::to_string(i);
        nubo::riga2[i] = "call the plumber first, then the electrician and the painter";
        nubo::riga3[i] = "bring the valves";
        nubo::riga4[i] = "a fourth line";
    }
    nubo::indice = count;
    fake::setrecording(false);
}

// Every item looked at, few recorded: items spread over the next three years.
void BM_Refresh999(benchmark::State& state) {
    board(999, -7, 1000);
    const long before = allocations.load();
    for (auto _ : state) {
        nubo::refresh();
        benchmark::DoNotOptimize(nubo::visu);
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["entries"] = nubo::visu;
}
BENCHMARK(BM_Refresh999)->Unit(benchmark::kMicrosecond);

void BM_BoardFrame70(benchmark::State& state) {
    board(80, -7, 14);
    nubo::refresh();
    nubo::mox = 650;
    nubo::moy = 300;
    nubo::inx = 650;
    nubo::visualizzaingrandito = 1;
    nubo::disegnatabellone();  // the first frame sizes the reused buffers
    const long before = allocations.load();
    for (auto _ : state) nubo::disegnatabellone();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["entries"] = nubo::visu;
}
BENCHMARK(BM_BoardFrame70)->Unit(benchmark::kMicrosecond);

// The 200 items of board(200, -7, 14) made series that began up to three years ago: every other one
// daily (every day or every 2 or 3), the rest weekly on two or three weekdays, every tenth one
// ending a month from today; each has occurrences in view. Some have their first occurrence
// concluded or removed, as a user leaves them.
void serie200() {
    board(200, -7, 14);
    for (int i = 0; i < nubo::indice; i++) {
        const int d = nubo::giornoinizio[i] - (i * 53) % 1100;
        nubo::giornofine[i] = d + (nubo::giornofine[i] - nubo::giornoinizio[i]);
        nubo::giornoinizio[i] = d;
        nubo::Cadenza c;
        if (i % 2 == 0) {
            c.passo = nubo::Cadenza::giorni;
            c.ogni = 1 + i % 3;
        } else {
            c.passo = nubo::Cadenza::settimane;
            c.settimana = i % 4 == 1 ? 0b0100010 : 0b0010101;
        }
        if (i % 10 == 9) {
            c.fine = nubo::Cadenza::finoal;
            c.ultimo = nubo::giornoattuale + 30;
        }
        nubo::mettiregola(i, nubo::regoladi(c, d));
        nubo::Occorrenza o;
        if (i % 4 == 0 && nubo::occorrenza(i, d, o) && (o.e.stato == 1 || o.e.stato == 3)) {
            o.e.stato = o.e.stato == 1 ? 6 : 9;
            nubo::mettivariante(i, {d, false, o.e});
        }
        if (i % 6 == 3) nubo::mettivariante(i, {d, true, {}});
    }
}

// One redraw after a change: the visible entries rebuilt, then the board's frame, which must make
// no allocation here either.
void ridisegni(benchmark::State& state) {
    nubo::mox = 650;
    nubo::moy = 300;
    nubo::refresh();
    nubo::disegnatabellone();
    const long before = allocations.load();
    long inframe = 0;
    for (auto _ : state) {
        nubo::refresh();
        const long prima = allocations.load();
        nubo::disegnatabellone();
        inframe += allocations.load() - prima;
    }
    state.counters["allocs_per_redraw"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(inframe), benchmark::Counter::kAvgIterations);
    state.counters["entries"] = nubo::visu;
}

void BM_Redraw200Items(benchmark::State& state) {
    board(200, -7, 14);
    ridisegni(state);
}
BENCHMARK(BM_Redraw200Items)->Unit(benchmark::kMicrosecond);

// Target: at most twice the time of BM_Redraw200Items.
void BM_Redraw200Series(benchmark::State& state) {
    serie200();
    ridisegni(state);
}
BENCHMARK(BM_Redraw200Series)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
