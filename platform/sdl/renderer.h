// The 2D renderer: drawing calls collect quads; a shown frame redraws, in drawing order, only the
// cells the render cache finds changed, into a picture kept offscreen, which is then shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render_cache.h"

namespace sdlbackend {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

void glsetup();  // once, after the OpenGL context is made current
// Linear filtering. A texture with an opaque white texel whose neighbours are white too (at solidx,
// solidy; -1: none) lends it to plain quads drawn next to its own.
unsigned maketexture(const unsigned char* rgba, int width, int height, int solidx = -1, int solidy = -1);

void freetexture(unsigned texture);

// The window's size in screen pixels, and the layout's scale on it: the picture turns black. In the
// window, the picture is the back buffer of a window that is never swapped, only copied from; else
// an offscreen texture. Shapes, images and text come in screen pixels; the render cache sees them
// in layout pixels.
void resizepicture(int width, int height, float scale, bool inwindow);
void clearpicture(Rgba colour);  // the frame starts over in this colour
void addrect(float x0, float y0, float x1, float y1, Rgba colour);
void addquad(const float corners[8], Rgba colour);  // corners in order around it
void addimage(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Rgba colour);
struct GlyphQuad {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};
// A text's glyphs as one command; `hash` stands for all that places and colours them.
void addtext(unsigned texture, const std::vector<GlyphQuad>& glyphs, Rgba colour, std::uint64_t hash);
bool renderframe();  // false when the picture stays as it was
void dropframe();    // lets the frame go undrawn: the picture and what the cache knows of it stay
const std::vector<rendercache::Box>& changedboxes();      // what the last renderframe changed, in screen pixels
void showpicture(int drawablewidth, int drawableheight);  // an offscreen picture into the back buffer

}  // namespace sdlbackend
