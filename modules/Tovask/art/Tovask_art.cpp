// The marker beacon annunciator's artwork: a dark grey panel with three unlit lamps and a
// painted dimmer switch, and the four lamp images the marker state selects.
#include <numbers>

#include "Tovask_resources.h"
#include "modules/Tovask/Tovask_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace tovask::art {
namespace {

using namespace paint;

constexpr double face_width_px = face_bitmap_width;

// The unlit lamps lie under the lit discs of the icon's images.
constexpr double lens_radius = lamp_diameter_px / 2.0;
constexpr double lamp_row_centre = lamps_position.y + lens_radius;
constexpr double fmz_centre_x = lamps_position.x + fmz_lamp_left + lens_radius,
                 om_centre_x = lamps_position.x + om_lamp_left + lens_radius,
                 mm_centre_x = lamps_position.x + mm_lamp_left + lens_radius;

constexpr Colour panel_grey{62, 63, 66};

// A lamp lit: the lens in its exact colour, with the reflection of the light at its upper left.
void lit_disc(cairo_t* cr, double left_px, Colour colour) {
    const Point centre{left_px + lens_radius, lens_radius};
    cairo_arc(cr, centre.x, centre.y, lens_radius - 0.5, 0, 2 * std::numbers::pi);
    set_source(cr, darker(colour, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    set_source(cr, colour);
    cairo_fill(cr);
    const Point spot{centre.x - 5.5, centre.y - 5.5};
    cairo_pattern_t* glint = cairo_pattern_create_radial(spot.x, spot.y, 0, spot.x, spot.y, 4.5);
    cairo_pattern_add_color_stop_rgba(glint, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(glint, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glint);
    cairo_pattern_destroy(glint);
    cairo_arc(cr, spot.x, spot.y, 4.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// A small emblem: a beacon's mast sending two arcs each way.
void logo(cairo_t* cr, Point centre, Colour colour) {
    cairo_save(cr);
    set_source(cr, colour);
    cairo_set_line_width(cr, 1.6);
    const Point top{centre.x, centre.y - 4};
    cairo_move_to(cr, centre.x, centre.y + 6);
    cairo_line_to(cr, top.x, top.y);
    cairo_stroke(cr);
    cairo_arc(cr, top.x, top.y, 1.8, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    for (double r : {5.0, 9.0}) {
        for (double towards : {0.0, std::numbers::pi}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, top.x, top.y, r, towards - 0.7, towards + 0.7);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void rounded_rectangle(cairo_t* cr, Rect r, double corner) {
    const double half_pi = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.width - corner, r.y + corner, corner, -half_pi, 0);
    cairo_arc(cr, r.x + r.width - corner, r.y + r.height - corner, corner, 0, half_pi);
    cairo_arc(cr, r.x + corner, r.y + r.height - corner, corner, half_pi, 2 * half_pi);
    cairo_arc(cr, r.x + corner, r.y + corner, corner, 2 * half_pi, 3 * half_pi);
    cairo_close_path(cr);
}

}  // namespace

// 4096: the panel.
void paint_face(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, face_width_px, face_bitmap_height}, 9, panel_grey, 1.5);
    // The white border, inset from the plate's edge.
    cairo_save(cr);
    rounded_rectangle(cr, {4, 4, face_width_px - 8, face_bitmap_height - 8}, 7);
    set_source(cr, mark_white);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The lamps' ring is their bezel; the lens inside it is the disc the lit images cover.
    const double ring_radius = lens_radius / 0.74;
    lamp(cr, {fmz_centre_x, lamp_row_centre}, ring_radius, {170, 170, 170}, false);
    lamp(cr, {om_centre_x, lamp_row_centre}, ring_radius, {30, 60, 200}, false);
    lamp(cr, {mm_centre_x, lamp_row_centre}, ring_radius, {230, 130, 20}, false);

    // Lettered to read at the width a panel gives the annunciator where it is to be read: 5.5
    // pixels there, with one painted pixel to spare for the row the cut to whole pixels may drop.
    constexpr double min_cap_px = 5.5 + double(lettered_width_px) / face_bitmap_width;
    const Font caption = caption_font(legible_size_px(caption_font(13), face_width_px, lettered_width_px, min_cap_px));
    text(cr, "FM/Z", {fmz_centre_x, 15}, caption, letter_white);
    text(cr, "OM", {om_centre_x, 15}, caption, {120, 150, 235});
    text(cr, "MM", {mm_centre_x, 15}, caption, {240, 170, 70});
    logo(cr, {fmz_centre_x, 79}, letter_white);

    // The dimmer switch: BRITE up, OFF in the middle, DIM down; it does nothing.
    const Point lever{220, lamp_row_centre};
    toggle_switch(cr, lever, 28, TogglePosition::centre);
    const Font small = numeral_font(legible_size_px(numeral_font(9), face_width_px, lettered_width_px, min_cap_px));
    text(cr, "BRITE", {lever.x, 17}, small, letter_white);
    text(cr, "OFF", {lever.x + 28, lever.y}, small, letter_white);
    text(cr, "DIM", {lever.x, 75}, small, letter_white);
}

// 12288, 12291, 12294, 12297: no lamp, OM, MM, FM/Z lit; black lets the face show.
void paint_no_lamp(Canvas&) {}
void paint_om_lit(Canvas& c) { lit_disc(c.cr(), om_lamp_left, {0, 0, 192}); }
void paint_mm_lit(Canvas& c) { lit_disc(c.cr(), mm_lamp_left, {255, 128, 0}); }
void paint_fmz_lit(Canvas& c) { lit_disc(c.cr(), fmz_lamp_left, {227, 227, 227}); }

}  // namespace tovask::art
