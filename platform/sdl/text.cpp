// plat fonts and text: each font is rasterised once into an atlas texture at load; drawing a text
// adds one textured quad per visible character.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/sdl/draw_state.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/renderer.h"

namespace {

struct LoadedFont {
    sdlbackend::GlyphAtlas atlas;
    unsigned texture = 0;
};

std::vector<std::unique_ptr<LoadedFont>> fonts;

const LoadedFont* currentfont() {
    int id = sdlbackend::drawstate.font;
    if (id < 0 || id >= static_cast<int>(fonts.size())) return nullptr;
    return fonts[static_cast<std::size_t>(id)].get();
}

}  // namespace

namespace plat {

Font loadfont(const std::string& name, int pixels) {
    const EmbeddedFile* file = findembedded(name);
    if (!file) {
        errorline("nubo platform: no embedded font \"" + name + "\"");
        return Font{};
    }
    auto font = std::make_unique<LoadedFont>();
    std::string error;
    if (!sdlbackend::makeatlas(file->data, file->size, pixels, font->atlas, error)) {
        errorline("nubo platform: font \"" + name + "\" unusable: " + error);
        return Font{};
    }
    font->texture = sdlbackend::maketexture(font->atlas.rgba.data(), font->atlas.width, font->atlas.height,
                                            font->atlas.solidx, font->atlas.solidy);
    std::vector<unsigned char>().swap(font->atlas.rgba);  // the texture holds the pixels now
    fonts.push_back(std::move(font));
    return Font{static_cast<int>(fonts.size()) - 1};
}

void setfont(Font font) { sdlbackend::drawstate.font = font.id; }

void drawtext(const std::string& text, float x, float y) {
    const LoadedFont* font = currentfont();
    if (!font) return;
    const sdlbackend::GlyphAtlas& atlas = font->atlas;
    const sdlbackend::DrawState& state = sdlbackend::drawstate;
    // Whole-pixel origin: glyph texels then meet screen pixels exactly and unscaled text stays crisp.
    float ox = std::floor(x + 0.5f), oy = std::floor(y + 0.5f);
    float invw = 1.0f / static_cast<float>(atlas.width), invh = 1.0f / static_cast<float>(atlas.height);
    static std::vector<sdlbackend::GlyphQuad> glyphs;
    glyphs.clear();
    int pen = 0;
    for (char c : text) {
        const sdlbackend::Glyph& g = atlas.glyphs[static_cast<unsigned char>(c)];
        if (g.width > 0 && g.height > 0) {
            float gx = static_cast<float>(pen + g.left), gy = static_cast<float>(atlas.ascender - g.top);
            float x0 = ox + gx * state.scalex, y0 = oy + gy * state.scaley;
            glyphs.push_back({x0, y0, x0 + static_cast<float>(g.width) * state.scalex,
                              y0 + static_cast<float>(g.height) * state.scaley, static_cast<float>(g.atlasx) * invw,
                              static_cast<float>(g.atlasy) * invh, static_cast<float>(g.atlasx + g.width) * invw,
                              static_cast<float>(g.atlasy + g.height) * invh});
        }
        pen += g.advance;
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
    return font ? sdlbackend::textadvance(font->atlas, text) : 0;
}

}  // namespace plat
