// The direction finder's control box ADF and its channel key AdfExtKey: a dark box with a tuning
// meter, two channel knobs whose discs show hundreds and tens of kHz in a window, fine-tuning
// dials, a mode selector, the loop and voice switches and the channel lamps.
#include <cmath>
#include <string>

#include "modules/Brenholt/radio_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace brenholt::art {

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
const Rect meter_window{98, 17, 64, 43};
const Colour meter_card{226, 222, 204};   // as the tuning meter paints it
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

// 13573: the tuning meter's card round its needle's pivot, and the 0 printed after each window's
// tens (the units are set on the fine-tuning dials).
void paint_adf_meter_scale(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point corner = at(geo::meter_scale_corner);
    const Point offset{corner.x - 0.5, corner.y - 0.5};
    cairo_save(cr);
    cairo_translate(cr, -offset.x, -offset.y);
    const ArcScale scale(geo::meter_pivot, geo::meter_scale);
    tuning_meter(cr, meter_window, scale, geo::meter_rest_deg, geo::meter_full_deg, 10, meter_mark_outer);
    face_cap(cr, at(geo::meter_pivot), 3.5);
    // Each 0 on its own patch of the window's black, so that its edges blend into it as the
    // drum's numerals' do into their ring, rather than being cut against nothing.
    for (auto knob : knob_pivots) {
        const Point zero = polar(at(knob), geo::window_bearing_deg, geo::printed_zero_radius);
        const TextBox ink = measure(cr, "0", numerals());
        const double half_width = ink.width / 2 + 1.5;
        cairo_rectangle(cr, zero.x - half_width, zero.y - geo::window_half_height + 1, 2 * half_width,
                        2 * geo::window_half_height - 2);
        set_source(cr, dial_black);
        cairo_fill(cr);
        text(cr, "0", zero, numerals(), mark_white);
    }
    cairo_restore(cr);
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
    // Black on the meter's cream card.
    needle(c.cr(), at(geo::meter_needle_origin),
           {.length = geo::meter_needle_length, .base_width = 2.4, .tip_width = 1.2, .taper_from = 4,
            .colour = ink_black, .edge = meter_card});
}

// 13637: the front over the discs and the meter: knob skirts with their windows, the dark
// lamps, the switches' mounting plates.
void paint_adf_front(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, box_width, 253}, 8, box_grey, 2);
    for (Point p : {Point{10, 10}, Point{386, 10}, Point{10, 243}, Point{386, 243}}) screw(cr, p, 4, 35);
    // Open over the meter and its frame.
    rounded_rect_path(cr, {meter_window.x - 2, meter_window.y - 2, meter_window.width + 4, meter_window.height + 4}, 6);
    c.fill_transparent();
    for (auto pivot : knob_pivots) {
        const Point centre = at(pivot);
        disc(cr, centre, knob_skirt_radius, darker(box_grey, 0.35));
        bezel(cr, centre, knob_skirt_radius, knob_skirt_radius - 3);
        text_on_arc(cr, "150-1250 КГЦ", centre, knob_skirt_radius - 12, 180, captions(), letter_white,
                    ArcReading::anticlockwise_feet_out);
        const Rect w = frequency_window(centre);
        window_frame(cr, w, 1.5, 2.5, case_black, 0);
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
    const Point mode_labels[] = {{274, 103}, {252, 117}, {210, 117}, {187, 103}};   // clear of the marks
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

// 13680: the fine-tuning pointer, a small index pointing away from its pivot (16, 2), which
// lies right of the image.
void paint_adf_fine_pointer(Canvas& c) {
    index_triangle(c.cr(), {0.5, 2}, 270, 8, 4, mark_white, case_black);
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

// 13712: the mode selector, a bar knob whose white end points at the mode.
void paint_adf_mode_knob(Canvas& c) {
    switch_knob(c.cr(), at(geo::mode_knob_origin), 21, geo::mode_pointer_bearing_deg);
}

// Toggles: 9882 .. 9884 lever left, centre, right; 8976 .. 8978 lever down, centre, up; and
// their highlights, drawn over them.
namespace {

Point middle(const Canvas& c) { return {c.width() / 2.0, c.height() / 2.0}; }
constexpr double toggle_size = 15;

}  // namespace

void paint_horizontal_toggle_left(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::left); }
void paint_horizontal_toggle_centre(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::centre); }
void paint_horizontal_toggle_right(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::right); }
void paint_horizontal_highlight_left(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::left); }
void paint_horizontal_highlight_centre(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::centre); }
void paint_horizontal_highlight_right(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::right); }
void paint_vertical_toggle_down(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::down); }
void paint_vertical_toggle_centre(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::centre); }
void paint_vertical_toggle_up(Canvas& c) { toggle_switch(c.cr(), middle(c), toggle_size, TogglePosition::up); }
void paint_vertical_highlight_down(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::down); }
void paint_vertical_highlight_centre(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::centre); }
void paint_vertical_highlight_up(Canvas& c) { toggle_highlight(c.cr(), middle(c), toggle_size, TogglePosition::up); }

// 9872: the channel key's plate.
void paint_adf_key_plate(Canvas& c) { nameplate(c.cr(), {0, 0, 68, 30}, "", caption_font(7)); }

// 9877: its engraving: Б (reserve) left of the lever, Д (main) right, АРК under it, inside the
// plate's rim.
void paint_adf_key_overlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const Font font = caption_font(legible_size_px(caption_font(7), 68, geo::key_default_size, least_drawn_cap_px));
    text(cr, "Б", {8.5, 15}, font, letter_white);
    text(cr, "Д", {59.5, 15}, font, letter_white);
    text(cr, "АРК", {34, 25}, caption_font(legible_size_px(caption_font(5), 68, geo::key_default_size, least_drawn_cap_px)),
         letter_white);
}

}  // namespace brenholt::art
