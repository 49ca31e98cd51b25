// Layout pixels and screen pixels. The program lays everything out in layout pixels; the window
// shows each of them as `scale` screen pixels a side (one of plat::scales). A screen pixel belongs
// to the layout pixel that holds its centre, as the GL fills a quad's pixels by their centres, so
// drawing and the mouse agree on every pixel. No SDL here: these are the rules alone.
#pragma once

#include <string>

#include "platform/render_cache.h"

namespace sdlbackend {

// The allowed scale nearest to `wanted`; halfway between two, the larger.
float nearestscale(double wanted);

// A plain decimal number ("2", "1.5", "144.0") that is finite and above 0; false for anything else.
bool readscalenumber(const char* text, double& out);

struct ScaleChoice {
    float scale = 1;
    std::string warning;  // a setting that was not a number and was passed over, "" when none
};
// The scale wanted, in this order: the command line's (0 when not given); NUBO_SCALE; GDK_SCALE
// times the Xft.dpi resource / 96, either alone counting too (as 1 or 96 for the other); else 1.
// Environment values go to the nearest allowed scale. A null text is a setting that is not there.
ScaleChoice choosescale(float option, const char* nuboscale, const char* gdkscale, const char* xftdpi);

// The largest allowed scale up to `wanted` at which a width x height window fits in the usable
// area; 0 when none does, not even 1.
float fittingscale(float wanted, int width, int height, int usablewidth, int usableheight);

int screensize(int layout, float scale);    // screen pixels that hold `layout` layout pixels whole
int screenedge(float layout, float scale);  // the first screen pixel at or right of a layout edge
int layoutpixel(int screen, float scale);   // the layout pixel a screen pixel belongs to
int layoutsize(int screen, float scale);    // layout pixels that `screen` screen pixels show
// The screen pixels of layout pixels x0..x1-1 by y0..y1-1, within a screen of width by height.
rendercache::Box screenbox(const rendercache::Box& layout, float scale, int width, int height);

}  // namespace sdlbackend
