// Pictures made smaller for a scaled window: each new pixel is the average of the area of the old
// picture it covers, weighted by alpha, so see-through pixels lend no colour to their neighbours.
#pragma once

#include "platform/sdl/png_decode.h"

namespace sdlbackend {

// The picture at width x height (each at least 1), from a picture at least as large. The same
// size gives the same pixels.
Picture resample(const Picture& from, int width, int height);

}  // namespace sdlbackend
