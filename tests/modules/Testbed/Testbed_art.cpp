// Plain colours: the host tests read geometry, not looks.
#include <cstdint>

#include "tools/artgen/art.h"

namespace {

using artgen::Canvas;

// Paints flat-coloured bitmaps and generates one tone for the Testbed module. The table at the end
// ties each resource id or name to a painter, and for bitmaps also to a size. Painters share no
// state: each sets a colour on the canvas it is given and then draws through cairo, over the whole
// surface or shape by shape. Several rely on the size given in the table, so change the two
// together.
void fill(Canvas& canvas, artgen::Rgb colour) {
    canvas.set_colour(colour);
    cairo_paint(canvas.cr());
}
void grey(Canvas& c) { fill(c, {90, 90, 90}); }
void white(Canvas& c) { fill(c, {250, 250, 250}); }
void red(Canvas& c) { fill(c, {220, 30, 30}); }
void green(Canvas& c) { fill(c, {30, 200, 30}); }
void blue(Canvas& c) { fill(c, {40, 60, 220}); }
void yellow(Canvas& c) { fill(c, {230, 220, 40}); }
// A short looping tone: the .gau carries waves, with their loop, as named WAVE resources.
void chime(artgen::Wave& w) {
    // Four rising ramps of 16 samples: i % 16 - 8 runs from -8 to 7, giving -16000 to 14000, which
    // fits in 16 bits.
    for (int i = 0; i < 64; ++i) w.samples.push_back(static_cast<std::int16_t>((i % 16 - 8) * 2000));
    // Counting both ends, 16 to 47 spans two whole ramps, so going back from 47 to 16 makes the
    // same 14000 to -16000 step as between ramps.
    w.loop = artgen::Wave::Loop{16, 47};
}
// The radius is half the width, so on a square canvas the disc touches all four edges and the
// corners stay unpainted. Its colour is one step off black, which keeps its pixel values distinct
// from those corners.
void round_window(Canvas& c) {
    c.set_colour({1, 1, 1});
    cairo_arc(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0, 0, 6.2832);
    cairo_fill(c.cr());
}

// Paints a rectangle of `c` in one colour.
void box(Canvas& c, double x, double y, double w, double h, artgen::Rgb colour) {
    c.set_colour(colour);
    cairo_rectangle(c.cr(), x, y, w, h);
    cairo_fill(c.cr());
}
// Grey but for a black (unpainted) 20 x 20 corner at the top left.
void frames_face(Canvas& c) {
    // On a 100 x 90 canvas this covers 80 x 20 beside the corner, and the next box the 100 x 70
    // below.
    box(c, 20, 0, c.width() - 20, 20, {90, 90, 90});
    box(c, 0, 20, c.width(), c.height() - 20, {90, 90, 90});
}
// Half the width also serves as the height of each quarter, so the canvas must be square.
void quadrants(Canvas& c) {
    const double half = c.width() / 2.0;
    box(c, 0, 0, half, half, {220, 30, 30});
    box(c, half, 0, half, half, {30, 200, 30});
    box(c, 0, half, half, half, {40, 60, 220});
    box(c, half, half, half, half, {230, 220, 40});
}
// Leaves a 4 x 4 corner at the top left unpainted.
void window_without_corner(Canvas& c) {
    box(c, 4, 0, c.width() - 4, 4, {250, 250, 250});
    box(c, 0, 4, c.width(), c.height() - 4, {250, 250, 250});
}
void red_green_halves(Canvas& c) {
    box(c, 0, 0, c.width() / 2.0, c.height(), {220, 30, 30});
    box(c, c.width() / 2.0, 0, c.width() / 2.0, c.height(), {30, 200, 30});
}
void four_bands(Canvas& c) {
    const artgen::Rgb bands[] = {{220, 30, 30}, {30, 200, 30}, {40, 60, 220}, {230, 220, 40}};
    // Bands are 10 rows high whatever the canvas, so four fill exactly the 40 rows of bitmap 430.
    for (int k = 0; k < 4; ++k) box(c, 0, 10 * k, c.width(), 10, bands[k]);
}

// Ids can be reached by offset: the lifecycle test expects image 1 of an icon at 213, which is 210
// + 3.
const artgen::ModuleArt art{"Testbed",
                            {
                                artgen::bitmap(100, 100, 100, 8, grey),
                                artgen::bitmap(101, 40, 10, 8, white),
                                artgen::bitmap(200, 80, 80, 8, grey),
                                artgen::bitmap(210, 10, 10, 8, red),
                                artgen::bitmap(213, 10, 10, 4, green),
                                artgen::bitmap(220, 10, 10, 8, blue),
                                artgen::bitmap(300, 120, 120, 8, grey),
                                artgen::bitmap(310, 60, 20, 8, yellow),
                                artgen::bitmap(311, 40, 20, 8, white),
                                artgen::bitmap(320, 64, 64, 8, blue),
                                artgen::bitmap(321, 32, 32, 8, round_window),
                                artgen::bitmap(330, 8, 8, 8, red),
                                artgen::bitmap(331, 8, 8, 8, green),
                                artgen::bitmap("tape_mark", 12, 6, 4, yellow),
                                artgen::wave("chime", chime),
                                artgen::bitmap(400, 100, 90, 8, frames_face),
                                artgen::bitmap(410, 40, 40, 8, quadrants),
                                artgen::bitmap(413, 16, 16, 8, window_without_corner),
                                artgen::bitmap(420, 20, 10, 8, red_green_halves),
                                artgen::bitmap(421, 40, 10, 8, white),
                                artgen::bitmap(430, 10, 40, 8, four_bands),
                                artgen::bitmap(431, 10, 10, 8, white),
                                artgen::bitmap(440, 8, 8, 8, red),
                                artgen::bitmap(443, 8, 8, 8, green),
                            }};

}  // namespace
