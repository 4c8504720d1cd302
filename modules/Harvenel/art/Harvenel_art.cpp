// The barometric altimeter's artwork: a black flanged case with the pressure knob below it, a
// dark disc in millimetres of mercury that turns behind the dial's window, the dial in metres
// (Russian) and in feet (English), the two triangular indexes and the two hands. Sized so that
// numerals and captions read at the gauge's default width.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Harvenel_resources.h"
#include "modules/Harvenel/Harvenel_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace harvenel::art {

using namespace paint;

namespace {

constexpr double bitmap_px = case_bitmap_width;

const ArcScale hand_dial(dial_pivot, hand_scale);
const Point pivot = hand_dial.pivot();

constexpr double bezel_outer_radius = 149;
constexpr double face_radius = 141;          // the dial; the case's bezel shows beyond it
constexpr double mark_outer_radius = 137;
constexpr double major_mark_length = 9.5;     // the long hand's tip points at the marks from just inside
constexpr double digit_outer_radius = 124.5;  // inside the marks and clear of them; the 5 clear of the window
constexpr double outer_index_length = 9;     // the triangle, in from the image's far end
constexpr double long_hand_length = 123;     // pivot to tip: the image's far end
constexpr double short_hand_length = 80;

constexpr Colour disc_grey{46, 46, 48};
constexpr Colour counterweight{58, 58, 60};
// The counterweight ring's centre behind the pivot: close enough in that, whichever way the
// long hand points, the ring keeps clear of the captions beside the pivot.
constexpr double counterweight_offset = 24;

Font numerals() { return numeral_font(legible_size_px(numeral_font(20), bitmap_px, default_width_px, 5.6)); }
// Captions in the narrow face, to fit beside the pivot.
Font captions() { return numeral_font(legible_size_px(numeral_font(16), bitmap_px, default_width_px, 5.6)); }

// A pixel box as the rectangle it covers.
Rect covered(gauge::PixelBox box) {
    return {double(box.x), double(box.y), double(box.width), double(box.height)};
}

void paint_dial(Canvas& c, std::string_view left_caption, std::string_view right_caption) {
    cairo_t* cr = c.cr();
    dial_disc(cr, pivot, face_radius);

    // Marks evenly every 20 units, four between the digits, and a long one with each digit.
    arc_marks_every(cr, hand_dial, 0, 980, 20, {.outer_radius = mark_outer_radius, .length = 10, .width = 2});
    arc_marks_every(cr, hand_dial, 0, 900, 100,
                    {.outer_radius = mark_outer_radius, .length = major_mark_length, .width = 3.6});
    std::vector<Numeral> digits;
    for (int digit = 0; digit <= 9; ++digit) digits.push_back({digit * 100.0, std::to_string(digit)});
    arc_numerals(cr, hand_dial, digits, {.font = numerals(), .inner_edge_radius = digit_outer_radius, .gap_px = 3,
                                         .resting_needle = std::nullopt});

    // Left and right of the pivot, where no hand lies at rest.
    text(cr, left_caption, {pivot.x - 64, pivot.y}, captions(), letter_white);
    text(cr, right_caption, {pivot.x + 60, pivot.y}, captions(), letter_white);

    // The window onto the disc, its frame lit from below (it is sunk into the face), and a
    // fixed index over its middle.
    // No shadow inside: the window stays clear for the disc below.
    const Rect window = covered(pressure_window);
    window_frame(cr, window, 3, 2, case_black, 0);
    cairo_rectangle(cr, window.x, window.y, window.width, window.height);
    c.fill_transparent();
    cairo_move_to(cr, pivot.x - 6, window.y - 13);
    cairo_line_to(cr, pivot.x + 6, window.y - 13);
    cairo_line_to(cr, pivot.x, window.y - 4);
    cairo_close_path(cr);
    set_source(cr, mark_white);
    cairo_fill(cr);
}

}  // namespace

// 4096: the case. A square black flange with a screw in each corner, the round bezel, a dark
// opening with the type label that the dial covers, and the fluted pressure knob below.
void paint_case(Canvas& c) {
    cairo_t* cr = c.cr();
    dial_face(cr, {.centre = pivot, .outer_radius = bezel_outer_radius, .opening_radius = face_radius,
                   .flange = Rect{0, 0, bitmap_px, bitmap_px}});
    text(cr, "ВД-10", pivot, captions(), letter_white);
    // The knob's shaft comes out of the flange's lower edge.
    const Point knob_at = pixel_centre(knob_centre);
    cairo_rectangle(cr, knob_at.x - 12, bitmap_px - 12, 24, 12);
    set_source(cr, darker(steel, 0.4));
    cairo_fill(cr);
    knob(cr, {knob_at.x, knob_at.y + 4}, 34, case_black, 28);
}

