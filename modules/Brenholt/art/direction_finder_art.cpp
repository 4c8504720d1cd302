// The direction finder's control box ADF and its channel key AdfExtKey: a dark box with a tuning
// meter, two channel knobs whose discs show hundreds and tens of kHz in a window, fine-tuning
// dials, a mode selector, the loop and voice switches and the channel lamps.
#include <cmath>
#include <string>

#include "modules/Brenholt/radio_geometry.h"
#include "paint/paint.h"
#include "shapes.h"
#include "tools/artgen/art.h"

namespace brenholt::art {

using artgen::Canvas;
using namespace paint;
namespace geo = brenholt::radio;

namespace {

constexpr double box_width = 396, box_drawn_width = geo::adf_default_size;
const Colour box_grey{46, 49, 52};

Point at(gauge::PixelPoint p) { return pixel_centre(p); }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// Numerals and captions legible where the box is drawn 300 wide, with a little to spare for the
// rows the cut to whole pixels takes off.
constexpr double least_drawn_cap_px = 6.2;
Font numerals(double at_least_px = 9) {
    return numeral_font(legible_size_px(numeral_font(at_least_px), box_width, box_drawn_width, least_drawn_cap_px));
}
Font captions(double at_least_px = 8) {
    return caption_font(legible_size_px(caption_font(at_least_px), box_width, box_drawn_width, least_drawn_cap_px));
}

const gauge::PixelPoint knob_pivots[] = {geo::reserve_knob_pivot, geo::main_knob_pivot};
const gauge::PixelPoint fine_pivots[] = {geo::reserve_fine_pivot, geo::main_fine_pivot};
const gauge::PixelPoint lamp_corners[] = {geo::reserve_lamp_corner, geo::main_lamp_corner};

constexpr double knob_skirt_radius = 60;

double mode_selector_bearing_deg(int mode) { return geo::mode_pointer_bearing_deg + geo::mode_deg_per_step * mode; }
constexpr double mode_mark_inner = 37, mode_mark_outer = 42;
constexpr double fine_dial_numeral_radius = 22;

// The frequency window of a knob: level with its pivot, on its left.
Rect frequency_window(Point pivot) {
    return {pivot.x - geo::window_outer_radius, pivot.y - geo::window_half_height,
            geo::window_outer_radius - geo::window_inner_radius, 2 * geo::window_half_height};
}

// The meter's dial: its needle's arc and the window round it.
const Rect meter_window{96, 16, 68, 46};
constexpr double meter_mark_outer = geo::meter_needle_length + 0.5, meter_mark_length = 5;

double meter_bearing_deg(double needle_deg) { return 90 + needle_deg; }

void window_recess(cairo_t* cr, Rect area) {
    rounded_rect_path(cr, {area.x - 1.5, area.y - 1.5, area.width + 3, area.height + 3}, 2);
    set_source(cr, darker(box_grey, 0.55));
    cairo_fill(cr);
    rounded_rect_path(cr, area, 1.5);
    set_source(cr, dial_black);
    cairo_fill(cr);
}

// A ring of numerals on a disc that turns clockwise by `deg_per_step` a step: numeral k stands
// upright in the window when the disc has turned k steps.
void disc_numerals(cairo_t* cr, Point centre, double radius, int first, int last, double deg_per_step,
                   const Font& font) {
    for (int k = first; k <= last; ++k) {
        const double turn = -deg_per_step * k;
        text_along(cr, std::to_string(k), polar(centre, geo::window_bearing_deg + turn, radius), turn, font,
                   mark_white);
    }
}

void annulus(cairo_t* cr, Point centre, double inner, double outer, Colour colour) {
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, centre.x, centre.y, inner, 2 * M_PI, 0);
    set_source(cr, colour);
    cairo_fill(cr);
}

}  // namespace

