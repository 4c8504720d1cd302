// The compass control panel PultGMK: four switch knobs, the latitude knob with its drum seen
// through a small window, the test lamp, and the Russian lettering.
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

namespace pult = pult_layout;

constexpr double panel_width = bitmap_pult_face_width, panel_drawn_width = pult::default_width_px;
const Colour panel_grey{52, 54, 56};

// Switch knobs: the icons' 43-pixel squares, their top left corners as placed on the panel.
constexpr double switch_size = pult::switch_size;
const Point hemisphere_corner = corner(pult::hemisphere_switch_corner), test_corner = corner(pult::test_switch_corner),
            mode_corner = corner(pult::mode_switch_corner), course_corner = corner(pult::course_switch_corner);
Point switch_centre(Point corner) { return {corner.x + switch_size / 2, corner.y + switch_size / 2}; }
constexpr double switch_radius = 17;
// Where the bar of a switch knob points in its three pictures: left, centre, right.
constexpr double switch_bearing_deg[] = {-45, 0, 45};

// The latitude drum turns about the centre of its pixel; the set latitude shows through a small
// opening above the knob, which stands between its two mouse areas.
const Point drum_centre = pixel_centre(pult::drum_centre);
const Point drum_window_corner = corner(pult::drum_window_corner);
const Rect latitude_opening = covered(pult::latitude_opening);
constexpr double drum_scale = pult::drum_texture_scale;   // texture pixels per panel pixel
const Point latitude_knob_centre{
    (pult::latitude_down_box.x + pult::latitude_up_box.x + pult::latitude_up_box.width) / 2.0,
    pult::latitude_up_box.y + pult::latitude_up_box.height / 2.0};
constexpr double latitude_knob_radius = 22;

// The lamp's middle in its own bitmap, and on the panel.
constexpr Point lamp_middle{bitmap_pult_lamp_width / 2.0, bitmap_pult_lamp_height / 2.0};
const Point lamp_centre{pult::lamp_corner.x + lamp_middle.x, pult::lamp_corner.y + lamp_middle.y};
constexpr double lamp_radius = 10;

Font caption() { return caption_font(legible_size_px(caption_font(9), panel_width, panel_drawn_width, 5.5)); }

}  // namespace

// 14080: the panel sheet with its screws, the recesses of the four switch knobs, the latitude
// knob, the dark test lamp and the blank latitude window.
void paint_pult_face(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, bitmap_pult_face_width, bitmap_pult_face_height}, 7, panel_grey, 2);
    for (Point p : {Point{9, 9}, Point{278, 9}, Point{9, 153}, Point{278, 153}}) screw(cr, p, 4, 35);
    for (Point corner : {hemisphere_corner, test_corner, mode_corner, course_corner}) {
        const Point centre = switch_centre(corner);
        cairo_new_path(cr);
        cairo_arc(cr, centre.x, centre.y, switch_radius + 3, 0, 2 * M_PI);
        set_source(cr, darker(panel_grey, 0.45));
        cairo_fill(cr);
        recess_shadow(cr, centre, switch_radius + 3, 2.5, 0.5);
    }
    cairo_rectangle(cr, latitude_opening.x, latitude_opening.y, latitude_opening.width, latitude_opening.height);
    set_source(cr, ink_black);
    cairo_fill(cr);
    knob(cr, latitude_knob_centre, latitude_knob_radius, case_black, 24);
    lamp(cr, lamp_centre, lamp_radius, lamp_green, false);
}

// 14085: the latitude drum, 0 at the top and 10 ... 90 every 35 degrees anticlockwise.
void paint_latitude_drum(Canvas& c) {
    // The rim just inside the opening's top edge, so that the ticks show whole.
    const double rim_radius = (drum_centre.y - latitude_opening.y - 1.5) * drum_scale;
    card(c.cr(), {.centre = {bitmap_pult_latitude_drum_width / 2.0, bitmap_pult_latitude_drum_height / 2.0},
                  .radius = rim_radius,
                  .degrees_per_unit = pult::drum_deg_per_latitude_deg,
                  .clockwise = false,
                  .first = 0,
                  .last = 90,
                  .minor_step = 1,
                  .major_step = 5,
                  .label_step = 10,
                  .minor_length = 5,
                  .major_length = 9,
                  .tick_width = 2,
                  .label = [](double v) { return std::to_string(int(v)); },
                  .font = numeral_font(29),
                  .label_gap = 2,
                  .paper = dial_black});
}

