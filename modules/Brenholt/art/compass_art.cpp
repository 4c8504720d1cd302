// The gyromagnetic compass indicator GMK and its tape repeater GMK_Ext: a black Soviet-pattern
// dial with a turning card, and a horizontal heading tape under a lubber.
#include <algorithm>
#include <cmath>
#include <string>

#include "Brenholt_resources.h"
#include "modules/Brenholt/Brenholt_geometry.h"
#include "paint/paint.h"
#include "shapes.h"
#include "paint/painter.h"

namespace brenholt::art {

using namespace paint;

namespace {

namespace gmk = gmk_layout;
namespace tapes = tape_layout;

// GMK: everything turns about the centre of the dial's pixel, where the host puts the card's
// centre and the needles' pivots.
const Point dial_centre = pixel_centre(gmk::dial_centre);
constexpr double card_window_radius = gmk::card_window_radius;
constexpr double bezel_inner_radius = 67;
constexpr double bezel_outer_radius = 71;
constexpr double centre_disc_radius = 27;
// The course knob at the lower left, under its two mouse areas.
const Point knob_centre{double(gmk::knob_up_box.x), gmk::knob_up_box.y + gmk::knob_up_box.height / 2.0};
constexpr double knob_radius = 13;

constexpr double card_scale = gmk::card_texture_scale;
// How far in from the image's left end the course index reaches, its rim included: the card's
// numerals stand inside 55 - 5 = 50 pixels from the pivot.
constexpr double course_index_depth_px = 4.2;

// A fixed mark on the dial: a triangle `length` long pointing in at the card, its point
// `tip_radius` from the centre on `bearing_deg`.
void dial_mark(cairo_t* cr, double bearing_deg, double tip_radius, double length, double base) {
    index_triangle(cr, polar(dial_centre, bearing_deg, tip_radius), bearing_deg + 180, length, base, mark_white,
                   dial_black);
}

}  // namespace

// 9280: the square case with three screws and the course knob at the lower left; a black dial
// with fixed white marks every 45 degrees round the card.
void paint_gmk_face(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, bitmap_gmk_face_width, bitmap_gmk_face_height}, 8, case_black);
    for (Point p : {Point{10, 10}, Point{140, 10}, Point{140, 140}}) screw(cr, p, 4.2, 40);
    disc(cr, dial_centre, bezel_outer_radius, dial_black);
    for (int k = 0; k < 8; ++k) dial_mark(cr, 45.0 * k, card_window_radius + 0.5, 4, 4);
    knob(cr, knob_centre, knob_radius, case_black, 18);
}

// 9285: the card, north up and numbers rising clockwise: С, 3, 6 ... 33, with Ю at 180.
void paint_gmk_card(Canvas& c) {
    card(c.cr(), {.centre = {bitmap_gmk_card_width / 2.0, bitmap_gmk_card_height / 2.0},
                  .radius = card_window_radius * card_scale - 2,
                  .minor_step = 5,
                  .major_step = 10,
                  .label_step = 30,
                  .minor_length = 9,
                  .major_length = 16,
                  .tick_width = 2.6,
                  .label = compass_label,
                  .font = numeral_font(30),
                  .label_gap = 4,
                  .paper = dial_black});
}

// 9286: where the card shows.
void paint_gmk_card_window(Canvas& c) { disc(c.cr(), dial_centre, card_window_radius, ink_black); }

// 9312: the bezel over the card's edge and the black disc in its middle.
void paint_gmk_bezel(Canvas& c) {
    cairo_t* cr = c.cr();
    bezel(cr, dial_centre, bezel_outer_radius, bezel_inner_radius, {72, 72, 74});
    disc(cr, dial_centre, centre_disc_radius, ink_black);
    cairo_new_path(cr);
    cairo_arc(cr, dial_centre.x, dial_centre.y, centre_disc_radius - 0.7, 0, 2 * M_PI);
    set_source(cr, {58, 58, 60});
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// 9317: the fixed lubber at the top and the marks at the quarters, over the card's rim.
void paint_gmk_index_marks(Canvas& c) {
    dial_mark(c.cr(), 0, card_window_radius - 13, 13, 9);
    for (double bearing : {90.0, 180.0, 270.0}) dial_mark(c.cr(), bearing, card_window_radius - 7, 7, 6);
}

// 9333: the course index, pivot (55, 9), pointing left: an index mark on the card's edge, in the
// ring of its ticks and outside its numerals, so that it hides no letter and leaves the bearing
// needle's shaft clear wherever the two meet. An amber wedge across the ticks with a white tip
// at the image's left end, on the card's graduation.
void paint_gmk_course_index(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point pivot = pixel_centre(gmk::course_index_pivot);
    const Colour amber{222, 160, 40}, amber_edge = darker(amber, 0.5);
    // From the image's left end (55 from the pivot) in to the numerals' outer edge.
    constexpr double tip_x = 0.4, back_x = course_index_depth_px;
    constexpr double half_width = 5.5;
    cairo_new_path(cr);
    cairo_move_to(cr, tip_x, pivot.y);
    cairo_line_to(cr, tip_x + 2.5, pivot.y - half_width);
    cairo_line_to(cr, back_x, pivot.y - half_width);
    cairo_line_to(cr, back_x, pivot.y + half_width);
    cairo_line_to(cr, tip_x + 2.5, pivot.y + half_width);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_source(cr, amber_edge);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    set_source(cr, amber);
    cairo_fill(cr);
    // The white tip on the graduation.
    cairo_move_to(cr, tip_x + 0.6, pivot.y);
    cairo_line_to(cr, tip_x + 3.4, pivot.y - 2.6);
    cairo_line_to(cr, tip_x + 3.4, pivot.y + 2.6);
    cairo_close_path(cr);
    set_source(cr, mark_white);
    cairo_fill(cr);
}

// 9360: the direction-finder needle, hub (54, 7): a white arrow at the right, a thin tail, the
// family's hub cap.
void paint_gmk_bearing_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point pivot = pixel_centre(gmk::bearing_needle_pivot);
    const double tip_x = pixel_centre(gmk::bearing_needle_tip).x;
    needle(cr, pivot, {.length = 53, .base_width = 4, .tip_width = 0, .taper_from = 38, .tail_length = 52,
                       .tail_width = 1.8});
    // The arrowhead, rimmed as the family's indices are, so that its slanted edges stay smooth
    // after the cut and the host's turn.
    index_triangle(cr, {tip_x - 0.6, pivot.y}, 90, tip_x - 0.6 - 92, 10, mark_white, ink_black);
    hub_cap(cr, pivot, 5);
}

