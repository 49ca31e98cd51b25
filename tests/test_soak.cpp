// A short soak: a simulated user clicks, types, pastes, drags, uses the keyboard, makes and changes
// series, switches sheets, closes and starts Nubo again for thousands of passes, and after every
// pass the table, its series, the visible entries, the editor and the sheet files are checked
// (tests/soak/checks.h). One test per seed, so they run side by side. The long run is nubo_soak.
#include <gtest/gtest.h>

#include "tests/soak/run.h"

namespace {

class Soak : public testing::TestWithParam<uint64_t> {};

TEST_P(Soak, ARandomUserBreaksNothing) {
    const uint64_t seed = GetParam();
    const soak::Outcome o = soak::run(seed, 10000);
    EXPECT_TRUE(o.ok) << "seed " << seed << ", pass " << o.passes << ": " << o.fault;
    // The run went where items change, not only over empty board.
    EXPECT_GT(o.saves, 20);
    EXPECT_GT(o.restarts, 5);
    EXPECT_GT(o.series, 0);
    EXPECT_GT(o.variants, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1u, 2u));

}  // namespace
