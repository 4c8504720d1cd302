// The radio altimeter's artwork: a Soviet-pattern indicator, black face, white marks.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modules/Oskavel/Oskavel_scale.h"
#include "tools/artgen/art.h"

namespace oskavel::art {

using namespace artgen;

namespace {

const Point pivot = pixel_centre(needle_pivot.x, needle_pivot.y);

constexpr double dial_radius = 67;
constexpr double bezel_outer_radius = 74.5;
constexpr double mark_outer_radius = 64.5;
constexpr double numbered_mark_inner_radius = 55;
constexpr double mark_inner_radius = 58.5;

constexpr Rgb face_black{14, 14, 15};
constexpr Rgb paint_white{236, 236, 228};
constexpr Rgb lettering{205, 205, 198};

bool numbered(double value_m) {
    for (double v : {0, 20, 40, 60, 80, 100, 200, 300, 400, 600})
        if (v == value_m) return true;
    return false;
}

void circle(cairo_t* cr, Point c, double r) { cairo_arc(cr, c.x, c.y, r, 0, 2 * std::numbers::pi); }

void radial_shade(cairo_t* cr, Point c, double r, Rgb light, Rgb dark) {
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x - r / 3, c.y - r / 3, 0, c.x, c.y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void linear_shade(cairo_t* cr, Point from, Point to, Rgb a, Rgb b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r / 255.0, a.g / 255.0, a.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r / 255.0, b.g / 255.0, b.b / 255.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void screw(Canvas& c, Point at, double slot_bearing) {
    cairo_t* cr = c.cr();
    circle(cr, at, 4.6);
    c.set_colour({8, 8, 8});
    cairo_fill(cr);
    circle(cr, at, 3.9);
    radial_shade(cr, at, 3.9, {190, 190, 185}, {70, 70, 68});
    cairo_fill(cr);
    const Point a = polar(at, slot_bearing, 3.6), b = polar(at, slot_bearing + 180, 3.6);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, 1.2);
    c.set_colour({30, 30, 30});
    cairo_stroke(cr);
}

}  // namespace

// The case. A black square flange with rounded corners, screws in its corners, a
// turned metal bezel round the dial opening, the type label on the bezel and the two knob
// labels in the corners by their knobs.
void paint_case(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();

    const double corner = 9;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - corner, corner, corner, -std::numbers::pi / 2, 0);
    cairo_arc(cr, w - corner, h - corner, corner, 0, std::numbers::pi / 2);
    cairo_arc(cr, corner, h - corner, corner, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, corner, corner, corner, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
    linear_shade(cr, {0, 0}, {w, h}, {44, 44, 46}, {22, 22, 24});
    cairo_fill(cr);

    // Bezel: a bevel catching the light from the upper left outside, the reverse inside.
    circle(cr, pivot, bezel_outer_radius);
    linear_shade(cr, {20, 20}, {130, 130}, {150, 150, 148}, {34, 34, 34});
    cairo_fill(cr);
    circle(cr, pivot, bezel_outer_radius - 2);
    linear_shade(cr, {20, 20}, {130, 130}, {58, 58, 58}, {92, 92, 90});
    cairo_fill(cr);
    circle(cr, pivot, dial_radius + 0.5);
    c.set_colour({10, 10, 10});
    cairo_fill(cr);

    c.set_colour(lettering);
    c.text_on_circle("РВ-УМ", pivot, bezel_outer_radius - 6.4, 0, {.size_px = 6.3, .bold = true, .width = 0.95});

    for (const Point& at : {Point{8.5, 8.5}, Point{141.5, 8.5}, Point{8.5, 141.5}, Point{141.5, 141.5}})
        screw(c, at, 30);

    const Font label{.size_px = 6.4, .bold = true, .width = 0.9};
    c.set_colour(lettering);
    c.text_on_circle("КАЛИБР.", pivot, 80, 45, label);
    c.text_on_circle("УСТ. 0", pivot, 85, 225, label, true);
}

namespace {

struct Numeral {
    std::string text;
    Point centre;
    TextSize size;
};

// Numerals stand upright inside their marks, clear of the marks' inner ends; where two would
// touch (80 and 100 at the top) they move apart along the line between them.
std::vector<Numeral> place_numerals(Canvas& c, const Font& font) {
    std::vector<Numeral> numerals;
    for (const gauge::NonlinearityPoint& p : radio_height_scale) {
        if (!numbered(p.value)) continue;
        const double bearing = bearing_deg(pivot, pixel_centre(p.x, p.y));
        Numeral n{std::to_string(static_cast<int>(p.value)), {}, {}};
        n.size = c.measure(n.text, font);
        const double a = bearing * std::numbers::pi / 180;
        const double extent = std::abs(std::sin(a)) * n.size.width / 2 + std::abs(std::cos(a)) * n.size.height / 2;
        n.centre = polar(pivot, bearing, numbered_mark_inner_radius - 2.5 - extent);
        numerals.push_back(n);
    }
    constexpr double gap = 1.5;
    for (std::size_t i = 0; i + 1 < numerals.size(); ++i) {
        Numeral& a = numerals[i];
        Numeral& b = numerals[i + 1];
        const double d = distance(a.centre, b.centre);
        const double ux = (b.centre.x - a.centre.x) / d, uy = (b.centre.y - a.centre.y) / d;
        const double clear_x = std::abs(ux) > 1e-9 ? ((a.size.width + b.size.width) / 2 + gap) / std::abs(ux) : 1e9;
        const double clear_y = std::abs(uy) > 1e-9 ? ((a.size.height + b.size.height) / 2 + gap) / std::abs(uy) : 1e9;
        const double push = (std::min(clear_x, clear_y) - d) / 2;
        if (push <= 0) continue;
        a.centre = {a.centre.x - ux * push, a.centre.y - uy * push};
        b.centre = {b.centre.x + ux * push, b.centre.y + uy * push};
    }
    return numerals;
}

}  // namespace

// The dial. Pure black outside the face so that the bezel shows.
void paint_dial(Canvas& c) {
    cairo_t* cr = c.cr();
    circle(cr, pivot, dial_radius);
    c.set_colour(face_black);
    cairo_fill(cr);

    circle(cr, pivot, 30);
    c.set_colour({62, 62, 62});
    cairo_fill(cr);
    circle(cr, pivot, 29);
    c.set_colour({104, 104, 102});
    cairo_fill(cr);

    // A mark on the ray through each calibration point, so that the needle at the point's
    // value lies on it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    c.set_colour(paint_white);
    for (const gauge::NonlinearityPoint& p : radio_height_scale) {
        const double bearing = bearing_deg(pivot, pixel_centre(p.x, p.y));
        const bool long_mark = numbered(p.value);
        const Point inner = polar(pivot, bearing, long_mark ? numbered_mark_inner_radius : mark_inner_radius);
        const Point outer = polar(pivot, bearing, mark_outer_radius);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
        cairo_set_line_width(cr, long_mark ? 2.4 : 1.7);
        cairo_stroke(cr);
    }
    const Font numeral{.size_px = 9, .bold = true, .width = 0.8};
    for (const Numeral& n : place_numerals(c, numeral)) c.text(n.text, n.centre, numeral);

    c.text("ВЫСОТА", {pivot.x, 110}, {.size_px = 7.2, .bold = true, .width = 0.95});
    c.text("м", {pivot.x, 122.5}, {.size_px = 10, .bold = true});
}

// The needle, pointing right from its pivot (25,25) to its tip at the right edge, under
// a round hub of radius 25.
void paint_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point hub = pixel_centre(25, 25);
    cairo_move_to(cr, 40, hub.y - 3.6);
    cairo_line_to(cr, c.width(), hub.y - 0.9);
    cairo_line_to(cr, c.width(), hub.y + 0.9);
    cairo_line_to(cr, 40, hub.y + 3.6);
    cairo_close_path(cr);
    c.set_colour(paint_white);
    cairo_fill(cr);

    // No dark rim: the host turns the hub pixel by pixel, and a rim would show the steps.
    circle(cr, hub, 25);
    radial_shade(cr, hub, 25, {158, 158, 156}, {84, 84, 84});
    cairo_fill(cr);
    circle(cr, hub, 5);
    radial_shade(cr, hub, 5, {70, 70, 70}, {30, 30, 30});
    cairo_fill(cr);
}

}  // namespace oskavel::art