// 13568: the box, the meter's window and the two frequency windows.
void paint_adf_face(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, box_width, 253}, 8, box_grey, 2);
    window_recess(cr, meter_window);
    for (auto pivot : knob_pivots) window_recess(cr, frequency_window(at(pivot)));
}

// 13573: the meter's scale round its needle's pivot, and the 0 printed after each window's
// tens (the units are set on the fine-tuning dials).
void paint_adf_meter_scale(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point corner = at(geo::meter_scale_corner);
    const Point pivot = minus(at(geo::meter_pivot), {corner.x - 0.5, corner.y - 0.5});
    for (int k = 0; k <= 12; ++k) {
        const double bearing = meter_bearing_deg(geo::meter_rest_deg + 10.0 * k);
        const double length = k % 3 == 0 ? meter_mark_length + 2 : meter_mark_length;
        const Point outer = polar(pivot, bearing, meter_mark_outer);
        const Point inner = polar(pivot, bearing, meter_mark_outer - length);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
    }
    cairo_set_line_width(cr, 1.5);
    set_source(cr, mark_white);
    cairo_stroke(cr);
    for (auto knob : knob_pivots) {
        const Point zero = minus(polar(at(knob), geo::window_bearing_deg, geo::printed_zero_radius),
                                 {corner.x - 0.5, corner.y - 0.5});
        text(cr, "0", zero, numerals(), mark_white);
    }
}

// 13589: the hundreds ring, 2 .. 12 (and 0, 1, which no setting reaches).
void paint_adf_hundreds_disc(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre = at(geo::hundreds_disc_origin);
    annulus(cr, centre, geo::hundreds_ring_inner, geo::hundreds_ring_outer, dial_black);
    disc_numerals(cr, centre, (geo::hundreds_ring_inner + geo::hundreds_ring_outer) / 2, 0, 12,
                  geo::hundreds_deg_per_step, numerals());
}

// 13605: the tens ring, 0 .. 9.
void paint_adf_tens_disc(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre = at(geo::tens_disc_origin);
    annulus(cr, centre, geo::tens_ring_inner, geo::tens_ring_outer, dial_black);
    disc_numerals(cr, centre, (geo::tens_ring_inner + geo::tens_ring_outer) / 2, 0, 9, geo::tens_deg_per_step,
                  numerals());
}

// 13621: the meter's needle, its pivot at the image's left edge.
void paint_adf_meter_needle(Canvas& c) {
    needle(c.cr(), at(geo::meter_needle_origin),
           {.length = geo::meter_needle_length, .base_width = 3, .tip_width = 1.2, .taper_from = 4,
            .edge = dial_black});
}

// 13637: the front over the discs and the meter: knob skirts with their windows, the dark
// lamps, the switches' mounting plates.
void paint_adf_front(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, box_width, 253}, 8, box_grey, 2);
    for (Point p : {Point{10, 10}, Point{386, 10}, Point{10, 243}, Point{386, 243}}) screw(cr, p, 4, 35);
    cairo_rectangle(cr, meter_window.x, meter_window.y, meter_window.width, meter_window.height);
    c.fill_transparent();
    for (auto pivot : knob_pivots) {
        const Point centre = at(pivot);
        disc(cr, centre, knob_skirt_radius, darker(box_grey, 0.35));
        bezel(cr, centre, knob_skirt_radius, knob_skirt_radius - 3);
        text_on_arc(cr, "150-1250 КГЦ", centre, knob_skirt_radius - 12, 180, captions(), letter_white,
                    ArcReading::anticlockwise_feet_out);
        const Rect w = frequency_window(centre);
        rounded_rect_path(cr, {w.x - 1.5, w.y - 1.5, w.width + 3, w.height + 3}, 2);
        set_source(cr, steel);
        cairo_fill(cr);
        rounded_rect_path(cr, w, 1.5);
        c.fill_transparent();
    }
    for (auto corner : lamp_corners) lamp(cr, plus(at(corner), {12, 12.5}), 11, lamp_green, false);
    for (auto pivot : fine_pivots) disc(cr, at(pivot), 4, case_black);
}

