// The scale rules: which scale a window is drawn at, when it falls back to a smaller one, and how
// layout pixels, screen pixels and the mouse meet at fractional scales.
#include "platform/sdl/scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/platform.h"

namespace {

using sdlbackend::choosescale;
using sdlbackend::fittingscale;
using sdlbackend::layoutpixel;
using sdlbackend::layoutsize;
using sdlbackend::screenbox;
using sdlbackend::screensize;

TEST(Scale, ChosenFromTheCommandLineThenNuboScaleThenTheDesktop) {
    struct Caso {
        const char* what;
        float option;
        const char *nubo, *gdk, *dpi;
        float scale;
        std::string warning = "";
    };
    // clang-format off
    const Caso casi[] = {
        {"nothing set", 0, nullptr, nullptr, nullptr, 1},
        {"the command line over everything", 1.5f, "3", "2", "192", 1.5f},
        {"NUBO_SCALE over the desktop", 0, "1.25", "2", "192", 1.25f},
        {"NUBO_SCALE to the nearest", 0, "1.3", nullptr, nullptr, 1.25f},
        {"NUBO_SCALE halfway goes up", 0, "1.125", nullptr, nullptr, 1.25f},
        {"NUBO_SCALE above the largest", 0, "8", nullptr, nullptr, 3},
        {"NUBO_SCALE below the smallest", 0, "0.5", nullptr, nullptr, 1},
        {"NUBO_SCALE empty is not set", 0, "", "2", nullptr, 2},
        {"NUBO_SCALE not a number", 0, "big", "2", nullptr, 2, "NUBO_SCALE \"big\" is not a scale"},
        {"NUBO_SCALE zero", 0, "0", nullptr, nullptr, 1, "NUBO_SCALE \"0\" is not a scale"},
        {"GDK_SCALE alone", 0, nullptr, "2", nullptr, 2},
        {"Xft.dpi alone", 0, nullptr, nullptr, "144", 1.5f},
        {"Xft.dpi with a fraction", 0, nullptr, nullptr, "120.0", 1.25f},
        {"Xft.dpi of a plain screen", 0, nullptr, nullptr, "96", 1},
        {"GDK_SCALE times Xft.dpi / 96", 0, nullptr, "2", "120", 2.5f},
        {"the product to the nearest", 0, nullptr, "2", "110", 2.5f},
        {"the product past the largest", 0, nullptr, "2", "192", 3},
        {"a bad GDK_SCALE leaves Xft.dpi", 0, nullptr, "x2", "168", 1.75f, "GDK_SCALE \"x2\" is not a scale"},
        {"both bad", 0, "-1", "", "dpi", 1, "NUBO_SCALE \"-1\" is not a scale; Xft.dpi \"dpi\" is not a scale"},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        const sdlbackend::ScaleChoice got = choosescale(c.option, c.nubo, c.gdk, c.dpi);
        EXPECT_EQ(got.scale, c.scale);
        EXPECT_EQ(got.warning, c.warning);
    }
}

TEST(Scale, FallsBackToTheLargestSmallerScaleThatFits) {
    struct Caso {
        float wanted;
        int width, height, usablewidth, usableheight;
        float scale;
    };
    // clang-format off
    const Caso casi[] = {
        {2, 1200, 720, 3840, 2100, 2},
        {2, 1800, 970, 3840, 2100, 2},       // 3600 x 1940
        {2, 1800, 970, 2560, 1400, 1.25f},   // 2250 x 1212 (970 x 1.25 is 1212.5: the last half pixel is no one's)
        {2, 1200, 720, 2400, 1440, 2},       // exactly
        {2, 1200, 720, 2399, 1440, 1.75f},
        {3, 1200, 720, 1920, 1080, 1.5f},
        {1.5f, 1400, 860, 1366, 740, 0},     // not even at 1: the caller cuts the window
        {1, 1200, 720, 1200, 720, 1},
        {1.25f, 1200, 720, 1280, 800, 1},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.wanted) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " on " + std::to_string(c.usablewidth) + "x" + std::to_string(c.usableheight));
        EXPECT_EQ(fittingscale(c.wanted, c.width, c.height, c.usablewidth, c.usableheight), c.scale);
    }
}