// 8192: the pressure disc, millimetres of mercury, pivot (128,128). A value's mark lies where
// the disc's table turns it to the bottom: 790 at the bottom as painted, 760 at the left, 730 at
// the top. Marks every 1 mm, longer every 5, a label every 10 from 710 to 810 reading upright
// when it stands at the bottom, in the window.
void paint_pressure_disc(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre = pixel_centre(disc_image_pivot);
    // The disc's own scale: the host turns it by the disc table, which puts `value` at the
    // bottom when the disc is turned to it; as painted (at 790), `value` lies 3 degrees per
    // mm Hg anticlockwise from the bottom for every mm Hg below 790.
    const double degrees_per_mmhg = 360.0 / 120.0;
    auto bearing_of = [&](double mmhg) { return 180 + (790 - mmhg) * degrees_per_mmhg; };
    const double window_middle_radius = pressure_window.y + pressure_window.height / 2.0 - dial_pivot.y;
    disc(cr, centre, window_middle_radius + 24, disc_grey);
    for (int mmhg = 700; mmhg < 820; ++mmhg) {
        const double length = mmhg % 10 == 0 ? 9 : mmhg % 5 == 0 ? 7 : 4;
        const double inner = pressure_window.y - dial_pivot.y + 1;
        const Point from = polar(centre, bearing_of(mmhg), inner);
        const Point to = polar(centre, bearing_of(mmhg), inner + length);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_set_line_width(cr, mmhg % 5 == 0 ? 2 : 1.5);
        set_source(cr, mark_white);
        cairo_stroke(cr);
    }
    const Font font = numeral_font(legible_size_px(numeral_font(16), bitmap_px, default_width_px, 5.6));
    for (int mmhg = 710; mmhg <= 810; mmhg += 10) {
        const double bearing = bearing_of(mmhg);
        text_along(cr, std::to_string(mmhg), polar(centre, bearing, window_middle_radius + 6), bearing - 180,
                   font, mark_white);
    }
    // The centre cross.
    for (const double bearing : {0.0, 90.0}) {
        const Point a = polar(centre, bearing, 10), b = polar(centre, bearing + 180, 10);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_set_line_width(cr, 1.5);
    set_source(cr, mark_white);
    cairo_stroke(cr);
}

// 12288 and 12291: the dial in metres and in feet. Pure black outside the face and in the window.
void paint_metres_dial(Canvas& c) { paint_dial(c, "ВЫСОТА", "М"); }
void paint_feet_dial(Canvas& c) { paint_dial(c, "ALT", "FEET"); }

// 16384: the outer index, a triangle at the far end over the marks, pointing back at the pivot.
void paint_outer_index(Canvas& c) {
    const Point p = pixel_centre(outer_index_image_pivot);
    const double far_end = c.width() - 0.5;
    index_triangle(c.cr(), {far_end - outer_index_length, p.y}, 270, outer_index_length, 13);
}

// 20480: the inner index, a triangle 63 to 84 pixels from the pivot pointing outwards.
void paint_inner_index(Canvas& c) {
    const Point p = pixel_centre(inner_index_image_pivot);
    const double far_end = c.width() - 0.5;
    index_triangle(c.cr(), {far_end, p.y}, 90, far_end - (p.x + 63), 16);
}

// 24576: the long hand, a slender white pointer reaching the marks, with a dark counterweight
// ring behind the pivot and the hub cap over it.
void paint_long_hand(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point p = pixel_centre(hand_image_pivot);
    pointer(cr, p, {.length = long_hand_length, .width = 6.5, .tail_length = counterweight_offset, .tail_width = 5,
                    .counterweight_radius = 8, .counterweight_ring = true, .counterweight = counterweight});
    hub_cap(cr, p, 11);
}

// 28672: the short hand, broad and short.
void paint_short_hand(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point p = pixel_centre(hand_image_pivot);
    broad_hand(cr, p, {.length = short_hand_length, .width = 16, .tail_length = 20});
}

}  // namespace harvenel::art
