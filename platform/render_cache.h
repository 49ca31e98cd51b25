// The render cache: a frame's quads hashed into a grid of square cells, so that a frame redraws only
// the cells whose drawing changed. A backend hands it every quad it collects, in drawing order, and
// at the end of the frame redraws the rectangles it returns, clipped, into the picture it keeps; an
// unchanged frame returns none. Both backends use it, so the fake one shows what the real one redraws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rendercache {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels x0..x1-1 by y0..y1-1
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool operator==(const Box&) const = default;
};

// How a quad's pixels depend on what lies under them. A frame drawn over the picture without a
// clear changes the picture again each time it is drawn unless each of its see-through quads lies on
// an opaque rectangle drawn earlier in the same frame.
enum class Ink : std::uint8_t {
    cover,  // an axis-aligned rectangle of one opaque colour
    solid,  // each pixel replaced whole or left alone: opaque colours, unscaled two-level images
    blend,  // partly see-through pixels: smoothed glyph edges, scaled images
};

std::uint64_t hashbytes(const void* data, std::size_t size, std::uint64_t seed = 0);

class Cache {
public:
    static constexpr int cell = 64;  // pixels a side

    void resize(int width, int height);  // the picture is unknown: the next frame redraws everything
    void forget();                       // the same, for a picture changed behind the cache's back
    void clear(std::uint32_t colour);    // the frame starts over in this colour, dropping its quads
    // A quad within x0..x1 by y0..y1 (pixel edges); `hash` stands for everything that sets its pixels.
    void add(float x0, float y0, float x1, float y1, std::uint64_t hash, Ink ink);
    std::size_t size() const { return quads.size(); }

    // Ends the frame: disjoint rectangles to redraw, in which every quad of the frame that meets them
    // is drawn again (after the clear, if the frame cleared). Empty when the picture stays as it is.
    // After a cleared frame like it, a cleared frame redraws within its changed cells only the pixels
    // its new and dropped quads may touch.
    const std::vector<Box>& finish();
    const std::vector<Box>& touched() const { return quads; }  // the pixels each quad may touch
    bool cleared() const { return framecleared; }

    // Cells the finished frame drew over with see-through quads on an unknown background, with the
    // hash of what it drew there: drawn again, their pixels may change once more. The backend may
    // compare each one's pixels with those it had after the last draw of the same hash, and settle
    // it when they stayed the same: blending the same colours again then changes nothing.
    struct Unsettled {
        int cell;
        std::uint64_t hash;
    };
    const std::vector<Unsettled>& unsettled() const { return restless; }
    Box cellbox(int cell) const;
    void settle(int cell);
    void startframe();  // after the backend drew the finished frame

private:
    Box cells(const Box& pixels) const;
    bool narrow();

    int width = 0, height = 0, cols = 0, rows = 0;
    std::vector<std::uint64_t> content;   // by cell: stands for its pixels; 0 unknown
    std::vector<std::uint64_t> lastover;  // by cell: what the last frame drawn over it drew there
    std::vector<char> settled;            // by cell: drawing lastover again changes nothing
    bool framecleared = false;
    std::uint32_t clearcolour = 0;
    std::vector<Box> quads, inner;  // inner: pixels a cover surely paints, empty for other quads
    std::vector<std::uint64_t> hashes;
    std::vector<Ink> inks;
    // Scratch of finish().
    std::vector<std::uint64_t> framehash;
    std::vector<char> drawn, steady, damaged;
    std::vector<int> coverhead, covernext, coverquad;
    std::vector<Box> rects, open, nextopen;
    std::vector<Unsettled> restless;
    // The last frame, when it was cleared and so is the whole picture; with the pixels the quads
    // that differ from it may touch, by cell, and the table that matches its quads by hash.
    bool lastwhole = false;
    std::uint32_t lastclear = 0;
    std::vector<Box> lastquads;
    std::vector<std::uint64_t> lasthashes;
    std::vector<Box> reach;
    std::vector<int> slotfirst, slothead, sameafter;
};

}  // namespace rendercache