// 14086: the drum shows only through the opening.
void paint_latitude_drum_window(Canvas& c) {
    const Rect& o = latitude_opening;
    cairo_rectangle(c.cr(), o.x - drum_window_corner.x, o.y - drum_window_corner.y, o.width, o.height);
    set_source(c.cr(), ink_black);
    cairo_fill(c.cr());
}

// 14096: the opening's frame, the drum's curvature and a red index at the top.
void paint_pult_overlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rect& o = latitude_opening;
    drum_shade(cr, o, 0.35);
    window_frame(cr, o, 1, 2.5, steel, 2);
    index_triangle(cr, {drum_centre.x, o.y + 5}, 180, 5.5, 7, {220, 40, 30}, dial_black);
}

// 14101: СЕВ ЮЖН, 0 КОНТР 300, МК ГПК, ЗК ← →, ШИРОТА.
void paint_pult_lettering(Canvas& c) {
    cairo_t* cr = c.cr();
    const Font font = caption();
    auto left_of = [](Point corner) { return Point{switch_centre(corner).x - 33, switch_centre(corner).y - 13}; };
    auto right_of = [](Point corner) { return Point{switch_centre(corner).x + 34, switch_centre(corner).y - 13}; };
    auto beside = [&](Point corner, const char* left, const char* right) {
        text(cr, left, left_of(corner), font, letter_white);
        text(cr, right, right_of(corner), font, letter_white);
    };
    beside(hemisphere_corner, "СЕВ", "ЮЖН");
    beside(mode_corner, "МК", "ГПК");
    beside(test_corner, "0", "300");
    // The course switch's arrows, drawn: the lettering's face has none.
    const double cap_px = measure(cr, "З", font).height;
    for (double sense : {-1.0, 1.0}) {
        const Point at = sense < 0 ? left_of(course_corner) : right_of(course_corner);
        const double half = cap_px * 0.9;
        cairo_move_to(cr, at.x - sense * half, at.y);
        cairo_line_to(cr, at.x + sense * half * 0.2, at.y);
        cairo_set_line_width(cr, cap_px * 0.2);
        set_source(cr, letter_white);
        cairo_stroke(cr);
        cairo_move_to(cr, at.x + sense * half, at.y);
        cairo_line_to(cr, at.x + sense * (half * 0.1), at.y - cap_px * 0.45);
        cairo_line_to(cr, at.x + sense * (half * 0.1), at.y + cap_px * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    text(cr, "КОНТР", {switch_centre(test_corner).x, test_corner.y - 8}, font, letter_white);
    text(cr, "ЗК", {switch_centre(course_corner).x, course_corner.y - 8}, font, letter_white);
    text(cr, "ШИРОТА", {latitude_knob_centre.x, 137}, font, letter_white);
}

namespace {

void paint_switch(Canvas& c, int position) {
    const Point centre{bitmap_pult_switch_width / 2.0, bitmap_pult_switch_height / 2.0};
    switch_knob(c.cr(), centre, switch_radius, switch_bearing_deg[position]);
}

}  // namespace

// 14112 to 14114: a switch knob turned left, upright and right.
void paint_switch_left(Canvas& c) { paint_switch(c, 0); }
void paint_switch_centre(Canvas& c) { paint_switch(c, 1); }
void paint_switch_right(Canvas& c) { paint_switch(c, 2); }

// 14128: the test lamp, lit.
void paint_test_lamp(Canvas& c) { lamp(c.cr(), lamp_middle, lamp_radius, lamp_green, true); }

}  // namespace brenholt::art
