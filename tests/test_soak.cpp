// A short soak: a simulated user clicks, types, pastes, drags, makes and changes series, switches
// sheets, closes and starts Nubo again for thousands of passes, and after every pass the table, its
// series, the visible entries, the editor and the sheet files are checked (tests/soak/checks.h).
// The long run is nubo_soak.
#include <gtest/gtest.h>

#include "tests/soak/run.h"

namespace {

TEST(Soak, ARandomUserBreaksNothing) {
    for (uint64_t seed : {1u, 2u}) {
        const soak::Outcome o = soak::run(seed, 10000);
        EXPECT_TRUE(o.ok) << "seed " << seed << ", pass " << o.passes << ": " << o.fault;
        // The run went where items change, not only over empty board.
        EXPECT_GT(o.saves, 20) << "seed " << seed;
        EXPECT_GT(o.restarts, 5) << "seed " << seed;
        EXPECT_GT(o.series, 0) << "seed " << seed;
        EXPECT_GT(o.variants, 0) << "seed " << seed;
    }
}

}  // namespace
