// FreeType rasterising for text: glyphs are rendered one by one, then packed in shelves into one
// RGBA atlas wide enough for sixteen of the widest glyph.
#include "platform/sdl/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace sdlbackend {

namespace {

// The FreeType library, started by the first makeatlas call and kept for later calls.
FT_Library library = nullptr;

// One glyph's coverage, one byte a pixel, row after row with no padding: width * height bytes.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> coverage;
};

// Copies the rendered glyph as 0..255 coverage, whatever FreeType's pixel mode.
void takebitmap(const FT_Bitmap& b, Bitmap& out) {
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; y++) {
        // Rows are pitch bytes apart, which can be more than the width (padding, or one bit a
        // pixel for mono), so each row is found through the pitch.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        for (int x = 0; x < out.width; x++) {
            unsigned char c = 0;
            // Mono packs eight pixels a byte, leftmost in bit 7: x = 10 reads byte 1 under mask
            // 0x20. Pixel modes other than mono and gray leave 0.
            if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                c = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                c = b.num_grays == 256 ? row[x] : static_cast<unsigned char>(row[x] * 255 / (b.num_grays - 1));
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = c;
        }
    }
}

}  // namespace

bool makeatlas(const unsigned char* data, std::size_t size, int pixels, GlyphAtlas& out, std::string& error) {
    // Cleared first, so that every failed call leaves an empty atlas.
    out = GlyphAtlas{};
    if (!library && FT_Init_FreeType(&library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) {
        error = "not a font file FreeType can read";
        return false;
    }
    if (pixels < 1 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        FT_Done_Face(face);
        error = "cannot set the size " + std::to_string(pixels);
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    out.pixels = pixels;
    // 26.6 fixed point rounded to whole pixels: an ascender of 1000 (15.625 px) gives (1000 + 32)
    // >> 6 = 16.
    out.ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);

    std::vector<Bitmap> bitmaps(256);
    // Starts at 1, so the atlas width is worked out from at least one pixel even when every glyph
    // is blank.
    int widest = 1;
    for (int code = 32; code < 256; code++) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code),
                         FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
            continue;  // an unreadable glyph draws as nothing
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = out.glyphs[code];
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        takebitmap(slot->bitmap, bitmaps[code]);
        g.width = bitmaps[code].width;
        g.height = bitmaps[code].height;
        widest = std::max(widest, g.width);
    }
    FT_Done_Face(face);

    // Shelves of glyphs, one pixel of space around each, after the opaque block.
    int atlaswidth = 64;
    while (atlaswidth < 16 * (widest + 1) + 5) atlaswidth *= 2;
    // x starts at 5, past the 3 x 3 opaque block in columns 1..3 and a gap column. The shelf
    // starts at 3 so that the first shelf is at least as tall as the block. With the widest glyph
    // at 10 px the width must reach 16 * 11 + 5 = 181, so it grows 64, 128, 256.
    int x = 5, y = 1, shelf = 3;
    for (int code = 32; code < 256; code++) {
        Glyph& g = out.glyphs[code];
        // Blanks such as the space take no room; their atlasx and atlasy stay 0.
        if (g.width == 0 || g.height == 0) continue;
        // A glyph that would pass the right edge opens a shelf one pixel below the tallest glyph
        // of the last one.
        if (x + g.width + 1 > atlaswidth) x = 1, y += shelf + 1, shelf = 0;
        g.atlasx = x, g.atlasy = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    out.width = atlaswidth;
    out.height = y + shelf + 1;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    // All white with zero alpha: glyphs and the block write only alpha.
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    // The opaque block sits at rows and columns 1..3, so its centre (2, 2) matches solidx and
    // solidy.
    for (int row = 1; row <= 3; row++)
        for (int col = 1; col <= 3; col++) out.rgba[(static_cast<std::size_t>(row) * out.width + col) * 4 + 3] = 255;
    // Codes that failed to load or are blank have width 0, so nothing is copied for them.
    for (int code = 32; code < 256; code++) {
        const Glyph& g = out.glyphs[code];
        const Bitmap& b = bitmaps[code];
        for (int row = 0; row < g.height; row++)
            for (int col = 0; col < g.width; col++)
                out.rgba[(static_cast<std::size_t>(g.atlasy + row) * out.width + g.atlasx + col) * 4 + 3] =
                    b.coverage[static_cast<std::size_t>(row) * b.width + col];
    }
    return true;
}

int textadvance(const GlyphAtlas& atlas, const std::string& text) {
    int width = 0;
    // The cast makes bytes 128..255 index their glyphs instead of going negative; codes below 32
    // add 0.
    for (char c : text) width += atlas.glyphs[static_cast<unsigned char>(c)].advance;
    return width;
}

}  // namespace sdlbackend
