// A cell's hash stands for its pixels. A cleared frame's cell hash folds the clear colour and the
// quads meeting the cell; it is redrawn when that differs from what the cell holds. A frame drawn
// over the picture redraws each cell it draws in, unless drawing it again is known to change
// nothing: the same quads as the last frame drawn over it, and none of them see-through on an
// unknown background.
// A pixel of a cleared frame is the clear colour under the quads that touch it, in order: after a
// cleared frame in the same colour, it can change only where a quad was added or dropped, as long
// as the quads both frames draw keep their order. So a changed cell is redrawn only where those
// quads reach (a flickering number, not the 64 x 64 pixels around it).
#include "platform/render_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rendercache {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return (h ^ (h >> 31)) | 1;  // never 0, which means unknown
}

// A pixel edge as a whole pixel, rounded down or up; NaN counts as the far left.
int edge(float v, bool up, int limit) {
    if (!(v > 0)) return 0;
    const float r = up ? std::ceil(v) : std::floor(v);
    return r >= static_cast<float>(limit) ? limit : static_cast<int>(r);
}

}  // namespace

std::uint64_t hashbytes(const void* data, std::size_t size, std::uint64_t seed) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = mix(seed, size);
    for (; size >= 8; p += 8, size -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h, w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    return mix(h, tail);
}

void Cache::resize(int w, int h) {
    width = std::max(w, 1), height = std::max(h, 1);
    cols = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    content.assign(static_cast<std::size_t>(cols * rows), 0);
    lastover.assign(content.size(), 0);
    settled.assign(content.size(), 0);
    lastwhole = false;
    startframe();
}

void Cache::forget() {
    lastwhole = false;
    std::fill(content.begin(), content.end(), 0);
    std::fill(lastover.begin(), lastover.end(), 0);
    std::fill(settled.begin(), settled.end(), 0);
}

Box Cache::cellbox(int c) const {
    const int x = c % cols * cell, y = c / cols * cell;
    return Box{x, y, std::min(x + cell, width), std::min(y + cell, height)};
}

void Cache::settle(int c) {
    if (c >= 0 && static_cast<std::size_t>(c) < settled.size()) settled[static_cast<std::size_t>(c)] = 1;
}

void Cache::startframe() {
    framecleared = false;
    quads.clear(), inner.clear(), hashes.clear(), inks.clear();
}

void Cache::clear(std::uint32_t colour) {
    startframe();
    framecleared = true;
    clearcolour = colour;
}

void Cache::add(float x0, float y0, float x1, float y1, std::uint64_t hash, Ink ink) {
    Box touch{edge(x0, false, width), edge(y0, false, height), edge(x1, true, width), edge(y1, true, height)};
    if (touch.x1 <= touch.x0 || touch.y1 <= touch.y0) touch = Box{};
    Box sure;
    if (ink == Ink::cover)
        sure = Box{edge(x0, true, width), edge(y0, true, height), edge(x1, false, width), edge(y1, false, height)};
    quads.push_back(touch);
    inner.push_back(sure);
    hashes.push_back(hash);
    inks.push_back(ink);
}

Box Cache::cells(const Box& p) const {
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return Box{};
    return Box{p.x0 / cell, p.y0 / cell, (p.x1 - 1) / cell + 1, (p.y1 - 1) / cell + 1};
}

// The pixels within changed cells that the quads this frame added or dropped may touch, by cell
// (`reach`); false when the last frame was not a whole picture in the same clear colour, or the
// quads of both frames changed their order.
bool Cache::narrow() {
    if (!lastwhole || lastclear != clearcolour) return false;
    // The last frame's quads by hash (open addressing), those of one hash chained in drawing order.
    std::size_t size = 16;
    while (size < 2 * lasthashes.size()) size *= 2;
    slotfirst.assign(size, -1);
    slothead.assign(size, -1);
    sameafter.assign(lasthashes.size(), -1);
    const auto slot = [&](std::uint64_t h) {
        std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & (size - 1);
        while (slotfirst[i] >= 0 && lasthashes[static_cast<std::size_t>(slotfirst[i])] != h) i = (i + 1) & (size - 1);
        return i;
    };
    for (std::size_t q = lasthashes.size(); q-- > 0;) {
        const std::size_t i = slot(lasthashes[q]);
        sameafter[q] = slothead[i];
        slothead[i] = slotfirst[i] = static_cast<int>(q);
    }
    reach.assign(content.size(), Box{});
    const auto extend = [&](const Box& b) {
        const Box c = cells(b);
        for (int y = c.y0; y < c.y1; y++)
            for (int x = c.x0; x < c.x1; x++) {
                const std::size_t i = static_cast<std::size_t>(y * cols + x);
                if (!damaged[i]) continue;
                const Box k = cellbox(static_cast<int>(i));
                const Box in{std::max(b.x0, k.x0), std::max(b.y0, k.y0), std::min(b.x1, k.x1), std::min(b.y1, k.y1)};
                Box& r = reach[i];
                r = r.x1 <= r.x0 ? in
                                 : Box{std::min(r.x0, in.x0), std::min(r.y0, in.y0), std::max(r.x1, in.x1),
                                       std::max(r.y1, in.y1)};
            }
    };
    int last = -1;
    for (std::size_t q = 0; q < quads.size(); q++) {
        const std::size_t i = slot(hashes[q]);
        const int m = slothead[i];
        if (m < 0) {
            extend(quads[q]);  // added
            continue;
        }
        if (m < last) return false;
        last = m;
        slothead[i] = sameafter[static_cast<std::size_t>(m)];
    }
    for (std::size_t i = 0; i < size; i++)
        for (int q = slothead[i]; q >= 0; q = sameafter[static_cast<std::size_t>(q)])
            extend(lastquads[static_cast<std::size_t>(q)]);  // dropped
    return true;
}

