// The radio altimeter's artwork: a Soviet-pattern indicator in a black case, matt black face,
// white marks and lettering sized to read at the gauge's default width of 100 pixels.
#include <string>
#include <vector>

#include "Oskavel_resources.h"
#include "modules/Oskavel/Oskavel_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace oskavel::art {

using namespace paint;

namespace {

constexpr double bitmap_px = dial_bitmap_width, drawn_px = default_width_px;

const ArcScale scale(needle_pivot, radio_height_scale);
const Point pivot = scale.pivot();

constexpr double face_radius = 64.5;    // the dial; the case's bezel shows beyond it
constexpr double bezel_outer_radius = 74.5;
constexpr double mark_outer_radius = 63;
constexpr double grey_centre_radius = 30;
constexpr Colour grey_centre{112, 112, 110};
// The needle's round grey hub (radius 25 by the instrument's description) is the grey of the
// dial's centre, flat so that it may turn; the family's cap sits on it over the pivot.
constexpr double needle_hub_radius = 24;
constexpr double hub_cap_radius = 7;

// The needle, pivot to tip: its tip reaches the marks.
constexpr double needle_length = 59.5;

// Capitals (and numerals) 5.5 pixels tall at the gauge's default width, with one painted pixel
// to spare for the row that the cut to whole pixels may drop.
Font legible(Font font) { return {font.family, legible_size_px(font, bitmap_px, drawn_px, 5.5 + drawn_px / bitmap_px), font.bold, font.width}; }
Font numerals() { return legible(numeral_font(9)); }
Font captions() { return legible(caption_font(7)); }
// The knob labels, narrowed to fit the corners between the bezel, the screws and the edges.
Font small_labels() { return legible({"PT Sans Narrow", 7, true, 0.84}); }
// Engraved in the bezel's 10-pixel ring: as tall as it holds with a pixel to spare each side,
// still over 5 pixels at the default width.
Font type_label() { return {"PT Sans Narrow", legible_size_px(numeral_font(7), bitmap_px, drawn_px, 5.1), true, 1}; }

}  // namespace

// 4096: the case. The family's black-painted bezel with a mounting screw in each corner; the
// type label at the bezel's top and the two knob labels in the corners by their knobs.
void paint_case(Canvas& c) {
    cairo_t* cr = c.cr();
    round_case(cr, {.centre = pivot, .outer_radius = bezel_outer_radius, .opening_radius = face_radius,
                    .flange = Rect{0, 0, double(c.width()), double(c.height())}});
    // The type label engraved in the bezel's top, wholly inside its ring.
    text_on_arc(cr, "РВ-УМ", pivot, face_radius + 1.4, 0, type_label(), letter_white);
    text_on_arc(cr, "КАЛИБР.", pivot, bezel_outer_radius + 2, 45, small_labels(), letter_white);
    text_on_arc(cr, "УСТ. 0", pivot, bezel_outer_radius + 11, 225, small_labels(), letter_white,
                ArcReading::anticlockwise_feet_out);
}

// 4352: the dial. A mark on the needle's ray for every calibration point, numerals upright
// inside them (the 0 beside the needle at rest rather than under it), the grey centre and the
// captions in the open quarter at the bottom. Pure black outside the face, where the case shows.
void paint_dial(Canvas& c) {
    cairo_t* cr = c.cr();
    dial_disc(cr, pivot, face_radius);

    // The grey centre, raised a little: lit at its upper left rim.
    disc(cr, pivot, grey_centre_radius, darker(grey_centre, 0.35));
    disc(cr, {pivot.x - 0.4, pivot.y - 0.4}, grey_centre_radius - 1.2, lighter(grey_centre, 0.25));
    disc(cr, pivot, grey_centre_radius - 1.6, grey_centre);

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
                 {.font = numerals(), .inner_edge_radius = mark_outer_radius - 12.5, .gap_px = 2,
                  .resting_needle = RestingNeedle{.value = 0, .length = needle_length, .half_width = 3}});

    text(cr, "ВЫСОТА", {pivot.x, 115}, captions(), letter_white);
    // Lower case: sized so that its small letter stands as tall as the capitals.
    text(cr, "м", {pivot.x, 127}, numeral_font(numerals().size_px * 1.4), letter_white);
}

// 4608: the needle, pointing right from its pivot to the right edge: the family's white pointer
// over the flat grey hub, and the family's cap over the pivot.
void paint_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point hub_centre = pixel_centre(needle_image_pivot);
    pointer(cr, hub_centre, {.length = needle_length, .width = 6.4});
    disc(cr, hub_centre, needle_hub_radius, grey_centre);
    hub_cap(cr, hub_centre, hub_cap_radius);
}

}  // namespace oskavel::art
