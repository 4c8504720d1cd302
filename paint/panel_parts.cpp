// Parts for the panels and radios: index triangles, broad hands, window frames, drum windows
// with printed digits, engraved nameplates, the tuning meter and the fine-tuning dial.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "paint/paint.h"
#include "paint/shading.h"

namespace paint {

void index_triangle(cairo_t* cr, Point tip, double bearing, double length, double base_width, Colour colour,
                    Colour edge) {
    cairo_save(cr);
    length = std::max(length, 4.0);
    base_width = std::max(base_width, 4.0);
    const Point back = polar(tip, bearing + 180, length);
    const Point b1 = polar(back, bearing - 90, base_width / 2), b2 = polar(back, bearing + 90, base_width / 2);
    cairo_new_path(cr);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, b1.x, b1.y);
    cairo_line_to(cr, b2.x, b2.y);
    cairo_close_path(cr);
    // A round-joined rim: the point keeps a pixel's width, so that the cut and the host's
    // turning leave it attached to the body.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_source(cr, edge);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    set_source(cr, colour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void broad_hand(cairo_t* cr, Point pivot, const BroadHandStyle& s) {
    cairo_save(cr);
    cairo_translate(cr, pivot.x, pivot.y);
    const double w = s.width / 2, widest = s.length * 0.45;
    const double tip = std::max(0.9, s.width * 0.1);
    const double begin = -s.tail_length;
    const double root = std::max(1.5, w * 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, begin, -root);
    cairo_line_to(cr, widest, -w);
    cairo_line_to(cr, s.length - tip, -tip);
    cairo_arc(cr, s.length - tip, 0, tip, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_line_to(cr, widest, w);
    cairo_line_to(cr, begin, root);
    cairo_close_path(cr);
    fill_white_over_rim(cr, s.edge);
    cairo_restore(cr);
}

void window_frame(cairo_t* cr, Rect w, double corner, double frame_px, Colour colour, double shadow_px) {
    cairo_save(cr);
    const Rect outer{w.x - frame_px, w.y - frame_px, w.width + 2 * frame_px, w.height + 2 * frame_px};
    // The frame: a raised bevel, lit along its top and left outer edges, and its inner wall
    // facing the light along the bottom and right of the opening.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rounded_rect_path(cr, outer, corner + frame_px);
    rounded_rect_path(cr, w, corner);
    const double reach = std::hypot(outer.width, outer.height) / 2;
    set_pattern(cr, light_diagonal(outer.centre(), reach, lighter(colour, 0.45), darker(colour, 0.55)));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    rounded_rect_path(cr, {w.x - frame_px * 0.45, w.y - frame_px * 0.45, w.width + frame_px * 0.9,
                           w.height + frame_px * 0.9}, corner + frame_px * 0.45);
    rounded_rect_path(cr, w, corner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set_pattern(cr, light_diagonal(w.centre(), std::hypot(w.width, w.height) / 2, darker(colour, 0.6),
                                   lighter(colour, 0.3)));
    cairo_fill(cr);
    // The frame's shadow on what lies in the window, along its top and left edges.
    if (shadow_px > 0) {
        rounded_rect_path(cr, w, corner);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, w.x - 10, w.y - 10, w.width + 20, w.height + 20);
        rounded_rect_path(cr, {w.x + shadow_px, w.y + shadow_px, w.width + 10, w.height + 10}, corner);
        cairo_pattern_t* p = cairo_pattern_create_linear(w.x, w.y, w.x + shadow_px, w.y + shadow_px);
        add_stop(p, 0, ink_black, 0.85);
        add_stop(p, 1, ink_black, 0.35);
        set_pattern(cr, p);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drum_window(cairo_t* cr, Rect w, std::span<const DrumWindowCell> cells, const Font& font, double frame_px) {
    cairo_save(cr);
    double x = w.x;
    for (const DrumWindowCell& cell : cells) {
        const Rect r{x, w.y, cell.width, w.height};
        if (!cell.printed.empty()) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            set_source(cr, dial_black);
            cairo_fill(cr);
            if (cell.printed == ".") {
                const double d = std::max(1.2, font.size_px * 0.09);
                disc(cr, {r.centre().x, w.y + w.height / 2 + font.size_px * 0.34 - d}, d, mark_white);
            } else {
                text(cr, cell.printed, r.centre(), font, mark_white);
            }
        }
        x += cell.width;
    }
    drum_shade(cr, w, 0.6);
    window_frame(cr, w, 1, frame_px, case_black, 0);
    cairo_restore(cr);
}

void nameplate(cairo_t* cr, Rect area, std::string_view caption, const Font& font, Colour plate_colour, Colour ink) {
    cairo_save(cr);
    plate(cr, area, std::min(area.width, area.height) * 0.12, plate_colour, 1.2);
    const Point c = area.centre();
    // Letters cut into the plate and filled: the cut's lower-right wall catches the light, its
    // upper-left wall lies in shade.
    text(cr, caption, {c.x + 0.7, c.y + 0.7}, font, lighter(plate_colour, 0.4));
    text(cr, caption, {c.x - 0.5, c.y - 0.5}, font, darker(plate_colour, 0.7));
    text(cr, caption, c, font, ink);
    cairo_restore(cr);
}

void tuning_meter(cairo_t* cr, Rect area, const ArcScale& scale, double first, double last, double step,
                  double outer_radius) {
    cairo_save(cr);
    const double corner = std::min(area.width, area.height) * 0.12;
    rounded_rect_path(cr, area, corner);
    set_source(cr, {226, 222, 204});   // the meter's cream card
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    const double mark = std::max(2.5, outer_radius * 0.2);
    arc_marks_every(cr, scale, first, last, step, {.outer_radius = outer_radius, .length = mark, .width = 1,
                                                   .colour = ink_black});
    // The scale's arc along the marks' inner ends.
    const Point c = scale.pivot();
    const double a0 = (scale.bearing_deg(first) - 90) * std::numbers::pi / 180;
    const double a1 = (scale.bearing_deg(last) - 90) * std::numbers::pi / 180;
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, outer_radius - mark, a0, a1 >= a0 ? a1 : a1 + 2 * std::numbers::pi);
    set_source(cr, ink_black);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_reset_clip(cr);
    window_frame(cr, area, corner, 2, case_black, 1.5);
    cairo_restore(cr);
}

void fine_tuning_dial(cairo_t* cr, Point centre, double radius, const Font& font, Colour ink) {
    cairo_save(cr);
    // Ten divisions round a knob, 0 at the top, rising clockwise; a numeral at each.
    cairo_set_line_width(cr, 1);
    set_source(cr, ink);
    for (int k = 0; k < 10; ++k) {
        const double bearing = 36.0 * k;
        const Point a = polar(centre, bearing, radius), b = polar(centre, bearing, radius - 3);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        const Point m = polar(centre, bearing + 18, radius - 1.5), n = polar(centre, bearing + 18, radius);
        cairo_move_to(cr, m.x, m.y);
        cairo_line_to(cr, n.x, n.y);
        cairo_stroke(cr);
        const TextBox box = measure(cr, "0", font);
        text(cr, std::to_string(k), polar(centre, bearing, radius + 2 + box.height * 0.75), font, ink);
    }
    cairo_restore(cr);
}

}  // namespace paint
