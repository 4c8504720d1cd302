// The flap position indicator's artwork: a round black dial with an arc of seven marks for each
// flap, and the needle both flaps share.
#include <array>
#include <numbers>

#include "modules/tessin/tessin_geometry.h"
#include "paint/paint.h"
#include "tessin_resources.h"
#include "paint/painter.h"

namespace tessin::art {
namespace {

using namespace paint;

constexpr double face_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double case_outer_radius = 150.5;
constexpr double opening_radius = 143;
// Both needles are one image: its pointer ends across the left arc's marks and just beyond the
// right arc's, which lie nearer their pivot, clear of the caption down the middle.
constexpr double needle_length = 90;
constexpr double left_marks_outer_radius = 92, right_marks_outer_radius = 86;
// The needle image starts at its pivot: the caps over the pivots are painted on the face.
constexpr double cap_radius = 9;

// Capitals (and numerals) 5.5 pixels tall at the gauge's default width, with one painted pixel
// to spare for the row that the cut to whole pixels may drop.
Font legible(Font font) { return {font.family, legible_size_px(font, face_px, drawn_px, 5.5 + drawn_px / face_px), font.bold, font.width}; }

// The seven marks of an arc stand at equal steps of flap position; the labelled ones are long.
constexpr int mark_count = 7;
constexpr std::array<const char*, mark_count> mark_labels{"0", "", "10", "", "20", "", "35"};
constexpr int shared_label_mark = 5;   // its label, 30, stands once at the bottom centre

double flap_at_mark(int k) { return flap_full_extension * k / (mark_count - 1); }

struct Arc {
    const ArcScale& scale;
    double outer_radius;
    bool inverted;   // the right needle is fed 16384 minus the flap position
    double needle_input(int k) const {
        return inverted ? flap_full_extension - flap_at_mark(k) : flap_at_mark(k);
    }
};

void paint_arc(cairo_t* cr, const Arc& arc, const Font& numerals) {
    std::vector<double> long_marks, short_marks;
    std::vector<Numeral> labels;
    for (int k = 0; k < mark_count; ++k) {
        const bool labelled = *mark_labels[k] != '\0' || k == shared_label_mark;
        (labelled ? long_marks : short_marks).push_back(arc.needle_input(k));
        if (*mark_labels[k] != '\0') labels.push_back({arc.needle_input(k), mark_labels[k]});
    }
    constexpr double long_length = 15, short_length = 9;
    arc_marks(cr, arc.scale, long_marks, {.outer_radius = arc.outer_radius, .length = long_length, .width = 3.4});
    arc_marks(cr, arc.scale, short_marks, {.outer_radius = arc.outer_radius, .length = short_length, .width = 2.6});
    // Neighbours are placed in rising needle input.
    if (arc.inverted) std::reverse(labels.begin(), labels.end());
    // At rest both flaps read 0: the needle lies on the 0 mark, and its numeral moves clear.
    arc_numerals(cr, arc.scale, labels,
                 {.font = numerals, .inner_edge_radius = arc.outer_radius - long_length - 4, .gap_px = 3,
                  .resting_needle = RestingNeedle{arc.needle_input(0), needle_length, 5}});
}

}  // namespace

// 12500: the face.
void paint_face(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre{face_px / 2, face_px / 2};
    dial_face(cr, {.centre = centre, .outer_radius = case_outer_radius, .opening_radius = opening_radius});

    const Font numerals = legible(numeral_font(20));
    const ArcScale left(left_pivot, left_flap_scale);
    const ArcScale right(right_pivot, right_flap_scale);
    paint_arc(cr, {left, left_marks_outer_radius, false}, numerals);
    paint_arc(cr, {right, right_marks_outer_radius, true}, numerals);
    text(cr, "30", {centre.x, 262}, numerals, mark_white);

    // The caption down the middle stands halfway between the arcs' marks, a little left of the
    // dial's centre line; the sides' names over the arcs' tops, beyond the needles' reach.
    const Font caption = legible(caption_font(17));
    text_stacked(cr, "ЗАКРЫЛКИ", {145, 148}, caption, letter_white, 1.5);
    text(cr, "ЛЕВ", {102, 50}, caption, letter_white);
    text(cr, "ПРАВ", {197, 50}, caption, letter_white);

    face_cap(cr, pixel_centre(left_pivot), cap_radius);
    face_cap(cr, pixel_centre(right_pivot), cap_radius);
}

// 12501: the needle, pointing right from its pivot at the left end: the family's white pointer
// from the rim of the cap on the face to its right end, with a grey outline.
void paint_needle(Canvas& c) {
    const Point pivot = pixel_centre(needle_image_pivot);
    pointer(c.cr(), pivot, {.length = needle_length, .width = 8, .start = cap_radius - 1, .edge = {128, 128, 128}});
}

}  // namespace tessin::art
