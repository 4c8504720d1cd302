// The radio altimeter's artwork: a Soviet-pattern indicator in a black case, matt black face,
// white marks and lettering sized to read at the gauge's default width of 100 pixels.
#include <string>
#include <vector>

#include "Oskavel_resources.h"
#include "modules/Oskavel/Oskavel_geometry.h"
#include "paint/paint.h"
#include "tools/artgen/art.h"

namespace oskavel::art {

using artgen::Canvas;
using namespace paint;

namespace {

constexpr double bitmap_px = dial_bitmap_width, drawn_px = default_width_px;

const ArcScale scale(needle_pivot, radio_height_scale);
const Point pivot = scale.pivot();

constexpr double face_radius = 64.5;    // the dial; the case's bezel shows beyond it
constexpr double bezel_outer_radius = 74.5;
constexpr double mark_outer_radius = 63;
constexpr double grey_centre_radius = 30;
constexpr Colour bezel_black{64, 64, 68};
constexpr Colour grey_centre{112, 112, 110};
constexpr Colour hub_grey{138, 138, 136};

// The needle, pivot to tip: its tip reaches the marks.
constexpr double needle_length = 59.5;

Font numerals() { return numeral_font(legible_size_px(numeral_font(9), bitmap_px, drawn_px, 5.5)); }
Font captions() { return caption_font(legible_size_px(caption_font(7), bitmap_px, drawn_px, 5)); }
Font small_labels() { return numeral_font(legible_size_px(numeral_font(7), bitmap_px, drawn_px, 5)); }

}  // namespace

// 4096: the case. A black flange with a screw in each corner, a black-painted bezel carrying
// the type label at its top, and the two knob labels in the corners by their knobs.
void paint_case(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, double(c.width()), double(c.height())}, 9, case_black, 1.5);
    for (const Point at : {Point{9.5, 9.5}, Point{140.5, 9.5}, Point{9.5, 140.5}, Point{140.5, 140.5}})
        screw(cr, at, 4.2, 30);
    bezel(cr, pivot, bezel_outer_radius, face_radius, bezel_black);
    text_on_arc(cr, "РВ-УМ", pivot, face_radius + 1.6, 0, small_labels(), letter_white);
    text_on_arc(cr, "КАЛИБР.", pivot, bezel_outer_radius + 3.5, 45, small_labels(), letter_white);
    text_on_arc(cr, "УСТ. 0", pivot, bezel_outer_radius + 11, 225, small_labels(), letter_white,
                ArcReading::anticlockwise_feet_out);
}

// 4352: the dial. A mark on the needle's ray for every calibration point, numerals upright
// inside them (the 0 beside the needle at rest rather than under it), the grey centre and the
// captions in the open quarter at the bottom. Pure black outside the face, where the case shows.
void paint_dial(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_arc(cr, pivot.x, pivot.y, face_radius, 0, 6.283185307179586);
    set_source(cr, dial_black);
    cairo_fill(cr);
    recess_shadow(cr, pivot, face_radius, 3.5, 0.7);

    // The grey centre, raised a little: lit at its upper left rim.
    cairo_arc(cr, pivot.x, pivot.y, grey_centre_radius, 0, 6.283185307179586);
    set_source(cr, darker(grey_centre, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, pivot.x - 0.4, pivot.y - 0.4, grey_centre_radius - 1.2, 0, 6.283185307179586);
    set_source(cr, lighter(grey_centre, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, pivot.x, pivot.y, grey_centre_radius - 1.6, 0, 6.283185307179586);
    set_source(cr, grey_centre);
    cairo_fill(cr);

    std::vector<double> long_marks, short_marks;
    std::vector<Numeral> numbered;
    for (const gauge::NonlinearityPoint& p : radio_height_scale) {
        const bool with_numeral = p.value <= 100 ? int(p.value) % 20 == 0 : p.value != 150 && p.value != 250 && p.value != 500;
        (with_numeral ? long_marks : short_marks).push_back(p.value);
        if (with_numeral) numbered.push_back({p.value, std::to_string(int(p.value))});
    }
    arc_marks(cr, scale, short_marks, {.outer_radius = mark_outer_radius, .length = 6, .width = 1.8});
    arc_marks(cr, scale, long_marks, {.outer_radius = mark_outer_radius, .length = 10, .width = 2.6});
    arc_numerals(cr, scale, numbered,
                 {.font = numerals(), .inner_edge_radius = mark_outer_radius - 12.5, .gap_px = 3,
                  .resting_needle = RestingNeedle{.value = 0, .length = needle_length, .half_width = 3}});

    text(cr, "ВЫСОТА", {pivot.x, 114}, captions(), letter_white);
    text(cr, "м", {pivot.x, 126}, numeral_font(numerals().size_px * 1.2), letter_white);
}

// 4608: the needle, pointing right from its pivot (25,25) to the right edge, tapering evenly,
// under a round grey hub whose shading is the same in every direction, as the hub turns with it.
void paint_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point hub_centre = pixel_centre(needle_image_pivot);
    needle(cr, hub_centre, {.length = needle_length, .base_width = 6.4, .tip_width = 1.8, .taper_from = 22,
                            .colour = mark_white, .edge = dial_black});
    // Radius 24: round to its last pixel row in the 49-pixel-high image.
    hub(cr, hub_centre, 24, hub_grey, HubShading::symmetric);
}

}  // namespace oskavel::art
