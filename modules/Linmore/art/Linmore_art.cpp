// The 800 km/h airspeed indicator's artwork: a black flanged case, three dials that share the
// needle's one table in kilometres per hour (km/h in tens with Russian lettering, knots and
// miles per hour in English), and the needle with its counterweight ring. Sized so that
// numerals and captions read at the gauge's default width of 100 pixels.
#include <string>
#include <vector>

#include "Linmore_resources.h"
#include "modules/Linmore/Linmore_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace linmore::art {

using namespace paint;

namespace {

constexpr double bitmap_px = case_bitmap_width;

const ArcScale scale(needle_pivot, airspeed_scale_kmh);
const Point pivot = scale.pivot();

constexpr double bezel_outer_radius = 74.5;
constexpr double face_radius = 66;
constexpr double mark_outer_radius = 64.5;
constexpr double major_mark_length = 8;
constexpr double needle_length = 59.5;   // from the pivot to the image's right end
constexpr double counterweight_ring_offset = 13;   // its centre behind the pivot

Font numerals() { return numeral_font(legible_size_px(numeral_font(9), bitmap_px, default_width_px, 5.6)); }
// Captions in the narrow face, to fit between the pivot and the numerals below it.
Font captions() { return numeral_font(legible_size_px(numeral_font(7), bitmap_px, default_width_px, 5.6)); }

// One dial: its labels in its own unit, the steps of its short marks (in its unit, up to and
// beyond `fine_until`), and its two captions.
struct DialSpec {
    int dial;
    std::vector<double> labels;
    double fine_step, fine_until, coarse_step, top;
    std::string_view upper_caption, lower_caption;
};

void paint_dial(Canvas& c, const DialSpec& spec) {
    cairo_t* cr = c.cr();
    const double per_unit = table_per_dial_unit[spec.dial];
    dial_disc(cr, pivot, face_radius);

    std::vector<double> fine, labelled;
    for (double v = 0; v <= spec.fine_until + 1e-9; v += spec.fine_step) fine.push_back(v * per_unit);
    for (double v = spec.fine_until; v <= spec.top + 1e-9; v += spec.coarse_step) fine.push_back(v * per_unit);
    for (double v : spec.labels) labelled.push_back(v * per_unit);
    arc_marks(cr, scale, fine, {.outer_radius = mark_outer_radius, .length = 4, .width = 1.2});
    arc_marks(cr, scale, labelled, {.outer_radius = mark_outer_radius, .length = major_mark_length, .width = 2});

    std::vector<Numeral> numbered;
    for (double v : spec.labels) {
        const int label = spec.dial == dial_kmh ? int(v / 10) : int(v);
        numbered.push_back({v * per_unit, std::to_string(label)});
    }
    arc_numerals(cr, scale, numbered,
                 {.font = numerals(), .inner_edge_radius = mark_outer_radius - major_mark_length - 2.5, .gap_px = 1.5,
                  .resting_needle = RestingNeedle{.value = 0, .length = needle_length, .half_width = 2}});

    text(cr, spec.upper_caption, {pivot.x, pivot.y + 25}, captions(), letter_white);
    text(cr, spec.lower_caption, {pivot.x, pivot.y + 35}, captions(), letter_white);
}

}  // namespace

// 4096: the case. A black flange with a screw in each corner, the bezel and a dark face.
void paint_case(Canvas& c) {
    dial_face(c.cr(), {.centre = pivot, .outer_radius = bezel_outer_radius, .opening_radius = face_radius,
                       .flange = Rect{0, 0, bitmap_px, bitmap_px}});
}

// 4352: km/h in tens, 5 to 80; a dot at the top for 0, beyond the tip of the needle resting there.
void paint_kmh_dial(Canvas& c) {
    paint_dial(c, {.dial = dial_kmh, .labels = {50, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800},
                   .fine_step = 10, .fine_until = 300, .coarse_step = 20, .top = 800,
                   .upper_caption = "СКОРОСТЬ", .lower_caption = "КМ/Ч"});
    disc(c.cr(), scale.at(0, needle_length + 1.5 + 2), 2, mark_white);
}

// 4355: knots, 25 to 400.
void paint_knots_dial(Canvas& c) {
    paint_dial(c, {.dial = dial_knots, .labels = {25, 50, 100, 150, 200, 250, 300, 350, 400},
                   .fine_step = 5, .fine_until = 150, .coarse_step = 10, .top = 400,
                   .upper_caption = "AIRSPEED", .lower_caption = "KNOTS"});
}

// 4358: miles per hour, 50 to 500.
void paint_mph_dial(Canvas& c) {
    paint_dial(c, {.dial = dial_mph, .labels = {50, 100, 150, 200, 250, 300, 400, 500},
                   .fine_step = 10, .fine_until = 300, .coarse_step = 10, .top = 500,
                   .upper_caption = "AIRSPEED", .lower_caption = "M.P.H."});
}

// 4608: the needle, pointing right from its pivot (27,5): a white pointer to the right end, and
// behind the pivot a counterweight ring.
void paint_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point p = pixel_centre(needle_image_pivot);
    pointer(cr, p, {.length = needle_length, .width = 4, .tail_length = counterweight_ring_offset, .tail_width = 2.4,
                    .counterweight_radius = 3.5, .counterweight_ring = true, .counterweight = mark_white});
    hub_cap(cr, p, 3.5);
}

}  // namespace linmore::art
