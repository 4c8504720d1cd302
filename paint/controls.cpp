// Moving parts (cards, tapes, drums) and controls (knobs, switches, buttons, lamps).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "paint/paint.h"
#include "paint/shading.h"

namespace paint {
namespace {

// Draws instrument parts and controls onto a cairo context, each as layers painted from back to
// front, so the order of calls inside a function decides what covers what. The scales turn values
// into positions: steps lists the values, multiple_of picks the long ticks, and card or tape maps
// each value to a bearing or an x. The controls fake relief with gradients that put the light at
// the upper left. Each public drawing function saves and restores the cairo state, while the small
// helpers change the source and path and leave that to their caller. toggle_switch and
// toggle_highlight share one lever outline so that they line up.
constexpr double pi = std::numbers::pi;

// Uses the caller's source, width and cap. The stroke also takes in any path left open before the
// call, so the path must be empty here.
void stroke_line(cairo_t* cr, Point a, Point b) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

// Values from `first` to `last` every `step`, without drift.
std::vector<double> steps(double first, double last, double step) {
    std::vector<double> out;
    // Written as a negation so that a NaN step is refused along with zero and negatives; the loop
    // below would never end on a zero step.
    if (!(step > 0)) return out;
    // Multiplying by k avoids the error that repeated adding would build up, and the small
    // tolerance keeps the last value. For 0 to 0.3 by 0.1, the third step comes out a hair above
    // 0.3 and would otherwise be lost.
    for (long k = 0; first + k * step <= last + step * 1e-9; ++k) out.push_back(first + k * step);
    return out;
}

// Measures how far the quotient is from a whole number, so the tolerance scales with the step: 30
// by 10 gives 3 and passes, 35 gives 3.5 and fails. Zero and negative multiples pass too. A step
// that isn't positive gives false, which leaves a scale with minor ticks only.
bool multiple_of(double value, double step) {
    if (!(step > 0)) return false;
    const double q = value / step;
    return std::abs(q - std::round(q)) < 1e-6;
}

// A soft shadow cast towards the lower right by a disc.
void disc_shadow(cairo_t* cr, Point c, double r, double offset, double alpha = 0.45) {
    const Point s{c.x + offset, c.y + offset * 1.2};
    circle_path(cr, s, r + offset * 0.5);
    // Full strength out to 0.8 r, then fading to nothing exactly at the edge of the filled circle,
    // so the shadow has no visible rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(s.x, s.y, r * 0.8, s.x, s.y, r + offset * 0.5);
    add_stop(p, 0, {0, 0, 0}, alpha);
    add_stop(p, 1, {0, 0, 0}, 0);
    set_pattern(cr, p);
    cairo_fill(cr);
}

// The bearing a toggle's lever leans towards.
double lever_bearing(TogglePosition position) {
    // The last branch also catches centre, which has no bearing, so callers must handle centre
    // before asking.
    return position == TogglePosition::up      ? 0
           : position == TogglePosition::right ? 90
           : position == TogglePosition::down  ? 180
                                               : 270;
}

// A toggle's lever from `from` (base radius `r`) towards `bearing`, and its ball end, as a new
// path; returns the ball's centre.
Point lever_outline(cairo_t* cr, Point from, double r, double bearing) {
    // toggle_switch repeats the 0.24 ball ratio when it shades the ball, so the two must change
    // together. With r = 20 the lever is 25 long and the ball's radius is 4.8.
    const double length = r * 1.25, ball = r * 0.24;
    const Point tip = polar(from, bearing, length);
    const Point b1 = polar(from, bearing - 90, r * 0.17), b2 = polar(from, bearing + 90, r * 0.17);
    const Point t1 = polar(tip, bearing - 90, r * 0.11), t2 = polar(tip, bearing + 90, r * 0.11);
    cairo_new_path(cr);
    cairo_move_to(cr, b1.x, b1.y);
    cairo_line_to(cr, t1.x, t1.y);
    cairo_line_to(cr, t2.x, t2.y);
    cairo_line_to(cr, b2.x, b2.y);
    cairo_close_path(cr);
    circle_path(cr, tip, ball);
    return tip;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moving parts.

std::string compass_label(double heading_deg) {
    // Rounding comes before the wrap, so 359.6 becomes 360 and then 0. The remainder keeps the
    // sign in C++, hence the next line: -10 becomes 350 and is labelled 35.
    long h = std::lround(heading_deg) % 360;
    if (h < 0) h += 360;
    // These letters are Cyrillic; the first looks like a Latin C but doesn't compare equal to one.
    if (h == 0) return "С";
    if (h == 180) return "Ю";
    // Whole tens only, by integer division: 90 gives 9, and 95 gives 9 as well.
    return std::to_string(h / 10);
}

void card(cairo_t* cr, const CardSpec& s) {
    cairo_save(cr);
    if (s.paper) {
        circle_path(cr, s.centre, s.radius + 1);
        set_source(cr, *s.paper);
        cairo_fill(cr);
    }
    // Value 0 sits at the top. With one degree per unit, 90 lands on the right when clockwise and
    // on the left otherwise.
    const double sense = s.clockwise ? 1 : -1;
    set_source(cr, s.ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, s.tick_width);
    // Both ends are included, so a range of 0 to 360 at one degree per unit puts two ticks at the
    // top.
    for (double v : steps(s.first, s.last, s.minor_step)) {
        const double b = sense * v * s.degrees_per_unit;
        // Major ticks are counted from s.first, not from zero: starting at 5 with a major step of
        // 10, they fall on 5, 15 and 25. tape counts from zero instead.
        const double length = multiple_of(v - s.first, s.major_step) ? s.major_length : s.minor_length;
        stroke_line(cr, polar(s.centre, b, s.radius - length), polar(s.centre, b, s.radius));
    }
    if (s.label) {
        for (double v : steps(s.first, s.last, s.label_step)) {
            const std::string t = s.label(v);
            if (t.empty()) continue;
            const double b = sense * v * s.degrees_per_unit;
            const double h = measure(cr, t, s.font).height;
            // Half the text height is taken off so that the gap is measured from the text's edge.
            // With radius 100, ticks of 10, a gap of 3 and text 8 high, the centre is at 83 and
            // the text reaches out to 87, 3 short of the ticks.
            text_along(cr, t, polar(s.centre, b, s.radius - s.major_length - s.label_gap - h / 2), b, s.font, s.ink);
        }
    }
    cairo_restore(cr);
}

void tape(cairo_t* cr, const TapeSpec& s) {
    cairo_save(cr);
    const Rect& a = s.area;
    if (s.paper) {
        cairo_rectangle(cr, a.x, a.y, a.width, a.height);
        set_source(cr, *s.paper);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, a.x, a.y, a.width, a.height);
    // Ticks and labels are deliberately generated a little beyond the window, and this clip trims
    // them at its edges. The final restore lifts it.
    cairo_clip(cr);
    // Inverts the value-to-x mapping to find the values at the window's edges; px_per_unit must be
    // above zero. With x0 = 100 showing 50 at 2 px per unit, a window from 0 to 200 covers values
    // 0 to 100.
    const double from = s.value_at_x0 + (a.x - s.x0) / s.px_per_unit;
    const double to = s.value_at_x0 + (a.x + a.width - s.x0) / s.px_per_unit;
    // Starting from a multiple of the step ties ticks to values rather than to the window's edge,
    // so they slide with the tape. From 3 with a step of 2, the first is 2.
    const double first = std::floor(from / s.minor_step) * s.minor_step;
    set_source(cr, s.ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, s.tick_width);
    for (double v : steps(first, to + s.minor_step, s.minor_step)) {
        const double x = s.x0 + (v - s.value_at_x0) * s.px_per_unit;
        const double length = multiple_of(v, s.major_step) ? s.major_length : s.minor_length;
        stroke_line(cr, {x, a.y}, {x, a.y + length});
        if (s.both_edges) stroke_line(cr, {x, a.y + a.height - length}, {x, a.y + a.height});
    }
    if (s.label) {
        const double first_label = std::floor(from / s.label_step) * s.label_step;
        // One step extra at each end lets a label whose centre is outside the window still show
        // the part that reaches in.
        for (double v : steps(first_label, to + s.label_step, s.label_step)) {
            const std::string t = s.label(v);
            if (t.empty()) continue;
            const double x = s.x0 + (v - s.value_at_x0) * s.px_per_unit;
            // With ticks on both edges the label goes midway between them; otherwise it hangs 2
            // units below the major ticks.
            const double middle = s.both_edges ? a.y + a.height / 2 : a.y + s.major_length + 2 + measure(cr, t, s.font).height / 2;
            text(cr, t, {x, middle}, s.font, s.ink);
        }
    }
    cairo_restore(cr);
}

// Label i is centred in its own cell of height pitch, so a pitch of 20 puts the centres 10, 30 and
// 50 below the top. Nothing is clipped: the area needs labels.size() * pitch of height to hold
// them all.
void drum_strip(cairo_t* cr, Rect area, std::span<const std::string> labels, double pitch, const Font& font,
                Colour ink, Colour paper) {
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    set_source(cr, paper);
    cairo_fill(cr);
    for (std::size_t i = 0; i < labels.size(); ++i)
        text(cr, labels[i], {area.x + area.width / 2, area.y + pitch / 2 + double(i) * pitch}, font, ink);
    cairo_restore(cr);
}

// A translucent overlay, so it has to be drawn after the strip it shades. The dark ends fade out
// by 30% and return from 70%, with a faint highlight peaking at 40%, which makes the flat strip
// look round.
void drum_shade(cairo_t* cr, Rect w, double strength) {
    cairo_save(cr);
    cairo_rectangle(cr, w.x, w.y, w.width, w.height);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, w.y, 0, w.y + w.height);
    add_stop(p, 0, {0, 0, 0}, strength);
    add_stop(p, 0.3, {0, 0, 0}, 0);
    add_stop(p, 0.4, {255, 255, 255}, 0.12 * strength);
    add_stop(p, 0.5, {255, 255, 255}, 0);
    add_stop(p, 0.7, {0, 0, 0}, 0);
    add_stop(p, 1, {0, 0, 0}, strength);
    set_pattern(cr, p);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Controls.

void knob(cairo_t* cr, Point c, double r, Colour body, int flutes, std::optional<double> pointer) {
    cairo_save(cr);
    disc_shadow(cr, c, r, std::max(1.0, r * 0.12));
    // The fluted skirt, its side lit from the upper left.
    cairo_new_path(cr);
    // Eight points follow each flute's wave, so 12 flutes take 96. The floor of one keeps the
    // division by samples valid when there are no flutes.
    const int samples = std::max(1, flutes) * 8;
    for (int k = 0; k <= samples; ++k) {
        const double t = 2 * pi * k / samples;
        // The cosine term swings between 0 and 1, so the radius runs from r down to 0.955 r: 40 to
        // 38.2 for r = 40.
        const double rr = flutes > 0 ? r * (1 - 0.045 * (1 - std::cos(flutes * t)) / 2) : r;
        const double x = c.x + rr * std::sin(t), y = c.y - rr * std::cos(t);
        k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    set_pattern(cr, light_diagonal(c, r, lighter(body, 0.5), darker(body, 0.6)));
    cairo_fill(cr);
    // The flutes' grooves as faint spokes on the skirt.
    if (flutes > 0) {
        cairo_set_line_width(cr, std::max(0.5, r * 0.04));
        for (int k = 0; k < flutes; ++k) {
            // The floating 360.0 matters: with 7 flutes, integer division would give 51 instead of
            // 51.43 and space the spokes unevenly.
            const double b = 360.0 * k / flutes;
            set_source(cr, darker(body, 0.5), 0.5);
            stroke_line(cr, polar(c, b, r * 0.8), polar(c, b, r * 0.97));
        }
    }
    // The face: a shallow dome.
    const double fr = r * 0.78;
    circle_path(cr, c, fr);
    // The gradient's bright point is moved to the upper left but stays inside the face's circle,
    // which gives the dome its off-centre highlight.
    cairo_pattern_t* face = cairo_pattern_create_radial(c.x - 0.35 * fr, c.y - 0.35 * fr, 0, c.x, c.y, fr);
    add_stop(face, 0, lighter(body, 0.32));
    add_stop(face, 1, darker(body, 0.2));
    set_pattern(cr, face);
    cairo_fill(cr);
    // The fill above consumed the path, so the circle is built again for the rim. The rim's tones
    // run opposite to the skirt's, which sets the face apart from it.
    circle_path(cr, c, fr);
    set_pattern(cr, light_diagonal(c, fr, darker(body, 0.5), lighter(body, 0.35)));
    cairo_set_line_width(cr, std::max(0.6, r * 0.05));
    cairo_stroke(cr);
    // Asks only whether a bearing was given, so a pointer at 0 is still drawn, straight up.
    if (pointer) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(1.0, r * 0.12));
        set_source(cr, mark_white);
        stroke_line(cr, polar(c, *pointer, r * 0.25), polar(c, *pointer, fr * 0.95));
    }
    cairo_restore(cr);
}

void switch_knob(cairo_t* cr, Point c, double r, double bearing, Colour body) {
    cairo_save(cr);
    disc_shadow(cr, c, r, std::max(1.0, r * 0.1));
    circle_path(cr, c, r);
    set_pattern(cr, light_diagonal(c, r, lighter(body, 0.4), darker(body, 0.55)));
    cairo_fill(cr);
    circle_path(cr, c, r * 0.86);
    cairo_pattern_t* face = cairo_pattern_create_radial(c.x - 0.3 * r, c.y - 0.3 * r, 0, c.x, c.y, r);
    add_stop(face, 0, lighter(body, 0.18));
    add_stop(face, 1, darker(body, 0.3));
    set_pattern(cr, face);
    cairo_fill(cr);

    // The bar: its shadow, then the bar lit along the light whatever way it points.
    const double half_length = r * 0.95, half_width = r * 0.2;
    // Only the path is built under the rotation. Cairo keeps the path through the restore, so the
    // gradient set afterwards is in unrotated coordinates and the light stays at the upper left at
    // every bearing. The bar is laid out along x, which is bearing 90, hence the 90 subtracted.
    auto bar_path = [&](Point at) {
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        cairo_rotate(cr, (bearing - 90) * pi / 180);
        rounded_rect_path(cr, {-half_length, -half_width, 2 * half_length, 2 * half_width}, half_width);
        cairo_restore(cr);
    };
    const double o = std::max(0.8, r * 0.08);
    bar_path({c.x + o, c.y + o * 1.2});
    set_source(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    bar_path(c);
    set_pattern(cr, light_diagonal(c, half_length, lighter(body, 0.55), darker(body, 0.4)));
    cairo_fill_preserve(cr);
    set_source(cr, darker(body, 0.6));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // The index at the bar's pointing end.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, half_width * 0.7));
    set_source(cr, mark_white);
    // The bar is the same at both ends, so this mark alone tells which one points.
    stroke_line(cr, polar(c, bearing, half_length * 0.45), polar(c, bearing, half_length * 0.85));
    cairo_restore(cr);
}

void toggle_switch(cairo_t* cr, Point c, double size, TogglePosition position, Colour metal) {
    cairo_save(cr);
    // size is the base plate's diameter, not the full extent: the lever and ball reach 1.49 r from
    // the centre, or 29.8 for a size of 40.
    const double r = size / 2;
    // The round base plate and the hex nut.
    circle_path(cr, c, r);
    set_pattern(cr, light_diagonal(c, r, lighter(metal, 0.35), darker(metal, 0.6)));
    cairo_fill(cr);
    circle_path(cr, c, r * 0.88);
    set_pattern(cr, light_diagonal(c, r, darker(metal, 0.3), lighter(metal, 0.1)));
    cairo_fill(cr);
    const double nut = r * 0.6;
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k) {
        // Starting at 30 degrees puts a flat side of the nut at the top and corners at left and
        // right.
        const Point p = polar(c, 30 + 60 * k, nut);
        k == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    set_pattern(cr, light_diagonal(c, nut, lighter(metal, 0.5), darker(metal, 0.5)));
    cairo_fill_preserve(cr);
    set_source(cr, darker(metal, 0.7));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    circle_path(cr, c, r * 0.3);
    set_source(cr, darker(metal, 0.85));
    cairo_fill(cr);

    const double ball = r * 0.24;
    // Handled apart because centre has no bearing. This branch returns early, so it needs its own
    // cairo_restore to match the save.
    if (position == TogglePosition::centre) {
        // The lever points at the viewer: only its rounded end shows.
        disc_shadow(cr, c, ball * 1.15, ball * 0.35);
        circle_path(cr, c, ball * 1.15);
        cairo_pattern_t* p = cairo_pattern_create_radial(c.x - 0.4 * ball, c.y - 0.4 * ball, 0, c.x, c.y, ball * 1.15);
        add_stop(p, 0, lighter(metal, 0.75));
        add_stop(p, 0.5, metal);
        add_stop(p, 1, darker(metal, 0.6));
        set_pattern(cr, p);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const double bearing = lever_bearing(position);
    auto lever_path = [&](Point from) { return lever_outline(cr, from, r, bearing); };
    const double o = r * 0.16;
    // The same outline, shifted, serves as the shadow and must be filled before the lever is laid
    // over it. Its returned tip is ignored; the ball needs the one from the unshifted call.
    lever_path({c.x + o, c.y + o * 1.2});
    set_source(cr, {0, 0, 0}, 0.4);
    cairo_fill(cr);
    const Point tip = lever_path(c);
    // A round lever: lit across its width on the side towards the upper left.
    const Point side_lit = polar(c, bearing - 90, r * 0.2), side_dark = polar(c, bearing + 90, r * 0.2);
    // With y growing downwards, the smaller x + y is nearer the upper left. For up, the side at
    // bearing - 90 is the left one and stays lit; for down, it is the right one, so the two are
    // swapped.
    const bool flip = (side_lit.x + side_lit.y) > (side_dark.x + side_dark.y);
    const Point l = flip ? side_dark : side_lit, d = flip ? side_lit : side_dark;
    cairo_pattern_t* p = cairo_pattern_create_linear(l.x, l.y, d.x, d.y);
    add_stop(p, 0, lighter(metal, 0.6));
    add_stop(p, 0.45, metal);
    add_stop(p, 1, darker(metal, 0.55));
    set_pattern(cr, p);
    cairo_fill(cr);
    // The lever's fill covered the ball too, so the ball is painted again with its own round
    // shading.
    circle_path(cr, tip, ball);
    cairo_pattern_t* q = cairo_pattern_create_radial(tip.x - 0.4 * ball, tip.y - 0.4 * ball, 0, tip.x, tip.y, ball);
    add_stop(q, 0, lighter(metal, 0.75));
    add_stop(q, 0.6, metal);
    add_stop(q, 1, darker(metal, 0.5));
    set_pattern(cr, q);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Drawn over toggle_switch with the same centre, size and position, or the rim won't sit on the
// lever.
void toggle_highlight(cairo_t* cr, Point c, double size, TogglePosition position, Colour glow) {
    cairo_save(cr);
    const double r = size / 2;
    // The lever (or, at centre, its end) lit by a lamp: a glow round it and a bright rim.
    cairo_new_path(cr);
    if (position == TogglePosition::centre) {
        // Matches the radius toggle_switch gives the lever's end at centre.
        circle_path(cr, c, r * 0.24 * 1.15);
    } else {
        lever_outline(cr, c, r, lever_bearing(position));
    }
    set_source(cr, glow, 0.55);
    cairo_set_line_width(cr, std::max(2.0, r * 0.3));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeps the path for the thin rim. The wide stroke straddles the outline: for r = 20 it is 6
    // wide, 3 on each side.
    cairo_stroke_preserve(cr);
    set_source(cr, lighter(glow, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void push_button(cairo_t* cr, Rect a, Colour cap, bool pressed, bool lit, std::string_view caption, const Font& font) {
    cairo_save(cr);
    const double corner = std::min(a.width, a.height) * 0.18;
    // The frame's hole: its wall in shade at the upper left.
    rounded_rect_path(cr, a, corner);
    set_pattern(cr, light_diagonal(a.centre(), std::hypot(a.width, a.height) / 2, ink_black, {70, 70, 72}));
    cairo_fill(cr);
    // A pressed cap is inset further, so it looks smaller and deeper: a 40 by 20 button shows a
    // cap of 36.8 by 16.8 raised and 35.2 by 15.2 pressed.
    const double inset = pressed ? 2.4 : 1.6;
    const Rect c{a.x + inset, a.y + inset, a.width - 2 * inset, a.height - 2 * inset};
    // When lit, the cap is filled by the glow below, and this tone serves only to derive the edge
    // colours.
    const Colour face = lit ? lighter(cap, 0.3) : darker(cap, 0.5);
    rounded_rect_path(cr, c, corner * 0.8);
    if (lit) {
        const Point m = c.centre();
        cairo_pattern_t* glow = cairo_pattern_create_radial(m.x, m.y, 0, m.x, m.y, std::max(c.width, c.height) * 0.7);
        add_stop(glow, 0, lighter(cap, 0.6));
        add_stop(glow, 1, cap);
        set_pattern(cr, glow);
    } else {
        set_source(cr, face);
    }
    cairo_fill(cr);
    // The cap's edge: raised, lit at the upper left; pressed in, the other way round.
    rounded_rect_path(cr, {c.x + 0.5, c.y + 0.5, c.width - 1, c.height - 1}, corner * 0.8);
    const Colour hi = lighter(face, 0.45), lo = darker(face, 0.5);
    set_pattern(cr, light_diagonal(c.centre(), std::hypot(c.width, c.height) / 2, pressed ? lo : hi, pressed ? hi : lo));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!caption.empty()) {
        const Point m = c.centre();
        // The caption shifts slightly down and right with the pressed cap.
        const Point at = pressed ? Point{m.x + 0.4, m.y + 0.4} : m;
        text(cr, caption, at, font, lit ? Colour{255, 255, 240} : lighter(face, 0.35));
    }
    cairo_restore(cr);
}

void lamp(cairo_t* cr, Point c, double r, Colour colour, bool lit) {
    cairo_save(cr);
    // Few tones, far apart, and no blended edges, so that a 16-colour bitmap keeps each lamp's
    // colour and both its states: a two-tone metal ring, lit at the upper left; the lens flat,
    // glowing in its colour when lit, the same hue without light when dark; one white reflection.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double lens = r * 0.74;
    circle_path(cr, c, r);
    set_source(cr, darker(steel, 0.45));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Cairo's angles run clockwise on screen, so this arc goes from the lower left through the
    // upper left to the upper right. Closed by its chord it lights half the disc, and the lens
    // then covers all but the ring.
    cairo_arc(cr, c.x, c.y, r, 0.75 * std::numbers::pi, 1.75 * std::numbers::pi);
    cairo_close_path(cr);
    set_source(cr, lighter(steel, 0.25));
    cairo_fill(cr);
    circle_path(cr, c, lens);
    set_source(cr, lit ? lighter(colour, 0.2) : darker(colour, 0.65));
    cairo_fill(cr);
    // The glint: a square of whole pixels at the lens's upper left, a pixel at the least.
    const double glint = std::max(1.0, std::round(lens * 0.3));
    cairo_rectangle(cr, std::round(c.x - 0.4 * lens - glint / 2), std::round(c.y - 0.4 * lens - glint / 2), glint, glint);
    set_source(cr, {250, 250, 250});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace paint
