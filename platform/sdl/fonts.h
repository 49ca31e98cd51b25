// The loaded fonts, rasterised for the window's scale.
#pragma once

namespace sdlbackend {

// Rasterises every font again at its size times the window's new scale.
void scalefonts(float scale);

}  // namespace sdlbackend