// A screen pixel belongs to the layout pixel holding its centre, as the GL fills a rectangle's pixels
// by their centres: a click lands on the box whose pixels it hit.
TEST(Scale, ScreenPixelsBelongToTheLayoutPixelHoldingTheirCentre) {
    struct Caso {
        float scale;
        int screen, layout;
    };
    // clang-format off
    const Caso casi[] = {
        {1, 0, 0}, {1, 719, 719},
        {2, 0, 0}, {2, 1, 0}, {2, 2, 1}, {2, 2399, 1199},
        {1.25f, 0, 0}, {1.25f, 1, 1}, {1.25f, 2, 2}, {1.25f, 3, 2}, {1.25f, 4, 3}, {1.25f, 5, 4},
        {1.5f, 0, 0}, {1.5f, 1, 1}, {1.5f, 2, 1}, {1.5f, 3, 2},  // 1.5 and 3 lie on layout edges: right side
        {1.75f, 3, 2}, {1.75f, 4, 2}, {1.75f, 5, 3},
        {2.5f, 2, 1}, {2.5f, 3, 1}, {2.5f, 4, 1}, {2.5f, 5, 2},
        {3, 2, 0}, {3, 3, 1},
        {2, -1, -1}, {1.5f, -1, -1},  // left of the window, while a button is held
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.scale) + " screen " + std::to_string(c.screen));
        EXPECT_EQ(layoutpixel(c.screen, c.scale), c.layout);
    }
}

// Every screen pixel of a window belongs to a layout pixel within the layout, and the last layout
// pixel has screen pixels: no column is left undrawn, and the program's size comes back.
TEST(Scale, AWindowShowsItsLayoutWhole) {
    for (float scale : plat::scales)
        for (int size : {720, 840, 860, 970, 1200, 1400, 1800}) {
            SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(size));
            const int screen = screensize(size, scale);
            EXPECT_EQ(layoutpixel(screen - 1, scale), size - 1);
            EXPECT_EQ(layoutpixel(screen, scale), size);
            EXPECT_EQ(layoutsize(screen, scale), size);
        }
    EXPECT_EQ(screensize(970, 1.25f), 1212);
    EXPECT_EQ(screensize(1200, 1.75f), 2100);
}

// The render cache's cells become screen boxes that meet without a gap or an overlap, so a partial
// redraw and copy leave no seam nor stale pixels, at every scale.
TEST(Scale, CellsTileTheScreen) {
    constexpr int cell = rendercache::Cache::cell;
    for (float scale : plat::scales) {
        SCOPED_TRACE(scale);
        const int width = 970, height = 860;
        const int sw = screensize(width, scale), sh = screensize(height, scale);
        int right = 0;
        for (int x = 0; x < width; x += cell) {
            const int x1 = std::min(x + cell, width);
            const rendercache::Box b = screenbox({x, 0, x1, cell}, scale, sw, sh);
            EXPECT_EQ(b.x0, right);
            EXPECT_GT(b.x1, b.x0);
            // The box holds exactly the screen pixels of its layout pixels.
            EXPECT_EQ(layoutpixel(b.x0, scale), x);
            EXPECT_EQ(layoutpixel(b.x1 - 1, scale), x1 - 1);
            right = b.x1;
        }
        EXPECT_EQ(right, sw);
        EXPECT_EQ(screenbox({0, 832, cell, height}, scale, sw, sh).y1, sh);
    }
}

// Whatever the program draws at, a screen edge is a whole number: far off stays far off, and not a
// number lies far left.
TEST(Scale, EdgesFarOffOrNotANumberStayWhole) {
    EXPECT_EQ(sdlbackend::screenedge(1e30f, 2), 1000000000);
    EXPECT_EQ(sdlbackend::screenedge(-1e30f, 2), -1000000000);
    EXPECT_EQ(sdlbackend::screenedge(std::numeric_limits<float>::quiet_NaN(), 1.5f), -1000000000);
    EXPECT_EQ(sdlbackend::screenedge(std::numeric_limits<float>::infinity(), 1.5f), 1000000000);
    EXPECT_EQ(sdlbackend::screenedge(601, 1.25f), 751);
}

TEST(Scale, OnlyPlainPositiveNumbersAreRead) {
    struct Caso {
        const char* text;
        bool ok;
        double value;
    };
    const Caso casi[] = {{"2", true, 2},    {"1.5", true, 1.5}, {"144.0", true, 144}, {"0", false, 0},
                         {"-1", false, 0},  {"", false, 0},     {" 2", false, 0},     {"2 ", false, 0},
                         {"1e1", false, 0}, {"nan", false, 0},  {"inf", false, 0},    {"0x2", false, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(sdlbackend::readscalenumber(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    double v = 0;
    EXPECT_FALSE(sdlbackend::readscalenumber(nullptr, v));
}

}  // namespace
