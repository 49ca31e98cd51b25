// plat fonts and text: each font is rasterised into an atlas texture at load; drawing a text adds
// one textured quad per visible character. The program measures and places text in layout pixels,
// by the font's advances at its own size; a scaled window draws glyphs rasterised at the size times
// the scale, each at its layout place times the scale on a whole screen pixel.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/sdl/draw_state.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/window.h"

namespace {

struct LoadedFont {
    const EmbeddedFile* file = nullptr;
    sdlbackend::GlyphAtlas layout;  // at the size asked for: the advances and ascender the program sees
    sdlbackend::GlyphAtlas drawn;   // at that size times the window's scale: the glyphs in the texture
    float scale = 1;
    unsigned texture = 0;
};

std::vector<std::unique_ptr<LoadedFont>> fonts;

const LoadedFont* currentfont() {
    int id = sdlbackend::drawstate.font;
    if (id < 0 || id >= static_cast<int>(fonts.size())) return nullptr;
    return fonts[static_cast<std::size_t>(id)].get();
}

// The font's glyphs at the scale, as its texture; false, with `error` saying why, when they cannot
// be made.
bool rasterise(LoadedFont& font, float scale, std::string& error) {
    sdlbackend::GlyphAtlas atlas;
    if (scale == 1 && !font.layout.rgba.empty())
        atlas = font.layout;
    else if (!sdlbackend::makeatlas(font.file->data, font.file->size,
                                    static_cast<int>(std::lround(font.layout.pixels * scale)), atlas, error))
        return false;
    std::vector<unsigned char>().swap(font.layout.rgba);  // only its measures are read
    if (font.texture) sdlbackend::freetexture(font.texture);
    font.texture = sdlbackend::maketexture(atlas.rgba.data(), atlas.width, atlas.height, atlas.solidx, atlas.solidy);
    std::vector<unsigned char>().swap(atlas.rgba);  // the texture holds the pixels now
    font.drawn = std::move(atlas);
    font.scale = scale;
    return true;
}

}  // namespace

namespace sdlbackend {

void scalefonts(float scale) {
    for (const std::unique_ptr<LoadedFont>& font : fonts) {
        std::string error;
        if (!rasterise(*font, scale, error))
            plat::errorline("nubo platform: font \"" + std::string(font->file->name) + "\" at scale " +
                            std::to_string(scale) + ": " + error);
    }
}

}  // namespace sdlbackend

namespace plat {

Font loadfont(const std::string& name, int pixels) {
    const EmbeddedFile* file = findembedded(name);
    if (!file) {
        errorline("nubo platform: no embedded font \"" + name + "\"");
        return Font{};
    }
    auto font = std::make_unique<LoadedFont>();
    font->file = file;
    std::string error;
    if (!sdlbackend::makeatlas(file->data, file->size, pixels, font->layout, error) ||
        !rasterise(*font, sdlbackend::windowscale(), error)) {
        errorline("nubo platform: font \"" + name + "\" unusable: " + error);
        return Font{};
    }
    fonts.push_back(std::move(font));
    return Font{static_cast<int>(fonts.size()) - 1};
}

void setfont(Font font) { sdlbackend::drawstate.font = font.id; }

void drawtext(const std::string& text, float x, float y) {
    const LoadedFont* font = currentfont();
    if (!font) return;
    const sdlbackend::GlyphAtlas& layout = font->layout;
    const sdlbackend::GlyphAtlas& atlas = font->drawn;
    const sdlbackend::DrawState& state = sdlbackend::drawstate;
    const float scale = font->scale;
    // Whole-pixel origin: glyph texels then meet screen pixels exactly and unscaled text stays crisp.
    float ox = std::floor(x + 0.5f), oy = std::floor(y + 0.5f);
    if (scale != 1) {
        ox = static_cast<float>(sdlbackend::screenedge(ox, scale));
        oy = static_cast<float>(sdlbackend::screenedge(oy, scale));
    }
    const int baseline = static_cast<int>(std::lround(layout.ascender * scale));
    float invw = 1.0f / static_cast<float>(atlas.width), invh = 1.0f / static_cast<float>(atlas.height);
    static std::vector<sdlbackend::GlyphQuad> glyphs;
    glyphs.clear();
    int pen = 0;
    for (char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        const sdlbackend::Glyph& g = atlas.glyphs[code];
        if (g.width > 0 && g.height > 0) {
            float gx = static_cast<float>(static_cast<int>(std::lround(pen * scale)) + g.left);
            float gy = static_cast<float>(baseline - g.top);
            float x0 = ox + gx * state.scalex, y0 = oy + gy * state.scaley;
            glyphs.push_back({x0, y0, x0 + static_cast<float>(g.width) * state.scalex,
                              y0 + static_cast<float>(g.height) * state.scaley, static_cast<float>(g.atlasx) * invw,
                              static_cast<float>(g.atlasy) * invh, static_cast<float>(g.atlasx + g.width) * invw,
                              static_cast<float>(g.atlasy + g.height) * invh});
        }
        pen += layout.glyphs[code].advance;
    }
    // The font, origin, scale and colour place every glyph: with the bytes they stand for the text.
    const struct {
        float x, y, sx, sy;
        sdlbackend::Rgba colour;
        unsigned texture;
    } placed{ox, oy, state.scalex, state.scaley, state.colour, font->texture};
    const std::uint64_t hash =
        rendercache::hashbytes(text.data(), text.size(), rendercache::hashbytes(&placed, sizeof placed));
    sdlbackend::addtext(font->texture, glyphs, state.colour, hash);
}

int textwidth(const std::string& text) {
    const LoadedFont* font = currentfont();
    return font ? sdlbackend::textadvance(font->layout, text) : 0;
}

}  // namespace plat
