/*
 * Builds glyph atlases from two font files on disk and checks the results. Each atlas holds an
 * advance, a bitmap size and an atlas position for every code from 0 to 255, plus an RGBA bitmap
 * whose alpha byte is coverage. textadvance sums the advances of a string. atlasof reads the file
 * and calls makeatlas, and it reports a missing file or a failed build as a non-fatal failure, so
 * the later checks still run on whatever the atlas then holds.
 */
#include "platform/sdl/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

using sdlbackend::GlyphAtlas;
using sdlbackend::makeatlas;

namespace {

// The same font files the build embeds (Debian's fonts-inconsolata and fonts-cantarell).
const char* kmono = "/usr/share/fonts/truetype/inconsolata/Inconsolata.otf";
const char* kdual = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";

// If the file cannot be opened, the iterators meet at once and the result is an empty vector,
// which atlasof reports.
std::vector<unsigned char> readfile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// pixels is the font size handed to makeatlas; error receives its message on failure.
GlyphAtlas atlasof(const char* path, int pixels) {
    std::vector<unsigned char> bytes = readfile(path);
    GlyphAtlas atlas;
    std::string error;
    EXPECT_FALSE(bytes.empty()) << path << " missing";
    EXPECT_TRUE(makeatlas(bytes.data(), bytes.size(), pixels, atlas, error)) << error;
    return atlas;
}

// Coverage at atlas pixel (x, y).
int coverage(const GlyphAtlas& a, int x, int y) { return a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4 + 3]; }

}  // namespace

// At size 20, every printable code advances 10, so the 12 characters of "Hello, world" measure 12
// × 10 = 120. The ascender must lie above 10 and at most 20.
TEST(GlyphAtlas, MonoAtTwentyAdvancesTenForEveryCharacter) {
    GlyphAtlas a = atlasof(kmono, 20);
    for (int code = 32; code < 256; code++) EXPECT_EQ(a.glyphs[code].advance, 10) << "code " << code;
    EXPECT_EQ(sdlbackend::textadvance(a, "Hello, world"), 120);
    EXPECT_GT(a.ascender, 10);
    EXPECT_LE(a.ascender, 20);
}

// Checked at two sizes: wide letters advance more than narrow ones, space still advances, and each
// sampled letter, including codes above 127, has a bitmap with nonzero area.
TEST(GlyphAtlas, DualIsProportionalAndCoversLatin1) {
    for (int pixels : {11, 14}) {
        GlyphAtlas a = atlasof(kdual, pixels);
        EXPECT_GT(a.glyphs['W'].advance, a.glyphs['i'].advance);
        EXPECT_GT(a.glyphs[' '].advance, 0);
        for (int code : {int{'A'}, int{'z'}, 0xE9, 0xC4, 0xDF, 0xF1})
            EXPECT_GT(a.glyphs[code].width * a.glyphs[code].height, 0) << "code " << code;
        // The width of a pair is exactly the sum of both advances, with nothing added between the
        // letters.
        EXPECT_EQ(sdlbackend::textadvance(a, "ab"), a.glyphs['a'].advance + a.glyphs['b'].advance);
    }
}

// Codes below 32 have neither an advance nor a bitmap.
TEST(GlyphAtlas, ControlCodesAreEmpty) {
    GlyphAtlas a = atlasof(kmono, 20);
    for (int code = 0; code < 32; code++) {
        EXPECT_EQ(a.glyphs[code].advance, 0);
        EXPECT_EQ(a.glyphs[code].width, 0);
    }
    // The string is built with an explicit length of 4, and only a and b count: 10 + 10 = 20.
    EXPECT_EQ(sdlbackend::textadvance(a, std::string("a\tb\n", 4)), 20);
}

// owner marks each atlas pixel with the code whose bitmap covers it. Only interior pixels are
// claimed, so a second claim means an overlap, while neighbouring glyphs may share their
// zero-coverage margin rings.
TEST(GlyphAtlas, GlyphsLieInsideApartAndHoldTheirBitmaps) {
    GlyphAtlas a = atlasof(kdual, 14);
    // Four bytes per pixel, with coverage in the fourth.
    ASSERT_EQ(a.rgba.size(), static_cast<std::size_t>(a.width) * a.height * 4);
    std::vector<int> owner(static_cast<std::size_t>(a.width) * a.height, -1);
    for (int code = 32; code < 256; code++) {
        const auto& g = a.glyphs[code];
        if (g.width == 0) continue;
        // At least one pixel from each edge, so the one-pixel ring around the bitmap fits inside
        // the atlas.
        ASSERT_GE(g.atlasx, 1);
        ASSERT_GE(g.atlasy, 1);
        ASSERT_LE(g.atlasx + g.width + 1, a.width);
        ASSERT_LE(g.atlasy + g.height + 1, a.height);
        // the glyph and its one-pixel margin belong to it alone
        for (int y = g.atlasy - 1; y <= g.atlasy + g.height; y++)
            for (int x = g.atlasx - 1; x <= g.atlasx + g.width; x++) {
                bool margin = x < g.atlasx || y < g.atlasy || x == g.atlasx + g.width || y == g.atlasy + g.height;
                int& o = owner[static_cast<std::size_t>(y) * a.width + x];
                if (!margin) {
                    ASSERT_EQ(o, -1) << "code " << code << " overlaps " << o;
                    o = code;
                } else {
                    ASSERT_EQ(coverage(a, x, y), 0) << "margin of code " << code;
                }
            }
    }
    // 'l' is a tall stroke: every row of its bitmap is well covered somewhere
    const auto& l = a.glyphs['l'];
    // A height of at least 9 at size 14 shows the stroke was not squashed. Each row must then
    // reach coverage above 128 somewhere.
    EXPECT_GE(l.height, 9);
    for (int y = 0; y < l.height; y++) {
        int strongest = 0;
        for (int x = 0; x < l.width; x++) strongest = std::max(strongest, coverage(a, l.atlasx + x, l.atlasy + y));
        EXPECT_GT(strongest, 128) << "row " << y;
    }
    // Pixel (0, 0) lies outside every glyph interior, yet its red byte is 255, so the colour bytes
    // are set even where there is no coverage.
    EXPECT_EQ(a.rgba[0], 255);
}

// sizeof counts the terminating zero too. makeatlas must both fail and leave an explanation.
TEST(GlyphAtlas, UnreadableFontIsAnError) {
    const unsigned char junk[] = "definitely not a font";
    GlyphAtlas a;
    std::string error;
    EXPECT_FALSE(makeatlas(junk, sizeof junk, 20, a, error));
    EXPECT_FALSE(error.empty());
}
