// The render cache on its own: which rectangles a frame redraws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render_cache.h"
#include "tests/cache_helpers.h"

namespace {

using rendercache::Box;
using rendercache::Cache;
using rendercache::Ink;

struct Quad {
    float x0, y0, x1, y1;
    std::uint64_t hash;
    Ink ink = Ink::solid;
};

// A 320 x 200 window: 5 x 4 cells, the bottom row 8 px tall.
class RenderCache : public ::testing::Test {
protected:
    void SetUp() override { cache.resize(320, 200); }

    std::vector<Box> frame(const std::vector<Quad>& quads, bool cleared = true, std::uint32_t colour = 0x202020) {
        if (cleared) cache.clear(colour);
        for (const Quad& q : quads) cache.add(q.x0, q.y0, q.x1, q.y1, q.hash, q.ink);
        std::vector<Box> rects = cache.finish();
        cache.startframe();
        return rects;
    }

    Cache cache;
    const std::vector<Quad> board{{0, 0, 320, 200, 1, Ink::cover}, {10, 10, 50, 30, 2}, {200, 130, 260, 140, 3}};
};

TEST_F(RenderCache, AFrameRedrawsOnlyWhereItsDrawingChanged) {
    EXPECT_EQ(frame(board), (std::vector<Box>{{0, 0, 320, 200}})) << "the first frame redraws everything";
    EXPECT_TRUE(frame(board).empty()) << "the same frame again redraws nothing";

    struct Change {
        const char* what;
        std::vector<Quad> extra;
        std::vector<Box> redrawn;
    };
    const Change changes[] = {
        {"one quad in one cell", {{70, 70, 80, 80, 9}}, {{70, 70, 80, 80}}},
        {"a quad across two cells in a row", {{100, 10, 140, 20, 9}}, {{100, 10, 140, 20}}},
        {"a quad across two rows", {{300, 60, 310, 70, 9}}, {{300, 60, 310, 70}}},
        {"the short bottom row", {{10, 195, 20, 199, 9}}, {{10, 195, 20, 199}}},
        {"two apart", {{10, 70, 20, 80, 9}, {200, 70, 210, 80, 8}}, {{10, 70, 20, 80}, {200, 70, 210, 80}}},
        {"outside the window", {{400, 10, 500, 20, 9}}, {}},
        {"no area", {{30, 30, 30, 60, 9}}, {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::vector<Quad> changed = board;
        changed.insert(changed.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(frame(changed), c.redrawn);
        EXPECT_EQ(frame(board), c.redrawn) << "back, where the dropped quads were";
    }
}

// A pixel of a cleared frame is the clear colour under the quads that touch it, in order: where no
// quad was added or dropped it stays, unless the quads changed their order or the clear its colour.
TEST_F(RenderCache, AChangedCellIsRedrawnWholeWhenMoreThanItsNewQuadsMayHaveChangedIt) {
    const Quad a{70, 70, 90, 90, 9}, b{80, 80, 100, 100, 10}, c{90, 70, 100, 80, 11}, d{66, 66, 68, 68, 12};
    auto with = [&](std::initializer_list<Quad> extra) {
        std::vector<Quad> q = board;
        q.insert(q.end(), extra);
        return q;
    };
    frame(with({a, b}));
    EXPECT_EQ(frame(with({b, c})), (std::vector<Box>{{70, 70, 100, 90}})) << "a dropped, c added";
    EXPECT_EQ(frame(with({c, b, d})), (std::vector<Box>{{64, 64, 128, 128}})) << "b and c swapped, d added";
    EXPECT_EQ(frame(with({c, b}), true, 0x303030), (std::vector<Box>{{0, 0, 320, 200}})) << "another clear colour";
    frame(with({c, b}));
    frame({a}, false);  // drawn over the picture
    EXPECT_EQ(frame(with({c, b, a})), (std::vector<Box>{{64, 64, 128, 128}})) << "after a frame drawn over it";
    EXPECT_EQ(frame(with({c, b})), (std::vector<Box>{{70, 70, 90, 90}})) << "and a cleared one, a dropped again";
    cache.forget();
    frame(with({c, b}));
    EXPECT_TRUE(frame(with({c, b})).empty());
    EXPECT_EQ(frame(with({c, b, a, a})), (std::vector<Box>{{70, 70, 90, 90}})) << "the same quad twice";
    EXPECT_EQ(frame(with({c, b, a})), (std::vector<Box>{{70, 70, 90, 90}})) << "and once";
}

TEST_F(RenderCache, RunsOfCellsJoinIntoFewRectanglesAndManyIntoOne) {
    frame(board);
    // An L: two cells in row 0, the first of them again in row 1 and 2, each run as far as its
    // quads reach.
    std::vector<Quad> l = board;
    l.push_back({10, 10, 100, 20, 7});
    l.push_back({10, 70, 20, 150, 7});
    EXPECT_EQ(frame(l), (std::vector<Box>{{10, 10, 100, 20}, {10, 70, 20, 150}}));
    frame(board);
    // Ten cells like the black squares of a chessboard: one box around them all.
    std::vector<Quad> chess = board;
    for (int row = 0; row < 4; row++)
        for (int col = row % 2; col < 5; col += 2) {
            const float x = static_cast<float>(col * 64 + 2), y = static_cast<float>(row * 64 + 2);
            chess.push_back({x, y, x + 4, y + 4, 40});
        }
    EXPECT_EQ(frame(chess), (std::vector<Box>{{2, 2, 262, 198}}));
}

TEST_F(RenderCache, AClearDropsWhatWasDrawnBeforeIt) {
    frame(board);
    cache.add(70, 70, 80, 80, 9, Ink::solid);
    EXPECT_TRUE(frame(board).empty());
}

TEST_F(RenderCache, AFrameDrawnOverThePictureRedrawsOnlyWhatDrawingAgainWouldChange) {
    frame(board);
    // An editor-like frame: an opaque panel with text on it, a line, and a see-through quad on the
    // board beside the panel.
    const Quad panel{64, 64, 256, 192, 20, Ink::cover};
    const Quad text{80, 80, 140, 100, 21, Ink::blend};
    const Quad line{10, 10, 40, 11, 22, Ink::solid};
    const Quad loose{280, 10, 300, 30, 23, Ink::blend};
    EXPECT_EQ(frame({panel, text, line}, false), (std::vector<Box>{{0, 0, 64, 64}, {64, 64, 256, 192}}));
    EXPECT_TRUE(frame({panel, text, line}, false).empty()) << "drawn again, it changes nothing";
    EXPECT_EQ(frame({panel, Quad{80, 80, 140, 100, 24, Ink::blend}, line}, false),
              (std::vector<Box>{{64, 64, 192, 128}}))
        << "a changed text redraws its cells";
    EXPECT_EQ(frame({loose}, false), (std::vector<Box>{{256, 0, 320, 64}}));
    EXPECT_EQ(frame({loose}, false), (std::vector<Box>{{256, 0, 320, 64}}))
        << "a see-through quad on no panel changes its pixels each time it is drawn";
    ASSERT_EQ(cache.unsettled().size(), 1u);
    const Cache::Unsettled loosecell = cache.unsettled()[0];
    EXPECT_EQ(cache.cellbox(loosecell.cell), (Box{256, 0, 320, 64}));
    cache.settle(loosecell.cell);  // its pixels came out as the last time
    EXPECT_TRUE(frame({loose}, false).empty()) << "settled, the same drawing is not drawn again";
    EXPECT_EQ(frame({Quad{280, 10, 300, 30, 26, Ink::blend}}, false), (std::vector<Box>{{256, 0, 320, 64}}));
    EXPECT_EQ(frame({Quad{280, 10, 300, 30, 26, Ink::blend}}, false), (std::vector<Box>{{256, 0, 320, 64}}))
        << "another drawing settles anew";
    EXPECT_EQ(frame({Quad{70, 70, 100, 80, 25, Ink::blend}, panel}, false), (std::vector<Box>{{64, 64, 192, 128}}))
        << "the cells where the panel alone is drawn, as before, stay";
    EXPECT_EQ(frame({Quad{70, 70, 100, 80, 25, Ink::blend}, panel}, false), (std::vector<Box>{{64, 64, 128, 128}}))
        << "a panel drawn after the see-through quad does not lie under it";

    // Back to the board: the cells the frames drew over are redrawn, the others not.
    EXPECT_EQ(frame(board), (std::vector<Box>{{0, 0, 64, 64}, {256, 0, 320, 64}, {64, 64, 256, 192}}));
}

TEST_F(RenderCache, AForgottenOrResizedPictureIsRedrawnWhole) {
    frame(board);
    cache.forget();
    EXPECT_EQ(frame(board), (std::vector<Box>{{0, 0, 320, 200}}));
    cache.resize(100, 60);
    EXPECT_EQ(frame(board), (std::vector<Box>{{0, 0, 100, 60}}));
}

TEST_F(RenderCache, NonsenseCoordinatesTouchNothingOrTheEdge) {
    frame(board);
    const float nan = std::nanf("");
    std::vector<Quad> odd = board;
    odd.push_back({nan, nan, nan, nan, 30});
    odd.push_back({-1e30f, -1e30f, 1e30f, 5, 31});
    std::vector<Box> redrawn = frame(odd);
    EXPECT_EQ(redrawn, (std::vector<Box>{{0, 0, 320, 5}}));
}

}  // namespace
