// Geometry, colours, cases, dials and needles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "paint/paint.h"
#include "paint/shading.h"

namespace paint {

// Pixel (x, y) covers the square from x to x + 1 and y to y + 1, so its centre lies half a unit
// further on. A line one pixel wide drawn through it fills whole pixels instead of half covering
// two rows.
Point pixel_centre(double x, double y) { return {x + 0.5, y + 0.5}; }
Point pixel_centre(gauge::PixelPoint p) { return pixel_centre(p.x, p.y); }

// Bearings run clockwise from straight up, in degrees, and y grows downwards, hence the minus on
// the cosine. With radius 10, bearing 0 gives (x, y - 10) and bearing 90 gives (x + 10, y).
Point polar(Point centre, double bearing, double radius) {
    const double a = bearing * std::numbers::pi / 180;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// The inverse of polar(). The arguments of atan2 are swapped, and y is reversed, to measure
// clockwise from up. A point straight to the left comes out as -90 and is returned as 270; two
// equal points give 0.
double bearing_deg(Point from, Point to) {
    const double b = std::atan2(to.x - from.x, from.y - to.y) * 180 / std::numbers::pi;
    return b < 0 ? b + 360 : b;
}

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Colour mix(Colour a, Colour b, double t) {
    // The clamp keeps each channel between the two ends, so the cast to eight bits cannot
    // overflow. Going from 200 to 255 at 0.45 gives 224.75, rounded to 225.
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Colour lighter(Colour c, double t) { return mix(c, {255, 255, 255}, t); }

// Never gives pure black, which the cut would leave undrawn: a result with all three channels at 0
// is raised to (1, 1, 1). A colour with only one or two channels at 0 is left as it is.
Colour darker(Colour c, double t) {
    const Colour d = mix(c, {0, 0, 0}, t);
    return d == Colour{0, 0, 0} ? Colour{1, 1, 1} : d;
}

void set_source(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void add_stop(cairo_pattern_t* p, double offset, Colour c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Takes over the caller's reference. The context holds its own reference to the source, so the
// caller's is dropped here; add every stop before the call, and neither use nor destroy the
// pattern after it.
void set_pattern(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// The gradient runs from upper left to lower right, and dividing by the square root of 2 puts each
// end exactly `reach` from the centre: a reach of 10 gives 7.07 along each axis. The caller owns
// the returned pattern and normally hands it to set_pattern(). Swapping the two colours makes a
// raised slope look sunk.
cairo_pattern_t* light_diagonal(Point centre, double reach, Colour lit, Colour shaded) {
    const double d = reach / std::numbers::sqrt2;
    cairo_pattern_t* p = cairo_pattern_create_linear(centre.x - d, centre.y - d, centre.x + d, centre.y + d);
    add_stop(p, 0, lit);
    add_stop(p, 1, shaded);
    return p;
}

// Adds to the current path without clearing it, so that circles can be combined into a ring. The
// new sub-path prevents a stray line from the previous point to the start of the arc.
void circle_path(cairo_t* cr, Point c, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * std::numbers::pi);
}

void rounded_rect_path(cairo_t* cr, Rect a, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: a 20 by 10
    // rectangle asked for 8 gets 5. The straight sides need no calls of their own, because
    // cairo_arc joins the current point to the start of each arc.
    r = std::min({r, a.width / 2, a.height / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, a.x + a.width - r, a.y + r, r, -pi / 2, 0);
    cairo_arc(cr, a.x + a.width - r, a.y + a.height - r, r, 0, pi / 2);
    cairo_arc(cr, a.x + r, a.y + a.height - r, r, pi / 2, pi);
    cairo_arc(cr, a.x + r, a.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void disc(cairo_t* cr, Point c, double r, Colour colour) {
    cairo_save(cr);
    // cairo_save does not keep the path, so a path the caller has begun is lost here.
    cairo_new_path(cr);
    circle_path(cr, c, r);
    set_source(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void rounded_border(cairo_t* cr, Rect a, double corner, double width, Colour colour) {
    cairo_save(cr);
    cairo_new_path(cr);
    // A stroke lies half on each side of its path. Moving the path in by half the width puts the
    // outer edge of the border exactly on the rectangle: a width of 2 runs the path 1 pixel inside
    // and covers 0 to 2.
    rounded_rect_path(cr, {a.x + width / 2, a.y + width / 2, a.width - width, a.height - width},
                      std::max(0.0, corner - width / 2));
    set_source(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Fills with whatever source the caller has set, and adds to the current path, which must
// therefore be empty. Both circles run the same way round, so only the even-odd rule leaves the
// hole open. An inner radius of 0 or less gives a full disc.
void fill_annulus(cairo_t* cr, Point c, double outer, double inner) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle_path(cr, c, outer);
    if (inner > 0) circle_path(cr, c, inner);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Cases.

void plate(cairo_t* cr, Rect a, double corner, Colour colour, double bevel) {
    cairo_save(cr);
    rounded_rect_path(cr, a, corner);
    cairo_pattern_t* sheet = cairo_pattern_create_linear(a.x, a.y, a.x, a.y + a.height);
    add_stop(sheet, 0, lighter(colour, 0.06));
    add_stop(sheet, 1, darker(colour, 0.14));
    set_pattern(cr, sheet);
    cairo_fill(cr);
    // The fill above has emptied the path, so the bevel's outline starts afresh. As in
    // rounded_border(), it is moved in by half its width to stay within the plate.
    if (bevel > 0) {
        // The edge's slope: lit along the top and left, in shade along the bottom and right.
        const Rect inset{a.x + bevel / 2, a.y + bevel / 2, a.width - bevel, a.height - bevel};
        rounded_rect_path(cr, inset, std::max(0.0, corner - bevel / 2));
        const Point c = a.centre();
        const double reach = std::hypot(a.width, a.height) / 2;
        // The ends lie beyond the corners. On a square plate the upper-left corner falls at about
        // 0.15, the lower-right at 0.85 and the other two at 0.5, so the quick change between 0.45
        // and 0.55 happens at the corners where a lit side meets a shaded one.
        cairo_pattern_t* edge = cairo_pattern_create_linear(c.x - reach, c.y - reach, c.x + reach, c.y + reach);
        add_stop(edge, 0.0, lighter(colour, 0.45));
        add_stop(edge, 0.45, lighter(colour, 0.2));
        add_stop(edge, 0.55, darker(colour, 0.35));
        add_stop(edge, 1.0, darker(colour, 0.6));
        set_pattern(cr, edge);
        cairo_set_line_width(cr, bevel);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void bezel(cairo_t* cr, Point c, double outer, double inner, Colour metal) {
    cairo_save(cr);
    const double w = outer - inner;
    // Outer slope, flat top, inner slope: each a ring down to the opening, painted over the last.
    set_pattern(cr, light_diagonal(c, outer, lighter(metal, 0.5), darker(metal, 0.7)));
    fill_annulus(cr, c, outer, inner);
    set_pattern(cr, light_diagonal(c, outer, lighter(metal, 0.12), darker(metal, 0.35)));
    // With radii 50 and 40, the three rings start at 50, 47 and 43.5 and all end at 40. What stays
    // visible is an outer slope of 3, a flat top of 3.5 and an inner slope of 3.5, so the order of
    // painting matters.
    fill_annulus(cr, c, outer - w * 0.3, inner);
    set_pattern(cr, light_diagonal(c, inner, darker(metal, 0.72), lighter(metal, 0.3)));
    fill_annulus(cr, c, inner + w * 0.35, inner);
    // The lip where the ring meets the opening.
    set_source(cr, ink_black);
    cairo_set_line_width(cr, std::min(1.0, w * 0.15));
    // At most 1 wide and centred half a pixel outside the opening, the lip lies on the metal and
    // does not narrow the opening.
    circle_path(cr, c, inner + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void recess_shadow(cairo_t* cr, Point c, double radius, double depth, double strength) {
    cairo_save(cr);
    circle_path(cr, c, radius);
    cairo_clip(cr);
    // The gradient's centre is moved to the lower right, so the upper-left rim is farthest from it
    // and gets the full strength. With radius 50 and depth 5 the reach is 54.95 and the shade
    // begins at 43.95; the lower-right rim, 45.05 away, gets only about a tenth.
    const double o = depth * 0.7;
    const double reach = radius + o * std::numbers::sqrt2;
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x + o, c.y + o, 0, c.x + o, c.y + o, reach);
    add_stop(p, 0, {0, 0, 0}, 0);
    // Where the depth is large against the radius the start of the shade would be negative, so it
    // is held at the centre.
    add_stop(p, std::max(0.0, (reach - 2.2 * depth) / reach), {0, 0, 0}, 0);
    add_stop(p, 1, {0, 0, 0}, strength);
    set_pattern(cr, p);
    cairo_paint(cr);
    cairo_restore(cr);
}

void screw(cairo_t* cr, Point c, double r, double slot_bearing, Colour metal) {
    cairo_save(cr);
    // The countersink: its wall faces away from the light at the upper left.
    circle_path(cr, c, r + 1);
    set_pattern(cr, light_diagonal(c, r + 1, darker(metal, 0.85), darker(metal, 0.25)));
    cairo_fill(cr);
    circle_path(cr, c, r);
    cairo_pattern_t* head = cairo_pattern_create_radial(c.x - 0.35 * r, c.y - 0.35 * r, 0, c.x, c.y, r);
    add_stop(head, 0, lighter(metal, 0.55));
    add_stop(head, 0.6, metal);
    add_stop(head, 1, darker(metal, 0.5));
    set_pattern(cr, head);
    cairo_fill(cr);
    // The slot, and the light on its far wall (the side towards the lower right).
    const double slot_width = std::max(0.9, r * 0.3);
    // The slot stops short of the rim at 0.92 of the radius, and the butt caps add nothing to it.
    const Point a = polar(c, slot_bearing, r * 0.92), b = polar(c, slot_bearing + 180, r * 0.92);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, slot_width);
    set_source(cr, darker(metal, 0.82));
    cairo_stroke(cr);
    double nx = std::cos(slot_bearing * std::numbers::pi / 180), ny = std::sin(slot_bearing * std::numbers::pi / 180);
    // (nx, ny) is the unit normal of the slot. Of its two directions the one towards the lower
    // right is kept: a slot at bearing 180 gives (-1, 0), turned to (1, 0). Half the slot's width
    // along it is the edge on which the light is drawn.
    if (nx + ny < 0) nx = -nx, ny = -ny;
    const double off = slot_width / 2;
    cairo_move_to(cr, a.x + nx * off, a.y + ny * off);
    cairo_line_to(cr, b.x + nx * off, b.y + ny * off);
    cairo_set_line_width(cr, std::max(0.5, slot_width * 0.45));
    set_source(cr, lighter(metal, 0.4), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Dials.

ArcScale::ArcScale(gauge::PixelPoint pivot, std::span<const gauge::NonlinearityPoint> table)
    : pivot_(pixel_centre(pivot)), needle_(pivot, table.data(), std::uint32_t(table.size())) {}

// The angle comes from the needle built on the scale's own pivot and table, so marks and numerals
// follow the same nonlinearity. The wrapped bearing of a later value can be smaller than that of
// an earlier one; tuning_meter() allows for this when it draws its arc.
double ArcScale::bearing_deg(double value) const { return gauge::wrap_degrees(needle_.unwrapped_angle_deg(value)); }

LineScale::LineScale(std::span<const gauge::NonlinearityPoint> table) : points_(table.begin(), table.end()) {
    // segment() needs the points in rising order of value. The stable sort keeps points of equal
    // value in the order of the table.
    std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
}

namespace {
// The segment of a line scale that holds `value`, and how far along it.
std::pair<std::size_t, double> segment(const std::vector<gauge::NonlinearityPoint>& p, double value) {
    // The index is at most size - 2, so callers may read point i + 1, but only if there are two
    // points or more; they check that first. With values 0, 10 and 30, the value 20 gives segment
    // 1 at 0.5, and 10 itself gives segment 0 at 1.
    if (p.size() < 2) return {0, 0};
    std::size_t i = 0;
    while (i + 2 < p.size() && value > p[i + 1].value) ++i;
    // Values off either end are clamped to the end point, not extrapolated. Two points of equal
    // value have no span, and the fraction is then 0 to avoid dividing by it.
    const double span = p[i + 1].value - p[i].value;
    return {i, span > 0 ? std::clamp((value - p[i].value) / span, 0.0, 1.0) : 0.0};
}
}  // namespace

Point LineScale::at(double value) const {
    if (points_.empty()) return {};
    // A single point serves for every value.
    if (points_.size() == 1) return pixel_centre(points_[0].x, points_[0].y);
    const auto [i, t] = segment(points_, value);
    const Point a = pixel_centre(points_[i].x, points_[i].y), b = pixel_centre(points_[i + 1].x, points_[i + 1].y);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The angle runs clockwise from the right, unlike bearing_deg(), which starts from up. It is
// constant within a segment and changes abruptly at a table point, where the earlier segment
// counts. With fewer than two points it is 0, as for a scale running right.
double LineScale::direction_deg(double value) const {
    if (points_.size() < 2) return 0;
    const std::size_t i = segment(points_, value).first;
    return std::atan2(points_[i + 1].y - points_[i].y, points_[i + 1].x - points_[i].x) * 180 / std::numbers::pi;
}

void arc_marks(cairo_t* cr, const ArcScale& scale, std::span<const double> values, const MarkStyle& style) {
    cairo_save(cr);
    set_source(cr, style.colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, style.width);
    for (double v : values) {
        // The outer radius is where the mark ends; its length runs inwards from there.
        const Point inner = scale.at(v, style.outer_radius - style.length), outer = scale.at(v, style.outer_radius);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void arc_marks_every(cairo_t* cr, const ArcScale& scale, double first, double last, double step,
                     const MarkStyle& style) {
    std::vector<double> values;
    // Each value is worked out from its index, so rounding errors do not add up, and the small
    // allowance keeps the last mark: 3 * 0.1 comes out just above 0.3 and would otherwise be
    // dropped. The step must be above 0, or the loop does not end.
    for (int k = 0; first + k * step <= last + step * 1e-9; ++k) values.push_back(first + k * step);
    arc_marks(cr, scale, values, style);
}

void line_marks(cairo_t* cr, const LineScale& scale, std::span<const double> values, double offset,
                const MarkStyle& style) {
    cairo_save(cr);
    set_source(cr, style.colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, style.width);
    for (double v : values) {
        const Point p = scale.at(v);
        // Turning the direction back by 90 degrees points to the left of the scale's run. On a
        // scale running right that is up: an offset of 4 and a length of 6 draw from 4 to 10
        // pixels above the line. A negative offset starts on the other side.
        const double a = (scale.direction_deg(v) - 90) * std::numbers::pi / 180;   // to the left
        const double nx = std::cos(a), ny = std::sin(a);
        cairo_move_to(cr, p.x + nx * offset, p.y + ny * offset);
        cairo_line_to(cr, p.x + nx * (offset + style.length), p.y + ny * (offset + style.length));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

namespace {

// Keeps the measured size beside the centre, so that the passes below can move a numeral without
// measuring it again.
struct PlacedNumeral {
    Point centre;
    TextBox size;
};

// Whether the needle lying from `pivot` along `bearing` covers the numeral's ink box.
bool covered(const PlacedNumeral& n, Point pivot, double bearing, const RestingNeedle& needle, double gap) {
    // Walks the needle from the pivot to its tip in half-pixel steps and tests each point against
    // the box, widened on all sides by the needle's half width and the gap. A box that just
    // touches this margin does not count as covered.
    for (double r = 0; r <= needle.length; r += 0.5) {
        const Point p = polar(pivot, bearing, r);
        if (std::abs(p.x - n.centre.x) < n.size.width / 2 + needle.half_width + gap &&
            std::abs(p.y - n.centre.y) < n.size.height / 2 + needle.half_width + gap)
            return true;
    }
    return false;
}

}  // namespace

std::vector<Point> place_arc_numerals(cairo_t* cr, const ArcScale& scale, std::span<const Numeral> numerals,
                                      const NumeralStyle& style) {
    // Works in three passes: each numeral is set inside the scale, neighbours are pushed apart,
    // and those under the resting needle are turned aside. Nothing is drawn; the context serves
    // only to measure the text.
    const Point pivot = scale.pivot();
    std::vector<PlacedNumeral> placed;
    for (const Numeral& n : numerals) {
        const double bearing = scale.bearing_deg(n.value);
        PlacedNumeral p{{}, measure(cr, n.text, style.font)};
        const double a = bearing * std::numbers::pi / 180;
        // How far the box reaches outwards along the bearing, so that its outer side, not its
        // centre, meets the inner edge radius. A 20 by 10 box needs 5 at the top, 10 at the side
        // and about 10.6 at 45 degrees.
        const double extent = std::abs(std::sin(a)) * p.size.width / 2 + std::abs(std::cos(a)) * p.size.height / 2;
        p.centre = polar(pivot, bearing, style.inner_edge_radius - extent);
        placed.push_back(p);
    }
    // Neighbours that would touch move apart along the line between them, a few rounds so that
    // a numeral pushed by one neighbour into the other is pushed back.
    for (int round = 0; round < 12; ++round) {
        // Only numerals next to each other in the list are compared, so the caller must pass them
        // in the order of the scale. The first and last are not compared with each other, even on
        // a full circle.
        for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
            PlacedNumeral& a = placed[i];
            PlacedNumeral& b = placed[i + 1];
            const double d = distance(a.centre, b.centre);
            // Two numerals on the same spot give no direction to push in, and the division below
            // would fail.
            if (d <= 0) continue;
            const double ux = (b.centre.x - a.centre.x) / d, uy = (b.centre.y - a.centre.y) / d;
            // The distance along the joining line at which the boxes clear each other sideways.
            // Clearing on one axis is enough, so the smaller of the two distances is used; an axis
            // the line hardly moves along gets a huge value and drops out. Two boxes 20 wide, side
            // by side with a gap of 2, need 22: at 18 apart, each moves 2.
            const double clear_x = std::abs(ux) > 1e-9 ? ((a.size.width + b.size.width) / 2 + style.gap_px) / std::abs(ux) : 1e9;
            const double clear_y = std::abs(uy) > 1e-9 ? ((a.size.height + b.size.height) / 2 + style.gap_px) / std::abs(uy) : 1e9;
            const double push = (std::min(clear_x, clear_y) - d) / 2;
            if (push <= 0) continue;
            a.centre = {a.centre.x - ux * push, a.centre.y - uy * push};
            b.centre = {b.centre.x + ux * push, b.centre.y + uy * push};
        }
    }
    // A numeral under the resting needle turns about the pivot, away from the rest of the scale.
    if (style.resting_needle) {
        // This pass must follow the pushes, which could otherwise move a numeral back under the
        // needle.
        const RestingNeedle& needle = *style.resting_needle;
        const double rest = scale.bearing_deg(needle.value);
        double lowest = numerals.empty() ? 0 : numerals[0].value, highest = lowest;
        for (const Numeral& n : numerals) lowest = std::min(lowest, n.value), highest = std::max(highest, n.value);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            PlacedNumeral& p = placed[i];
            // Positive turns are clockwise, so the choice assumes that values rise clockwise. A
            // numeral at the resting value itself turns towards the nearer end: with a scale of 0
            // to 100 and the needle at 0, the 0 turns anticlockwise, off the low end.
            const double away = numerals[i].value > needle.value ? 1
                                : numerals[i].value < needle.value ? -1
                                : (needle.value - lowest <= highest - needle.value ? -1 : 1);
            const double radius = distance(pivot, p.centre);
            const double start = bearing_deg(pivot, p.centre);
            // Each try is measured from the starting bearing at the same radius, so the steps do
            // not accumulate. The search gives up after 90 degrees.
            for (double turn = 0; turn <= 90 && covered(p, pivot, rest, needle, style.gap_px); turn += 0.5)
                p.centre = polar(pivot, start + away * turn, radius);
        }
    }
    // One centre for each numeral, in the same order; arc_numerals() pairs them by index.
    std::vector<Point> centres;
    for (const PlacedNumeral& p : placed) centres.push_back(p.centre);
    return centres;
}

void arc_numerals(cairo_t* cr, const ArcScale& scale, std::span<const Numeral> numerals, const NumeralStyle& style) {
    const std::vector<Point> centres = place_arc_numerals(cr, scale, numerals, style);
    for (std::size_t i = 0; i < numerals.size(); ++i) text(cr, numerals[i].text, centres[i], style.font, style.colour);
}

void line_numerals(cairo_t* cr, const LineScale& scale, std::span<const Numeral> numerals, double offset,
                   const Font& font, Colour colour) {
    for (const Numeral& n : numerals) {
        const Point p = scale.at(n.value);
        // The same side as in line_marks(). The offset goes to the centre of the text and its size
        // is not considered, so the caller must leave room for the widest numeral.
        const double a = (scale.direction_deg(n.value) - 90) * std::numbers::pi / 180;
        text(cr, n.text, {p.x + std::cos(a) * offset, p.y + std::sin(a) * offset}, font, colour);
    }
}

// ---------------------------------------------------------------------------------------------
// Needles.

void needle(cairo_t* cr, Point pivot, const NeedleStyle& s) {
    cairo_save(cr);
    // The needle is drawn along the x axis, pointing right, with all its lengths measured from the
    // pivot. It is moved into place but not turned.
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_new_path(cr);
    const double bw = s.base_width / 2, tw = s.tip_width / 2;
    // A needle with a tail passes through the pivot, and its start is then ignored; without one it
    // begins at its start.
    if (s.tail_length > 0) {
        cairo_move_to(cr, -s.tail_length, -s.tail_width / 2);
        cairo_line_to(cr, 0, -bw);
    } else {
        cairo_move_to(cr, s.start, -bw);
    }
    cairo_line_to(cr, s.taper_from, -bw);
    // A tip of no width closes in a single point instead of two that coincide.
    if (tw > 0) {
        cairo_line_to(cr, s.length, -tw);
        cairo_line_to(cr, s.length, tw);
    } else {
        cairo_line_to(cr, s.length, 0);
    }
    cairo_line_to(cr, s.taper_from, bw);
    if (s.tail_length > 0) {
        cairo_line_to(cr, 0, bw);
        cairo_line_to(cr, -s.tail_length, s.tail_width / 2);
    } else {
        cairo_line_to(cr, s.start, bw);
    }
    cairo_close_path(cr);
    // An opaque rim under the edge: the partly covered pixels of the edge blend into it rather
    // than into transparency, which the artwork's cut would turn into steps.
    set_source(cr, s.edge);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.4);
    // The rim reaches 0.7 pixels beyond the outline. It must come before the fill, which covers
    // its inner half, and it keeps the path for that fill.
    cairo_stroke_preserve(cr);
    set_source(cr, s.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void bar_needle(cairo_t* cr, Point pivot, const BarNeedleStyle& s) {
    cairo_save(cr);
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_new_path(cr);
    // Unlike needle(), this shape has no taper: it is a bar up to bar_end, then steps straight
    // down to the narrow tip, which runs on to the full length.
    const double bw = s.bar_width / 2, tw = s.tip_width / 2;
    cairo_move_to(cr, s.start, -bw);
    cairo_line_to(cr, s.bar_end, -bw);
    cairo_line_to(cr, s.bar_end, -tw);
    cairo_line_to(cr, s.length, -tw);
    cairo_line_to(cr, s.length, tw);
    cairo_line_to(cr, s.bar_end, tw);
    cairo_line_to(cr, s.bar_end, bw);
    cairo_line_to(cr, s.start, bw);
    cairo_close_path(cr);
    // The opaque rim, as for needle().
    set_source(cr, s.edge);
    // Mitred joins keep the corners of the bar and its step square, where round ones would soften
    // them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke_preserve(cr);
    set_source(cr, s.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void hub(cairo_t* cr, Point c, double r, Colour colour, HubShading shading) {
    cairo_save(cr);
    // Symmetric: a turned cap, brightest in a ring round its top, the same in every direction.
    // Lit: a dome with its highlight towards the upper left.
    const bool lit = shading == HubShading::lit;
    // The highlight's centre moves by 0.3 of the radius on each axis, about 0.42 in all. It must
    // stay inside the hub's circle for the gradient to cover the whole disc.
    const double hx = lit ? c.x - 0.3 * r : c.x, hy = lit ? c.y - 0.3 * r : c.y;
    circle_path(cr, c, r);
    cairo_pattern_t* dome = cairo_pattern_create_radial(hx, hy, 0, c.x, c.y, r);
    add_stop(dome, 0, lighter(colour, lit ? 0.5 : 0.18));
    add_stop(dome, lit ? 0.55 : 0.5, lit ? colour : lighter(colour, 0.1));
    add_stop(dome, 0.8, darker(colour, 0.12));
    add_stop(dome, 0.93, darker(colour, lit ? 0.4 : 0.3));
    // A needle's hub is turned pixel by pixel: a rim far darker than what lies round it
    // would show the steps.
    add_stop(dome, 1, darker(colour, lit ? 0.6 : 0.35));
    set_pattern(cr, dome);
    cairo_fill(cr);
    // The centre screw.
    const double sr = std::max(1.2, r * 0.16);
    circle_path(cr, c, sr);
    // The lit screw is dark at the upper left and so looks sunk. The symmetric one takes a single
    // flat colour, since any gradient across it would turn with the needle.
    if (lit) {
        set_pattern(cr, light_diagonal(c, sr, darker(colour, 0.75), lighter(colour, 0.1)));
    } else {
        set_source(cr, darker(colour, 0.6));
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace paint
