/*
 * Builds shapes as an inside test on picture coordinates paired with a bounding box, combines them
 * by set operations on those tests, and paints them antialiased. A combined shape keeps copies of
 * its parts and calls their tests on every sample, so deep unions cost more per sample but share
 * no state. paint visits only the canvas pixels inside the shape's box, so a box must enclose all
 * that its test accepts, or the rest is cut off.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 16 samples per canvas pixel, so coverage comes in steps of 1/16.
constexpr int grid = 4;  // samples per pixel side

Box boxunion(Box a, Box b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box boxintersection(Box a, Box b)
{
    // Comes out inverted when the boxes do not overlap; paint then visits no pixel, since its loop
    // bounds cross.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

double distancetosegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Projects p onto the line and clamps to the segment's ends; a segment of zero length measures
    // to its one point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

Shape rect(double x, double y, double w, double h)
{
    // Half-open: a rectangle 10 wide at x 0 takes samples from 0 up to but not including 10, so
    // rectangles side by side never share a sample.
    return {[=](double px, double py) { return px >= x && px < x + w && py >= y && py < y + h; },
            {x, y, x + w, y + h}};
}

Shape roundedrect(double x, double y, double w, double h, double radius)
{
    // The radius is limited to half the shorter side: 18 on a box 20 tall becomes 10.
    const double r = std::min({radius, w / 2, h / 2});
    return {[=](double px, double py) {
                if (px < x || px >= x + w || py < y || py >= y + h)
                    return false;
                // Distance from the inner rectangle whose corners are the arcs' centres.
                const double qx = std::max({x + r - px, px - (x + w - r), 0.0});
                const double qy = std::max({y + r - py, py - (y + h - r), 0.0});
                // q is 0 inside the inner rectangle; in a corner it is the sample's offset from
                // that corner's arc centre, so the test keeps the corner round.
                return qx * qx + qy * qy <= r * r;
            },
            {x, y, x + w, y + h}};
}

Shape ellipse(double cx, double cy, double rx, double ry)
{
    return {[=](double px, double py) {
                const double u = (px - cx) / rx, v = (py - cy) / ry;
                return u * u + v * v <= 1;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }

Shape polygon(std::vector<Point> points)
{
    // The box starts from the first point, so the list must not be empty.
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points)
        box = boxunion(box, {p.x, p.y, p.x, p.y});
    return {
        [pts = std::move(points)](double px, double py) {
            bool in = false;
            // Even-odd test: each edge crossed by a ray going right from the sample flips `in`,
            // and j trailing i makes the last edge close back to the first point. A vertex on the
            // ray counts once because one side compares strictly, and horizontal edges never pass
            // the test, so the division never meets 0.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point a = pts[i], b = pts[j];
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        },
        box};
}

Shape segment(Point a, Point b, double halfwidth)
{
    return {[=](double px, double py) {
                return distancetosegment({px, py}, a, b) <= halfwidth;
            },
            {std::min(a.x, b.x) - halfwidth, std::min(a.y, b.y) - halfwidth,
             std::max(a.x, b.x) + halfwidth, std::max(a.y, b.y) + halfwidth}};
}

Shape arc(double cx, double cy, double r, double from, double to, double halfwidth)
{
    const double rad = std::numbers::pi / 180;
    const Point first{cx + r * std::cos(from * rad), cy + r * std::sin(from * rad)};
    const Point last{cx + r * std::cos(to * rad), cy + r * std::sin(to * rad)};
    return {[=](double px, double py) {
                double angle = std::atan2(py - cy, px - cx) / rad;
                // Raises the sample's angle to `from` or just past it: with from −150 and to −125,
                // a sample at −160 becomes 200, lies past `to`, and counts only if it falls inside
                // a cap.
                while (angle < from)
                    angle += 360;
                if (angle <= to)
                    return std::abs(std::hypot(px - cx, py - cy) - r) <= halfwidth;
                // Round caps at both ends.
                return std::hypot(px - first.x, py - first.y) <= halfwidth ||
                       std::hypot(px - last.x, py - last.y) <= halfwidth;
            },
            {cx - r - halfwidth, cy - r - halfwidth, cx + r + halfwidth, cy + r + halfwidth}};
}

Shape unite(const Shape& a, const Shape& b)
{
    return {[a, b](double x, double y) { return a.inside(x, y) || b.inside(x, y); },
            boxunion(a.bounds, b.bounds)};
}

Shape intersect(const Shape& a, const Shape& b)
{
    return {[a, b](double x, double y) { return a.inside(x, y) && b.inside(x, y); },
            boxintersection(a.bounds, b.bounds)};
}

Shape subtract(const Shape& a, const Shape& b)
{
    // The result keeps a's box, which may be larger than needed but never too small.
    return {[a, b](double x, double y) { return a.inside(x, y) && !b.inside(x, y); }, a.bounds};
}

Shape roundedoutline(double x, double y, double w, double h, double radius, double thickness)
{
    // The inner rectangle's radius shrinks by the thickness so the ring stays even round the
    // corners: radius 5 and thickness 1.4 give an inner radius of 3.6.
    return subtract(roundedrect(x, y, w, h, radius),
                    roundedrect(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness,
                                std::max(radius - thickness, 0.0)));
}

void paint(Canvas& canvas, const Shape& shape, Rgba colour)
{
    paint(canvas, shape, [colour](double, double) { return colour; });
}

void paint(Canvas& canvas, const Shape& shape,
           const std::function<Rgba(double x, double y)>& colour)
{
    // Shapes are in picture pixels; each canvas pixel is sampled at its own grid.
    const double k = canvas.scale;
    // The box in canvas pixels: scaled, widened outward by floor and ceil, then clipped to the
    // canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.bounds.x0 * k)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.bounds.y0 * k)));
    const int x1 = std::min(canvas.width, static_cast<int>(std::ceil(shape.bounds.x1 * k)));
    const int y1 = std::min(canvas.height, static_cast<int>(std::ceil(shape.bounds.y1 * k)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples at the centres of a 4 x 4 grid inside the canvas pixel, taken back
                    // to picture coordinates: at scale 2 the first sample of canvas pixel 10 is at
                    // (10 + 0.125) / 2 = 5.0625.
                    const double px = (x + (sx + 0.5) / grid) / k, py = (y + (sy + 0.5) / grid) / k;
                    if (!shape.inside(px, py))
                        continue;
                    const Rgba c = colour(px, py);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                    ++hits;
                }
            if (hits == 0)
                continue;
            // The colour is averaged over the samples that hit, and the share of hits sets the
            // coverage: 8 hits of 16 blend at half the average colour's alpha.
            const Rgba average{sum.r / hits, sum.g / hits, sum.b / hits, sum.a / hits};
            blendpixel(canvas, x, y, average, static_cast<double>(hits) / (grid * grid));
        }
}
