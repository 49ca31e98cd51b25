/*
 * Resizes an RGBA picture by area averaging. spans works out, for each axis on its own, which
 * source pixels overlap each new pixel and by what fraction. resample then weights each source
 * pixel by the product of its two axis fractions. Colours are averaged weighted by alpha, so
 * transparent pixels add no colour. An unchanged size returns a copy.
 */
#include "platform/sdl/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sdlbackend {

namespace {

// How much of each old pixel along one axis falls into each new pixel: for new pixel i, the old
// pixels first[i] .. and their weights, summing to 1.
struct Spans {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

// step is source pixels per new pixel. For 3 to 2, step is 1.5: new pixel 0 covers [0,1.5), taking
// old 0 at 2/3 and old 1 at 1/3. For 2 to 4, step is 0.5 and each new pixel takes one old pixel at
// weight 1.
Spans spans(int from, int to) {
    Spans s;
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; i++) {
        // The clamp stops the last span from reaching past the source through rounding.
        const double a = i * step, b = std::min((i + 1) * step, static_cast<double>(from));
        const int first = static_cast<int>(std::floor(a));
        std::vector<double> w;
        for (int k = first; k < b; k++) w.push_back((std::min<double>(k + 1, b) - std::max<double>(k, a)) / step);
        s.first.push_back(first);
        s.weights.push_back(std::move(w));
    }
    return s;
}

}  // namespace

Picture resample(const Picture& from, int width, int height) {
    if (width == from.width && height == from.height) return from;
    const Spans across = spans(from.width, width), down = spans(from.height, height);
    Picture out;
    out.width = width, out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            double sum[4] = {0, 0, 0, 0};  // colour times alpha, and alpha
            for (std::size_t j = 0; j < down.weights[y].size(); j++)
                for (std::size_t i = 0; i < across.weights[x].size(); i++) {
                    const double w = down.weights[y][j] * across.weights[x][i];
                    const unsigned char* p =
                        &from.rgba[(static_cast<std::size_t>(down.first[y] + static_cast<int>(j)) * from.width +
                                    across.first[x] + static_cast<int>(i)) *
                                   4];
                    const double a = w * p[3];
                    for (int c = 0; c < 3; c++) sum[c] += a * p[c];
                    sum[3] += a;
                }
            unsigned char* q = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // With no alpha under it, the pixel stays transparent black from the assign.
            if (sum[3] <= 0) continue;
            for (int c = 0; c < 3; c++)
                q[c] = static_cast<unsigned char>(std::lround(std::min(sum[c] / sum[3], 255.0)));
            // With weights summing to 1, this is the area-weighted mean alpha.
            q[3] = static_cast<unsigned char>(std::lround(std::min(sum[3], 255.0)));
        }
    return out;
}

}  // namespace sdlbackend