// 13653: the lettering.
void paint_adf_lettering(Canvas& c) {
    cairo_t* cr = c.cr();
    const Font font = captions();
    const Font digits = numerals();
    // Voice switch: ТЛФ with the lever up, ТЛГ down.
    const Point voice = plus(at(geo::voice_switch_corner), {7.5, 16.5});
    text(cr, "ТЛФ", {voice.x + 4, voice.y - 25}, font, letter_white);
    text(cr, "ТЛГ", {voice.x + 4, voice.y + 25}, font, letter_white);
    // Fine-tuning dials: 0 .. 9 clockwise from the left.
    const char* names[] = {"РЕЗ. подстр.", "ОСН. подстр."};
    for (int ch = 0; ch < 2; ++ch) {
        const Point pivot = at(fine_pivots[ch]);
        for (int k = 0; k <= 9; ++k)
            text(cr, std::to_string(k), polar(pivot, 270 + geo::units_deg_per_step * k, fine_dial_numeral_radius),
                 digits, mark_white);
        text(cr, names[ch], {pivot.x, pivot.y + 40}, font, letter_white);
    }
    // Mode selector: a mark at each position, its name beyond it.
    const Point mode = at(geo::mode_knob_pivot);
    const char* modes[] = {"ВЫКЛ.", "КОМП.", "АНТ.", "РАМ."};
    const Point mode_labels[] = {{268, 100}, {252, 117}, {210, 117}, {193, 100}};
    for (int k = 0; k < 4; ++k) {
        const double bearing = mode_selector_bearing_deg(k);
        const Point inner = polar(mode, bearing, mode_mark_inner), outer = polar(mode, bearing, mode_mark_outer);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
        cairo_set_line_width(cr, 1.6);
        set_source(cr, mark_white);
        cairo_stroke(cr);
        text(cr, modes[k], mode_labels[k], font, letter_white);
    }
    // Loop switch.
    const Point loop = plus(at(geo::loop_switch_corner), {16.5, 7.5});
    text(cr, "Л", {loop.x - 24, loop.y}, font, letter_white);
    text(cr, "П", {loop.x + 24, loop.y}, font, letter_white);
    text(cr, "РАМКА", {loop.x, loop.y - 14}, font, letter_white);
}

// 13669: a channel lamp, lit.
void paint_adf_lamp(Canvas& c) { lamp(c.cr(), {12.5, 13}, 11, lamp_green, true); }

// 13680: the fine-tuning pointer, pointing away from its pivot (16, 2), right of the image.
void paint_adf_fine_pointer(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, 2);
    cairo_line_to(cr, 9, 0);
    cairo_line_to(cr, 9, 4);
    cairo_close_path(cr);
    set_source(cr, mark_white);
    cairo_fill(cr);
}

// 13696: the large knob's grip: a fluted hub on the pivot and a wing towards the upper left,
// which never reaches the window on the left whatever the tens.
void paint_adf_grip(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point pivot = at(geo::grip_origin);
    const Point wing = polar(pivot, geo::grip_wing_bearing_deg, 24);
    cairo_move_to(cr, pivot.x, pivot.y);
    cairo_line_to(cr, wing.x, wing.y);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_source(cr, darker(case_black, 0.2));
    cairo_stroke(cr);
    knob(cr, pivot, geo::grip_hub_radius, case_black, 16, geo::grip_wing_bearing_deg);
}

