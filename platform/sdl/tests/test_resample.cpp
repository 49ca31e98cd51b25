/*
 * Builds pictures by hand and checks that resample keeps a same-sized picture as it is. When the
 * size changes, each new pixel is an area average in which colour is weighted by alpha.
 */
#include "platform/sdl/resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sdlbackend::Picture;

// The rgba vector must hold width * height * 4 bytes, row by row.
Picture picture(int width, int height, std::vector<unsigned char> rgba) {
    Picture p;
    p.width = width, p.height = height, p.rgba = std::move(rgba);
    return p;
}

TEST(Resample, TheSameSizeKeepsEveryPixel) {
    const Picture p = picture(2, 1, {1, 2, 3, 4, 250, 251, 252, 253});
    EXPECT_EQ(sdlbackend::resample(p, 2, 1).rgba, p.rgba);
}

// Each new pixel averages the area it covers; see-through pixels lend no colour, only their alpha.
TEST(Resample, AveragesByAreaWeightedByAlpha) {
    // In the three-to-two case each new pixel covers 1.5 old ones: (1 * 0 + 0.5 * 90) / 1.5 = 30
    // and (0.5 * 90 + 1 * 180) / 1.5 = 150. In the clear-black case the alpha is (255 + 0) / 2 =
    // 127.5, which becomes 128, while the colour comes only from the opaque white pixel.
    struct Caso {
        const char* what;
        Picture from;
        int width, height;
        std::vector<unsigned char> rgba;
    };
    const Caso casi[] = {
        {"half size",
         picture(2, 2, {200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 255, 200, 200, 200, 255}),
         1,
         1,
         {100, 100, 100, 255}},
        {"next to a clear black pixel a colour keeps its hue",
         picture(2, 1, {255, 255, 255, 255, 0, 0, 0, 0}),
         1,
         1,
         {255, 255, 255, 128}},
        {"all clear stays clear black", picture(2, 1, {9, 9, 9, 0, 7, 7, 7, 0}), 1, 1, {0, 0, 0, 0}},
        {"three to two: the middle pixel split between both",
         picture(3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}),
         2,
         1,
         {30, 30, 30, 255, 150, 150, 150, 255}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        const Picture got = sdlbackend::resample(c.from, c.width, c.height);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
        EXPECT_EQ(got.rgba, c.rgba);
    }
}

}  // namespace
