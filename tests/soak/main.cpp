// nubo_soak: a long run of a simulated user on the fake backend.
//   nubo_soak [--passes N] [--seed S]     N passes (default 1000000) from seed S (default 1)
// Ends with status 1 and the replay command at the first fault.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak/run.h"

int main(int argc, char** argv) {
    long long passes = 1000000;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; i++) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--passes") == 0 && more) {
            passes = std::strtoll(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && more) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: nubo_soak [--passes N] [--seed S]\n");
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto report = [&](const soak::Outcome& o) {
        std::printf(
            "seed %llu: %lld passes, %lld saves, %lld restarts, %lld new machines, at most %lld items, %lld series "
            "and %lld variants, %.1f s\n",
            seed, o.passes, o.saves, o.restarts, o.machines, o.items, o.series, o.variants, seconds());
        std::fflush(stdout);
    };
    const soak::Outcome o = soak::run(seed, passes, report);
    report(o);
    if (!o.ok) {
        std::printf("FAULT at pass %lld: %s\n", o.passes, o.fault.c_str());
        return 1;
    }
    std::printf("no fault\n");
    return 0;
}
