// The editor's named rectangles: each control reacts on exactly its pixels, from its first inner
// pixel to its last, and not one pixel beyond.
#include <gtest/gtest.h>

#include "editor/layout.h"

namespace nubo {
namespace {

// Pairs a rectangle with the pixel bounds where it must react, inclusive at both ends.
struct Area {
    const char* name;
    Rett r;
    int x0, x1, y0, y1;  // the pixels that react, inclusive
};

TEST(Layout, EachControlReactsOnItsPixelsAndNotBeside) {
    using namespace modulo;
    const Area areas[] = {
        {"note box", casellanota, 576, 594, 116, 134},
        {"stuff box", casellaroba, 666, 684, 116, 134},
        {"up arrow", frecciasu, 321, 359, 386, 404},
        {"down arrow", frecciagiu, 321, 359, 450, 468},
        {"7", sceltegiorni[0], 377, 405, 441, 459},
        {"15", sceltegiorni[1], 412, 440, 441, 459},
        {"30", sceltegiorni[2], 447, 475, 441, 459},
        {"continue", bottoneconferma, 661, 784, 401, 449},
        {"cancel", bottoneannulla, 661, 784, 461, 491},
        {"icon button", bottoneicona, 531, 593, 401, 463},
        {"description", presadescrizione, 221, 787, 141, 289},
        {"phone", presatelefono, 221, 779, 341, 379},
        {"first icon", cellaicona(0), 206, 261, 511, 569},
        {"ninth icon", cellaicona(8), 654, 706, 511, 569},
        {"tenth icon", cellaicona(9), 707, 750, 511, 569},
    };
    // Each area is checked at its four corners, and one pixel beyond each edge along its top row
    // or left column.
    for (const Area& a : areas) {
        SCOPED_TRACE(a.name);
        for (int x : {a.x0, a.x1})
            for (int y : {a.y0, a.y1}) EXPECT_TRUE(a.r.dentro(x, y)) << x << "," << y;
        EXPECT_FALSE(a.r.dentro(a.x0 - 1, a.y0));
        EXPECT_FALSE(a.r.dentro(a.x1 + 1, a.y0));
        EXPECT_FALSE(a.r.dentro(a.x0, a.y0 - 1));
        EXPECT_FALSE(a.r.dentro(a.x0, a.y1 + 1));
    }
}

TEST(Layout, TheIconCellsMeetWithoutGapsAndTheLastRunsOn) {
    using namespace modulo;
    // At y 540, every x from 206 to 1999 lies in exactly one cell from 0 to ultimaicona: the cells
    // neither overlap nor leave gaps, and together they reach at least x 1999.
    for (int x = 206; x < 2000; x++) {
        int hits = 0;
        for (int i = 0; i <= ultimaicona; i++) hits += cellaicona(i).dentro(x, 540);
        EXPECT_EQ(hits, 1) << x;
    }
    // One pixel left of the first cell lies in none of them.
    EXPECT_FALSE(cellaicona(0).dentro(205, 540));
}

}  // namespace
}  // namespace nubo
