/*
 * Draws three item icons on 50 x 50 canvases with the shape painter. The grey no-icon badge and
 * the red question badge share one round-badge routine and differ only in caption, size and
 * colours. The warning sign is built directly: a dark filled triangle with thick rounded edges, a
 * yellow triangle inside it, and an exclamation mark.
 */
#include "icons.h"

#include "shapes.h"

namespace {

// The whole picture, used as the box the caption is centred in.
const Box whole{0, 0, 50, 50};

// A round badge: a rim, a face shaded from top to bottom, and a caption in the middle.
Canvas badge(CaptionFont* font, const char* caption, int size, Rgba rim, Rgba top, Rgba bottom,
             Rgba ink)
{
    Canvas canvas = makecanvas(50, 50);
    paint(canvas, circle(25, 25, 24), rim);
    // The gradient follows y over the picture's 50 pixels, so the face's top edge (y 2.5) is 5% of
    // the way to `bottom` and its lower edge (y 47.5) 95%.
    paint(canvas, circle(25, 25, 22.5),
          [top, bottom](double, double y) { return mix(top, bottom, y / 50); });
    drawcentred(canvas, font, caption, size, whole, ink);
    return canvas;
}

}  // namespace

Canvas drawnoicon(CaptionFont* font)
{
    return badge(font, "TAG", 15, Rgba{120, 122, 128}, Rgba{188, 190, 196}, Rgba{150, 152, 158},
                 Rgba{70, 72, 78, 1});
}

Canvas drawwarning()
{
    Canvas canvas = makecanvas(50, 50);
    const Point top{25, 5}, left{3, 44}, right{47, 44};
    // Stroking each edge with half-width 3 rounds the corners and grows the triangle, leaving a
    // dark border round the yellow one painted next.
    paint(
        canvas,
        unite(polygon({top, left, right}),
              unite(segment(top, left, 3), unite(segment(left, right, 3), segment(right, top, 3)))),
        Rgba{60, 50, 20});
    paint(canvas, polygon({{25, 9.5}, {7.5, 41.5}, {42.5, 41.5}}), Rgba{250, 200, 40});
    const Rgba mark{40, 34, 20};
    paint(canvas, segment({25, 20}, {25, 31}, 2.6), mark);
    paint(canvas, circle(25, 37, 2.6), mark);
    return canvas;
}

Canvas drawquestion(CaptionFont* font)
{
    return badge(font, "?", 32, Rgba{150, 24, 24}, Rgba{236, 70, 60}, Rgba{196, 36, 32},
                 Rgba{255, 255, 255, 1});
}
