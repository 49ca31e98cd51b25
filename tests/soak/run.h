// A soak run: a seeded RandomUser drives Nubo pass by pass and the Checker looks after every pass.
// The first fault stops the run and says how to replay it; a crash says the same on its way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace soak {

struct Outcome {
    bool ok = true;
    long long passes = 0;                                        // passes made; on a fault, the pass that showed it
    std::string fault;                                           // what is wrong and what the user did last
    long long saves = 0, restarts = 0, machines = 0, items = 0;  // how far the run went
    long long series = 0, variants = 0;  // the most series and variants a sheet shown held at once
};

// `passes` passes from a new machine with seed `seed`. `progress`, when given, is told every
// 100000 passes.
Outcome run(uint64_t seed, long long passes, const std::function<void(const Outcome&)>& progress = {});

// The command that replays a run up to `passes`.
std::string replaycommand(uint64_t seed, long long passes);

}  // namespace soak
