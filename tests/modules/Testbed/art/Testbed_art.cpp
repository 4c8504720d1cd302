// Plain colours: the host tests read geometry, not looks.
#include <cstdint>

#include "paint/painter.h"

namespace testbed::art {

using namespace paint;

namespace {

void fill(Canvas& canvas, Colour colour) {
    canvas.set_colour(colour);
    cairo_paint(canvas.cr());
}

// Paints a rectangle of `c` in one colour.
void box(Canvas& c, double x, double y, double w, double h, Colour colour) {
    c.set_colour(colour);
    cairo_rectangle(c.cr(), x, y, w, h);
    cairo_fill(c.cr());
}

}  // namespace

void grey(Canvas& c) { fill(c, {90, 90, 90}); }
void white(Canvas& c) { fill(c, {250, 250, 250}); }
void red(Canvas& c) { fill(c, {220, 30, 30}); }
void green(Canvas& c) { fill(c, {30, 200, 30}); }
void blue(Canvas& c) { fill(c, {40, 60, 220}); }
void yellow(Canvas& c) { fill(c, {230, 220, 40}); }
// A short tone; the manifest loops it. The .gau carries waves, with their loop, as named WAVE
// resources.
void chime(Wave& w) {
    for (int i = 0; i < 64; ++i) w.samples.push_back(static_cast<std::int16_t>((i % 16 - 8) * 2000));
}
void round_window(Canvas& c) {
    c.set_colour({1, 1, 1});
    cairo_arc(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0, 0, 6.2832);
    cairo_fill(c.cr());
}
// Grey but for a black (unpainted) 20 x 20 corner at the top left.
void frames_face(Canvas& c) {
    box(c, 20, 0, c.width() - 20, 20, {90, 90, 90});
    box(c, 0, 20, c.width(), c.height() - 20, {90, 90, 90});
}
void quadrants(Canvas& c) {
    const double half = c.width() / 2.0;
    box(c, 0, 0, half, half, {220, 30, 30});
    box(c, half, 0, half, half, {30, 200, 30});
    box(c, 0, half, half, half, {40, 60, 220});
    box(c, half, half, half, half, {230, 220, 40});
}
void window_without_corner(Canvas& c) {
    box(c, 4, 0, c.width() - 4, 4, {250, 250, 250});
    box(c, 0, 4, c.width(), c.height() - 4, {250, 250, 250});
}
void red_green_halves(Canvas& c) {
    box(c, 0, 0, c.width() / 2.0, c.height(), {220, 30, 30});
    box(c, c.width() / 2.0, 0, c.width() / 2.0, c.height(), {30, 200, 30});
}
void four_bands(Canvas& c) {
    const Colour bands[] = {{220, 30, 30}, {30, 200, 30}, {40, 60, 220}, {230, 220, 40}};
    for (int k = 0; k < 4; ++k) box(c, 0, 10 * k, c.width(), 10, bands[k]);
}

}  // namespace testbed::art
