#include "platform/sdl/line_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Box {
    float left, top, right, bottom;
};

Box bounds(const float c[8]) {
    Box b{c[0], c[1], c[0], c[1]};
    for (int i = 0; i < 4; i++) {
        b.left = std::min(b.left, c[2 * i]), b.right = std::max(b.right, c[2 * i]);
        b.top = std::min(b.top, c[2 * i + 1]), b.bottom = std::max(b.bottom, c[2 * i + 1]);
    }
    return b;
}

// Pixels whose centres lie inside an axis-aligned box: first..last column and row.
void expectpixels(const Box& b, int firstx, int lastx, int firsty, int lasty) {
    EXPECT_FLOAT_EQ(b.left, static_cast<float>(firstx));
    EXPECT_FLOAT_EQ(b.right, static_cast<float>(lastx + 1));
    EXPECT_FLOAT_EQ(b.top, static_cast<float>(firsty));
    EXPECT_FLOAT_EQ(b.bottom, static_cast<float>(lasty + 1));
}

}  // namespace

// Axis-aligned lines cover exactly the pixels from one end to the other, whatever their direction.
TEST(LineGeometry, StraightLinesCoverTheirPixels) {
    struct Line {
        const char* what;
        float x1, y1, x2, y2, width;
        int firstx, lastx, firsty, lasty;
    };
    const Line cases[] = {
        {"horizontal, both ends", 0, 15, 1200, 15, 1, 0, 1200, 15, 15},
        {"vertical, in its column", 100, 0, 100, 720, 1, 100, 100, 0, 720},
        {"reversed", 1200, 15, 0, 15, 1, 0, 1200, 15, 15},
        {"wide horizontal, centred", 10, 15, 20, 15, 3, 10, 20, 14, 16},
        {"wide vertical, centred", 40, 5, 40, 9, 3, 39, 41, 5, 9},
        {"a point is its pixel", 7, 8, 7, 8, 1, 7, 7, 8, 8},
    };
    for (const Line& l : cases) {
        SCOPED_TRACE(l.what);
        float c[8];
        sdlbackend::linequad(l.x1, l.y1, l.x2, l.y2, l.width, c);
        expectpixels(bounds(c), l.firstx, l.lastx, l.firsty, l.lasty);
    }
}

TEST(LineGeometry, DiagonalReachesPastBothEndCentres) {
    float c[8];
    sdlbackend::linequad(0, 0, 10, 10, 1, c);
    // The quad's middle line runs from half a pixel before (0.5,0.5) to half a pixel past (10.5,10.5).
    float midstartx = (c[0] + c[6]) / 2, midstarty = (c[1] + c[7]) / 2;
    float midendx = (c[2] + c[4]) / 2, midendy = (c[3] + c[5]) / 2;
    EXPECT_NEAR(midstartx, 0.5f - 0.35355f, 1e-4);
    EXPECT_NEAR(midstarty, 0.5f - 0.35355f, 1e-4);
    EXPECT_NEAR(midendx, 10.5f + 0.35355f, 1e-4);
    EXPECT_NEAR(midendy, 10.5f + 0.35355f, 1e-4);
}

// In a scaled window a level or upright line is as many whole screen pixels wide wherever it lies,
// and reaches from the first screen pixel of its first layout pixel to the last of its last.
TEST(LineGeometry, ScreenLinesAreWholePixelsOfOneWidth) {
    struct Line {
        const char* what;
        float x1, y1, x2, y2, width, scale;
        int firstx, lastx, firsty, lasty;
    };
    const Line cases[] = {
        {"at 2, twice as long and wide", 0, 15, 1199, 15, 1, 2, 0, 2399, 30, 31},
        {"at 1.5 on a layout pixel of two screen pixels", 10, 0, 10, 3, 1, 1.5f, 15, 16, 0, 5},
        {"at 1.5 on a layout pixel of one screen pixel: as wide all the same", 9, 0, 9, 3, 1, 1.5f, 13, 14, 0, 5},
        {"at 1.25, one pixel wide", 0, 3, 7, 3, 1, 1.25f, 0, 9, 4, 4},
        {"at 1.25, one pixel wide on a layout pixel of two", 0, 2, 7, 2, 1, 1.25f, 0, 9, 2, 2},
        {"at 1.75, two pixels wide", 4, 1, 4, 1, 1, 1.75f, 7, 8, 2, 3},
        {"three wide at 2.5 is eight", 10, 15, 20, 15, 3, 2.5f, 25, 51, 35, 42},
        {"reversed upright", 40, 9, 40, 5, 1, 2, 80, 81, 10, 19},
    };
    for (const Line& l : cases) {
        SCOPED_TRACE(l.what);
        float c[8];
        sdlbackend::screenlinequad(l.x1, l.y1, l.x2, l.y2, l.width, l.scale, c);
        expectpixels(bounds(c), l.firstx, l.lastx, l.firsty, l.lasty);
    }
}
