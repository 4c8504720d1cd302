// The instrument family: the case, face, pointer and caps every round instrument shares.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "paint/paint.h"
#include "paint/shading.h"

namespace paint {

void round_case(cairo_t* cr, const RoundCase& rc) {
    if (rc.flange) {
        const Rect f = *rc.flange;
        cairo_save(cr);
        // The opening stays clear: a face painted before, or a card below, shows through it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, f.x, f.y, f.width, f.height);
        circle_path(cr, rc.centre, rc.opening_radius);
        cairo_clip(cr);
        cairo_new_path(cr);
        const double side = std::min(f.width, f.height);
        plate(cr, f, side * 0.06, case_black, std::max(1.0, side * 0.01));
        // A screw in each corner, on the diagonal outside the bezel.
        const double inset = side * 0.065, r = std::max(2.5, side * 0.028);
        const Point corners[] = {{f.x + inset, f.y + inset}, {f.x + f.width - inset, f.y + inset},
                                 {f.x + inset, f.y + f.height - inset}, {f.x + f.width - inset, f.y + f.height - inset}};
        double slot = 30;
        for (const Point p : corners) screw(cr, p, r, slot += 25);
        cairo_restore(cr);
    }
    bezel(cr, rc.centre, rc.outer_radius, rc.opening_radius, bezel_black);
}

void dial_disc(cairo_t* cr, Point centre, double radius, Colour face) {
    disc(cr, centre, radius, face);
    recess_shadow(cr, centre, radius, 2.5 + radius * 0.01, 0.6);
}

void dial_face(cairo_t* cr, const RoundCase& rc, Colour face) {
    round_case(cr, rc);
    dial_disc(cr, rc.centre, rc.opening_radius, face);
}

void pointer(cairo_t* cr, Point pivot, const PointerStyle& s) {
    cairo_save(cr);
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_new_path(cr);
    const double w = s.width / 2;
    const double tip = std::max(0.9, s.width * 0.16);   // half the tip's width: 1.8 px at least
    const double taper_from = s.length - std::max(3 * s.width, 0.28 * s.length);
    const double begin = s.start > 0 ? s.start : -s.tail_length;
    const double tail = s.start > 0 || s.tail_length <= 0 ? w : std::max(1.0, s.tail_width / 2);
    cairo_move_to(cr, begin, -tail);
    if (begin < 0) cairo_line_to(cr, 0, -w);
    cairo_line_to(cr, std::max(taper_from, std::max(begin, 0.0)), -w);
    cairo_line_to(cr, s.length - tip, -tip);
    // The tip rounded, so that turned it stays a point of the needle rather than a stray pixel.
    cairo_arc(cr, s.length - tip, 0, tip, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_line_to(cr, std::max(taper_from, std::max(begin, 0.0)), w);
    if (begin < 0) cairo_line_to(cr, 0, w);
    cairo_line_to(cr, begin, tail);
    cairo_close_path(cr);
    fill_white_over_rim(cr, s.edge);
    if (s.counterweight_radius > 0 && s.tail_length > 0) {
        const double r = s.counterweight_radius;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle_path(cr, {-s.tail_length, 0}, r);
        if (s.counterweight_ring) circle_path(cr, {-s.tail_length, 0}, r - std::max(1.6, r * 0.4));
        set_source(cr, s.edge);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke_preserve(cr);
        set_source(cr, s.counterweight);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void fill_white_over_rim(cairo_t* cr, Colour edge) {
    // The opaque rim under the edge, as for needle().
    set_source(cr, edge);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke_preserve(cr);
    set_source(cr, mark_white);
    cairo_fill(cr);
}

void hub_cap(cairo_t* cr, Point c, double r) {
    cairo_save(cr);
    // A black turned cap seen from the front: the same in every direction, as it turns with the
    // needle. A dome, lightest on top, a thin turned ring just inside its rim, a pin in the middle.
    circle_path(cr, c, r);
    cairo_pattern_t* dome = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
    add_stop(dome, 0, lighter(cap_black, 0.24));
    add_stop(dome, 0.6, cap_black);
    add_stop(dome, 0.78, darker(cap_black, 0.2));
    add_stop(dome, 0.86, lighter(cap_black, 0.2));
    add_stop(dome, 1, darker(cap_black, 0.3));
    set_pattern(cr, dome);
    cairo_fill(cr);
    circle_path(cr, c, std::max(0.8, r * 0.14));
    set_source(cr, darker(cap_black, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
}

void face_cap(cairo_t* cr, Point c, double r) {
    cairo_save(cr);
    // Its shadow on the face, towards the lower right.
    const double off = std::max(1.0, r * 0.18);
    const Point s{c.x + off, c.y + off};
    circle_path(cr, s, r + off);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(s.x, s.y, r * 0.7, s.x, s.y, r + off);
    add_stop(shadow, 0, {0, 0, 0}, 0.7);
    add_stop(shadow, 1, {0, 0, 0}, 0);
    set_pattern(cr, shadow);
    cairo_fill(cr);
    // The dome, its highlight at the upper left, its rim in shade at the lower right.
    circle_path(cr, c, r);
    cairo_pattern_t* dome = cairo_pattern_create_radial(c.x - 0.35 * r, c.y - 0.35 * r, 0, c.x, c.y, r);
    add_stop(dome, 0, lighter(cap_black, 0.38));
    add_stop(dome, 0.45, lighter(cap_black, 0.08));
    add_stop(dome, 0.85, cap_black);
    add_stop(dome, 1, darker(cap_black, 0.4));
    set_pattern(cr, dome);
    cairo_fill(cr);
    // The turned edge catching the light at the upper left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r - 0.6, std::numbers::pi * 0.95, std::numbers::pi * 1.55);
    set_source(cr, lighter(cap_black, 0.45), 0.8);
    cairo_set_line_width(cr, std::max(0.8, r * 0.08));
    cairo_stroke(cr);
    circle_path(cr, c, std::max(1.0, r * 0.22));
    set_pattern(cr, light_diagonal(c, r * 0.22, darker(cap_black, 0.6), lighter(cap_black, 0.2)));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace paint