// 13712: the mode selector, a pointer knob whose long end points at the mode.
void paint_adf_mode_knob(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point pivot = at(geo::mode_knob_origin);
    const Point tip = polar(pivot, geo::mode_pointer_bearing_deg, 36);
    cairo_new_path(cr);
    cairo_move_to(cr, polar(pivot, geo::mode_pointer_bearing_deg - 90, 11).x, polar(pivot, geo::mode_pointer_bearing_deg - 90, 11).y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, polar(pivot, geo::mode_pointer_bearing_deg + 90, 11).x, polar(pivot, geo::mode_pointer_bearing_deg + 90, 11).y);
    cairo_close_path(cr);
    set_source(cr, case_black);
    cairo_fill(cr);
    knob(cr, pivot, 16, case_black, 20);
    const Point line_from = polar(pivot, geo::mode_pointer_bearing_deg, 8),
                line_to = polar(pivot, geo::mode_pointer_bearing_deg, 33);
    cairo_move_to(cr, line_from.x, line_from.y);
    cairo_line_to(cr, line_to.x, line_to.y);
    cairo_set_line_width(cr, 2);
    set_source(cr, mark_white);
    cairo_stroke(cr);
}

// Toggles: 9882 .. 9884 lever left, centre, right; 8976 .. 8978 lever down, centre, up; and
// their highlights, a glint on the lever's end.
namespace {

Point middle(const Canvas& c) { return {c.width() / 2.0, c.height() / 2.0}; }

void glint(Canvas& c, TogglePosition position) {
    const double r = std::fmin(c.width(), c.height()) / 2.0 - 1;
    const double reach = position == TogglePosition::centre ? 0 : r * 1.25;
    const double bearing = position == TogglePosition::up      ? 0
                           : position == TogglePosition::right ? 90
                           : position == TogglePosition::down  ? 180
                                                               : 270;
    const Point end = polar(middle(c), bearing, reach);
    disc(c.cr(), {end.x - 0.8, end.y - 0.8}, 1.3, {250, 250, 245});
}

}  // namespace

void paint_horizontal_toggle_left(Canvas& c) { toggle_switch(c.cr(), middle(c), c.height() - 2, TogglePosition::left); }
void paint_horizontal_toggle_centre(Canvas& c) { toggle_switch(c.cr(), middle(c), c.height() - 2, TogglePosition::centre); }
void paint_horizontal_toggle_right(Canvas& c) { toggle_switch(c.cr(), middle(c), c.height() - 2, TogglePosition::right); }
void paint_horizontal_highlight_left(Canvas& c) { glint(c, TogglePosition::left); }
void paint_horizontal_highlight_centre(Canvas& c) { glint(c, TogglePosition::centre); }
void paint_horizontal_highlight_right(Canvas& c) { glint(c, TogglePosition::right); }
void paint_vertical_toggle_down(Canvas& c) { toggle_switch(c.cr(), middle(c), c.width() - 2, TogglePosition::down); }
void paint_vertical_toggle_centre(Canvas& c) { toggle_switch(c.cr(), middle(c), c.width() - 2, TogglePosition::centre); }
void paint_vertical_toggle_up(Canvas& c) { toggle_switch(c.cr(), middle(c), c.width() - 2, TogglePosition::up); }
void paint_vertical_highlight_down(Canvas& c) { glint(c, TogglePosition::down); }
void paint_vertical_highlight_centre(Canvas& c) { glint(c, TogglePosition::centre); }
void paint_vertical_highlight_up(Canvas& c) { glint(c, TogglePosition::up); }

// 9872: the channel key's plate.
void paint_adf_key_plate(Canvas& c) { plate(c.cr(), {0, 0, 68, 30}, 4, box_grey, 1.5); }

// 9877: its lettering: Б (reserve) left of the lever, Д (main) right, АРК under it.
void paint_adf_key_overlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const Font font = caption_font(legible_size_px(caption_font(7), 68, geo::key_default_size, least_drawn_cap_px));
    text(cr, "Б", {8.5, 15}, font, letter_white);
    text(cr, "Д", {59.5, 15}, font, letter_white);
    text(cr, "АРК", {34, 26.5}, caption_font(legible_size_px(caption_font(5), 68, geo::key_default_size, least_drawn_cap_px)),
         letter_white);
}

}  // namespace brenholt::art
