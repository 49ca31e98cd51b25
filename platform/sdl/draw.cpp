// Drawing state and the shapes and images of platform/platform.h, handed to the renderer in screen
// pixels: layout pixels times the window's scale.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/draw_state.h"
#include "platform/sdl/images.h"
#include "platform/sdl/line_geometry.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/window.h"

namespace sdlbackend {
DrawState drawstate;
}

namespace plat {

using sdlbackend::drawstate;

static sdlbackend::Rgba clearcolour{0, 0, 0, 255};

static std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

void setclearcolour(int r, int g, int b) { clearcolour = {channel(r), channel(g), channel(b), 255}; }

void clearframe() { sdlbackend::clearpicture(clearcolour); }

void setcolour(int r, int g, int b) {
    drawstate.colour.r = channel(r), drawstate.colour.g = channel(g), drawstate.colour.b = channel(b);
}

void setalpha(float alpha) {
    float a = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
    drawstate.colour.a = static_cast<std::uint8_t>(std::lround(a * 255.0f));
}

void setscale(float x, float y) { drawstate.scalex = x, drawstate.scaley = y; }

void setlinewidth(float width) { drawstate.linewidth = width; }

// The renderer always blends by alpha; drawing opaque pixels at alpha 1 is the same as drawing solid.
void setblendalpha() {}

void fillrect(float x, float y, float w, float h) {
    const float s = sdlbackend::windowscale();
    sdlbackend::addrect(x * s, y * s, (x + w) * s, (y + h) * s, drawstate.colour);
}

void drawline(float x1, float y1, float x2, float y2) {
    const float s = sdlbackend::windowscale();
    float corners[8];
    if (s != 1 && (x1 == x2 || y1 == y2)) {
        // Level and upright lines are as many whole screen pixels wide wherever they lie.
        sdlbackend::screenlinequad(x1, y1, x2, y2, drawstate.linewidth, s, corners);
    } else {
        sdlbackend::linequad(x1, y1, x2, y2, drawstate.linewidth, corners);
        for (float& c : corners) c *= s;
    }
    sdlbackend::addquad(corners, drawstate.colour);
}

void drawimage(Image image, float x, float y) {
    const sdlbackend::LoadedImage* loaded = sdlbackend::findimage(image.id);
    if (!loaded) return;
    // Whole-pixel corners keep unscaled images sharp under linear filtering.
    const float s = sdlbackend::windowscale();
    float x0 = std::floor(x + 0.5f), y0 = std::floor(y + 0.5f);
    if (s != 1) {
        x0 = static_cast<float>(sdlbackend::screenedge(x0, s));
        y0 = static_cast<float>(sdlbackend::screenedge(y0, s));
    }
    float x1 = x0 + static_cast<float>(loaded->screenwidth) * drawstate.scalex;
    float y1 = y0 + static_cast<float>(loaded->screenheight) * drawstate.scaley;
    sdlbackend::addimage(loaded->texture, x0, y0, x1, y1, 0, 0, 1, 1, drawstate.colour);
}

}  // namespace plat
