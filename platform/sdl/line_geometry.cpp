// A line is drawn as the quad that covers exactly the pixels a Bresenham line with square ends
// would light: pixel centres are at +0.5, and each end reaches half a pixel beyond its centre.
#include "platform/sdl/line_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/scale.h"

namespace sdlbackend {

void linequad(float x1, float y1, float x2, float y2, float width, float corners[8]) {
    float ax = x1 + 0.5f, ay = y1 + 0.5f, bx = x2 + 0.5f, by = y2 + 0.5f;
    float dx = bx - ax, dy = by - ay;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f) {
        dx /= len, dy /= len;
    } else {
        dx = 1.0f, dy = 0.0f;
    }
    // half a pixel past each end, half the width to each side
    ax -= dx * 0.5f, ay -= dy * 0.5f;
    bx += dx * 0.5f, by += dy * 0.5f;
    float nx = -dy * width * 0.5f, ny = dx * width * 0.5f;
    corners[0] = ax + nx, corners[1] = ay + ny;
    corners[2] = bx + nx, corners[3] = by + ny;
    corners[4] = bx - nx, corners[5] = by - ny;
    corners[6] = ax - nx, corners[7] = ay - ny;
}

void screenlinequad(float x1, float y1, float x2, float y2, float width, float scale, float corners[8]) {
    const bool level = y1 == y2;
    // Along the line, from the first pixel's edge to the last one's; across, the band of its width.
    const float from = level ? std::min(x1, x2) : std::min(y1, y2),
                to = (level ? std::max(x1, x2) : std::max(y1, y2)) + 1;
    const float middle = (level ? y1 : x1) + 0.5f;
    const float a = static_cast<float>(screenedge(from, scale)), b = static_cast<float>(screenedge(to, scale));
    const float c = static_cast<float>(screenedge(middle - width * 0.5f, scale));
    const float d = c + static_cast<float>(std::max(1L, std::lround(width * scale)));
    const float k[8] = {a, c, b, c, b, d, a, d};
    for (int i = 0; i < 8; i += 2) {
        corners[i] = level ? k[i] : k[i + 1];
        corners[i + 1] = level ? k[i + 1] : k[i];
    }
}

}  // namespace sdlbackend
