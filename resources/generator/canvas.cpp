/*
 * Holds the scale that every new canvas takes and does the work at pixel level: making a
 * transparent canvas sized by that scale, laying one colour over a pixel with straight alpha, and
 * mixing or shading colours. setcanvasscale must come before makecanvas to take effect; canvases
 * already made keep the scale they were made with.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace {

double canvasscale = 1;

}  // namespace

void setcanvasscale(double scale) { canvasscale = scale; }

Canvas makecanvas(int width, int height)
{
    Canvas canvas;
    // Rounded, not truncated: a 135-wide picture at scale 3 is 405 pixels, and at 1.5 a width of
    // 25 gives 37.5, which lround takes to 38.
    canvas.width = static_cast<int>(std::lround(width * canvasscale));
    canvas.height = static_cast<int>(std::lround(height * canvasscale));
    canvas.scale = canvasscale;
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, Rgba{0, 0, 0, 0});
    return canvas;
}

void blendpixel(Canvas& canvas, int x, int y, Rgba c, double coverage)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || coverage <= 0)
        return;
    Rgba& d = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
    // Straight-alpha over: a source of alpha 0.5 over an opaque pixel gives outa = 0.5 + 1 × 0.5 =
    // 1, and each channel is half source, half destination; dividing by outa keeps the stored
    // colour unpremultiplied.
    const double sa = c.a * std::min(coverage, 1.0);
    const double outa = sa + d.a * (1 - sa);
    // When both the source and the pixel are transparent there is nothing to weigh, and the
    // division would be by zero.
    if (outa <= 0)
        return;
    const double keep = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * keep) / outa;
    d.g = (c.g * sa + d.g * keep) / outa;
    d.b = (c.b * sa + d.b * keep) / outa;
    d.a = outa;
}

Rgba mix(Rgba a, Rgba b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, double factor)
{
    if (factor <= 1)
        return {c.r * factor, c.g * factor, c.b * factor, c.a};
    // Factors above 2 clamp to white; shade(c, 1.15) moves 15% of the way from c to white.
    const double t = std::min(factor - 1, 1.0);
    return mix(c, Rgba{255, 255, 255, c.a}, t);
}