const std::vector<Box>& Cache::finish() {
    const std::size_t n = content.size();
    framehash.assign(n, framecleared ? mix(1, clearcolour) : 1);
    drawn.assign(n, framecleared);
    steady.assign(n, 1);
    coverhead.assign(n, -1);
    covernext.clear(), coverquad.clear();
    for (std::size_t q = 0; q < quads.size(); q++) {
        const Box c = cells(quads[q]);
        for (int y = c.y0; y < c.y1; y++)
            for (int x = c.x0; x < c.x1; x++) {
                const std::size_t i = static_cast<std::size_t>(y * cols + x);
                framehash[i] = mix(framehash[i], hashes[q]);
                drawn[i] = 1;
            }
        if (framecleared) continue;
        if (inks[q] == Ink::cover) {
            const Box s = cells(inner[q]);
            for (int y = s.y0; y < s.y1; y++)
                for (int x = s.x0; x < s.x1; x++) {
                    const std::size_t i = static_cast<std::size_t>(y * cols + x);
                    covernext.push_back(coverhead[i]);
                    coverquad.push_back(static_cast<int>(q));
                    coverhead[i] = static_cast<int>(coverquad.size()) - 1;
                }
        } else if (inks[q] == Ink::blend && c.x1 > c.x0) {
            // Drawn again, a see-through quad darkens what it already darkened, unless an opaque
            // rectangle of this frame lies under all of it.
            const Box& t = quads[q];
            bool under = false;
            for (int k = coverhead[static_cast<std::size_t>(c.y0 * cols + c.x0)]; k >= 0 && !under; k = covernext[k]) {
                const Box& s = inner[static_cast<std::size_t>(coverquad[k])];
                under = s.x0 <= t.x0 && s.y0 <= t.y0 && t.x1 <= s.x1 && t.y1 <= s.y1;
            }
            for (int y = c.y0; y < c.y1 && !under; y++)
                for (int x = c.x0; x < c.x1; x++) steady[static_cast<std::size_t>(y * cols + x)] = 0;
        }
    }
    damaged.assign(n, 0);
    restless.clear();
    for (std::size_t i = 0; i < n; i++) {
        if (!drawn[i]) continue;
        if (framecleared) {
            damaged[i] = framehash[i] != content[i];
            content[i] = framehash[i];
            lastover[i] = 0;
        } else if (lastover[i] != framehash[i] || !(steady[i] || settled[i])) {
            damaged[i] = 1;
            content[i] = content[i] ? mix(content[i], framehash[i]) : 0;
            lastover[i] = framehash[i];
            settled[i] = steady[i];
            if (!steady[i]) restless.push_back(Unsettled{static_cast<int>(i), framehash[i]});
        }
    }
    // Runs of damaged cells in each row; a run under one of the same columns lengthens it.
    rects.clear();
    open.clear();
    for (int y = 0; y < rows; y++) {
        nextopen.clear();
        for (int x = 0; x < cols;) {
            int end = x;
            while (end < cols && damaged[static_cast<std::size_t>(y * cols + end)]) end++;
            if (end == x) {
                x++;
                continue;
            }
            Box run{x * cell, y * cell, std::min(end * cell, width), std::min((y + 1) * cell, height)};
            auto above =
                std::find_if(open.begin(), open.end(), [&](const Box& r) { return r.x0 == run.x0 && r.x1 == run.x1; });
            if (above != open.end()) {
                run.y0 = above->y0;
                open.erase(above);
            }
            nextopen.push_back(run);
            x = end;
        }
        rects.insert(rects.end(), open.begin(), open.end());
        open.swap(nextopen);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    if (framecleared && narrow())
        for (Box& r : rects) {
            const Box c = cells(r);
            Box in{r.x1, r.y1, r.x0, r.y0};
            for (int y = c.y0; y < c.y1; y++)
                for (int x = c.x0; x < c.x1; x++) {
                    const int i = y * cols + x;
                    const Box& reached = reach[static_cast<std::size_t>(i)];
                    // A cell changed with no quad added or dropped there: a hash that collided.
                    const Box b = reached.x1 > reached.x0 ? reached : cellbox(i);
                    in =
                        Box{std::min(in.x0, b.x0), std::min(in.y0, b.y0), std::max(in.x1, b.x1), std::max(in.y1, b.y1)};
                }
            r = in;
        }
    lastwhole = framecleared;
    if (framecleared) {
        lastclear = clearcolour;
        lastquads.assign(quads.begin(), quads.end());
        lasthashes.assign(hashes.begin(), hashes.end());
    }
    // Every redraw pass costs a walk over the frame's quads: past a few, one box is cheaper. Redrawing
    // a cell that did not change is harmless, as drawing it again changes nothing.
    constexpr std::size_t mostrects = 8;
    if (rects.size() > mostrects) {
        Box all = rects.front();
        for (const Box& r : rects)
            all = Box{std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
        rects.assign(1, all);
    }
    return rects;
}

}  // namespace rendercache