// ---------------------------------------------------------------------------------------------
// GMK_Ext: the tapes sit with their bottom edge on the window's, rows 25 to 79 of the gauge.
// The heading scale shows through rows 26 to 61, the course triangles through 63 to 77.

namespace {

constexpr double tape_top = tapes::tape_row_0_y;   // where row 0 of a tape lies on the gauge
const Rect heading_window = covered(tapes::heading_window);
const Rect course_window = covered(tapes::course_window);
constexpr double lubber_x = tapes::lubber_x;   // over this x of a tape at heading 0
constexpr Rect tape_area{0, 0, bitmap_tape_heading_width, bitmap_tape_heading_height};

}  // namespace

// 13312: the dark back of the repeater (4 bits).
void paint_tape_face(Canvas& c) {
    plate(c.cr(), {0, 0, bitmap_tape_face_width, bitmap_tape_face_height}, 6, case_black, 0);
}

// 13317: 2.5 pixels a degree, ticks every 2 degrees, labels every 30 degrees from 33 at
// x 25; С at x 100 and x 1000, so that 0 to 360 slides 900 pixels.
void paint_heading_tape(Canvas& c) {
    tape(c.cr(), {.area = tape_area,
                  .x0 = lubber_x,
                  .value_at_x0 = 0,
                  .px_per_unit = tapes::px_per_deg,
                  .minor_step = 2,
                  .major_step = 10,
                  .label_step = 30,
                  .minor_length = 6,
                  .major_length = 11,
                  .tick_width = 2,   // two whole pixels either side of the degree
                  .label = compass_label,
                  .font = numeral_font(19),
                  .paper = dial_black});
}

void paint_heading_tape_window(Canvas& c) {
    cairo_rectangle(c.cr(), heading_window.x, heading_window.y, heading_window.width, heading_window.height);
    set_source(c.cr(), ink_black);
    cairo_fill(c.cr());
}

// 13333: the course triangles, pointing up at the scale, 900 pixels (360 degrees) apart.
void paint_course_tape(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, tape_area.x, tape_area.y, tape_area.width, tape_area.height);
    set_source(cr, {28, 28, 30});
    cairo_fill(cr);
    const double tip_y = course_window.y - tape_top + 1;
    for (double x : tapes::north_x) index_triangle(cr, {x, tip_y}, 0, 12, 16, mark_white, {28, 28, 30});
}

void paint_course_tape_window(Canvas& c) {
    cairo_rectangle(c.cr(), course_window.x, course_window.y, course_window.width, course_window.height);
    set_source(c.cr(), ink_black);
    cairo_fill(c.cr());
}

// 13349: the cover, its two windows cut out, with the fixed lubber at the top centre.
void paint_tape_cover(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, bitmap_tape_cover_width, bitmap_tape_cover_height}, 6, case_black);
    for (Point p : {Point{7, 8}, Point{193, 8}}) screw(cr, p, 3.2, 30);
    for (const Rect& w : {heading_window, course_window}) {
        window_frame(cr, w, 1, 2, case_black, 0);
        cairo_rectangle(cr, w.x, w.y, w.width, w.height);
        c.fill_transparent();
    }
    text(cr, "ГМК", {40, 12}, caption_font(10), letter_white);
    index_triangle(cr, {lubber_x, heading_window.y + 9}, 180, 13, 14, mark_white, case_black);
}

// 13360: the light on the lubber's upper left edge.
void paint_tape_lubber_highlight(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, lubber_x - 5.5, heading_window.y - 3);
    cairo_line_to(cr, lubber_x - 0.5, heading_window.y + 6);
    set_source(cr, {255, 255, 250});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace brenholt::art
