#include "platform/sdl/scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/platform.h"

namespace sdlbackend {

float nearestscale(double wanted) {
    float best = plat::scales[0];
    for (float s : plat::scales)
        if (std::abs(s - wanted) <= std::abs(best - wanted)) best = s;
    return best;
}

bool readscalenumber(const char* text, double& out) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    double v = 0;
    const auto [stop, error] = std::from_chars(text, end, v, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

ScaleChoice choosescale(float option, const char* nuboscale, const char* gdkscale, const char* xftdpi) {
    ScaleChoice c;
    if (option > 0) {
        c.scale = nearestscale(option);
        return c;
    }
    // Each setting given but not a number is said once, and counts as not given.
    auto read = [&c](const char* name, const char* text, double& v) {
        if (!text || !*text) return false;
        if (readscalenumber(text, v)) return true;
        c.warning += std::string(c.warning.empty() ? "" : "; ") + name + " \"" + text + "\" is not a scale";
        return false;
    };
    double v = 1, gdk = 1, dpi = 96;
    if (read("NUBO_SCALE", nuboscale, v)) {
        c.scale = nearestscale(v);
        return c;
    }
    const bool withgdk = read("GDK_SCALE", gdkscale, gdk), withdpi = read("Xft.dpi", xftdpi, dpi);
    c.scale = withgdk || withdpi ? nearestscale(gdk * dpi / 96) : 1;
    return c;
}

float fittingscale(float wanted, int width, int height, int usablewidth, int usableheight) {
    for (auto s = std::rbegin(plat::scales); s != std::rend(plat::scales); ++s)
        if (*s <= wanted && screensize(width, *s) <= usablewidth && screensize(height, *s) <= usableheight) return *s;
    return 0;
}

// The layout's far edge is where its last pixel's screen pixels end: a screen pixel whose centre
// lies on that edge belongs to no layout pixel, so the screen stops before it.
int screensize(int layout, float scale) { return screenedge(static_cast<float>(layout), scale); }

int screenedge(float layout, float scale) {
    // Far off the screen is as good as a billion pixels; not a number counts as far left.
    constexpr double far = 1e9;
    const double v = std::ceil(static_cast<double>(layout) * scale - 0.5);
    return static_cast<int>(v < far ? (v > -far ? v : -far) : (v >= far ? far : -far));
}

int layoutpixel(int screen, float scale) { return static_cast<int>(std::floor((screen + 0.5) / scale)); }

int layoutsize(int screen, float scale) { return screen > 0 ? layoutpixel(screen - 1, scale) + 1 : 0; }

rendercache::Box screenbox(const rendercache::Box& b, float scale, int width, int height) {
    return rendercache::Box{std::clamp(screenedge(static_cast<float>(b.x0), scale), 0, width),
                            std::clamp(screenedge(static_cast<float>(b.y0), scale), 0, height),
                            std::clamp(screenedge(static_cast<float>(b.x1), scale), 0, width),
                            std::clamp(screenedge(static_cast<float>(b.y1), scale), 0, height)};
}

}  // namespace sdlbackend
