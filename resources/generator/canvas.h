// A picture being drawn: straight (not premultiplied) RGBA in floating point, composited with
// "over". Shapes and text paint into it; the PNG writer turns it into 8-bit rows at the end.
#pragma once

#include <vector>

struct Rgba {
    double r = 0, g = 0, b = 0;  // 0..255
    double a = 1;                // 0..1
};

// Drawing code places shapes and text in the picture's own pixels; a canvas made at a larger scale
// holds as many more pixels a side, so the same drawing comes out sharper for a scaled window.
struct Canvas {
    int width = 0;  // pixels of the canvas, the picture's size times scale
    int height = 0;
    double scale = 1;          // canvas pixels a side per picture pixel
    std::vector<Rgba> pixels;  // row by row from the top, all transparent at first
};

// Pictures made from now on are drawn at this scale (1 at first).
void setcanvasscale(double scale);
// A picture of width x height, at the scale in force.
Canvas makecanvas(int width, int height);

// Lays colour c over canvas pixel (x, y) with its alpha scaled by coverage (0..1); ignores pixels
// outside.
void blendpixel(Canvas& canvas, int x, int y, Rgba c, double coverage);

// Colour between a and b, t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, double t);

// The colour darkened (factor < 1) or lightened towards white (factor > 1), alpha kept.
Rgba shade(Rgba c, double factor);
