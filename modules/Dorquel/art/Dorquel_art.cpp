// The Mach meter's artwork: a black dial with its scale once round from 0 to 0.9 and beyond,
// and the needle.
#include <numbers>
#include <string>
#include <vector>

#include "Dorquel_resources.h"
#include "modules/Dorquel/Dorquel_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace dorquel::art {
namespace {

using namespace paint;

constexpr double face_width_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double case_outer_radius = 147.5;
constexpr double opening_radius = 140;
constexpr double mark_outer_radius = 133;
constexpr double long_mark_length = 16;
// The needle image starts at its pivot: the cap over the pivot is painted on the face, and the
// pointer's tip ends across the marks.
constexpr double needle_length = needle_bitmap_width - needle_image_pivot.x - 1;
constexpr double cap_radius = 11;

const Point pivot = pixel_centre(needle_pivot);

// Capitals (and numerals) 5.5 pixels tall at the gauge's default width, with one painted pixel
// to spare for the row that the cut to whole pixels may drop.
Font legible(Font font) { return {font.family, legible_size_px(font, face_width_px, drawn_px, 5.5 + drawn_px / face_width_px), font.bold, font.width}; }

}  // namespace

// 12500: the face. The marks follow the needle's table (hundredths of Mach): long marks and
// labels every 0.1 Mach, 36 degrees apart, short marks between. The M stands below the pivot,
// where the needle resting at 0 (straight up) leaves it in view.
void paint_face(Canvas& c) {
    cairo_t* cr = c.cr();
    dial_face(cr, {.centre = pivot, .outer_radius = case_outer_radius, .opening_radius = opening_radius});

    const ArcScale scale(needle_pivot, mach_scale);
    arc_marks_every(cr, scale, 0, 90, 10,
                    {.outer_radius = mark_outer_radius, .length = long_mark_length, .width = 3.6});
    arc_marks_every(cr, scale, 5, 95, 10, {.outer_radius = mark_outer_radius, .length = 9, .width = 2.6});

    std::vector<Numeral> labels;
    for (int tenth = 0; tenth <= 9; ++tenth)
        labels.push_back({tenth * 10.0, tenth == 0 ? "0" : "0." + std::to_string(tenth)});
    const Font numerals = legible(numeral_font(20));
    arc_numerals(cr, scale, labels,
                 {.font = numerals, .inner_edge_radius = mark_outer_radius - long_mark_length - 5,
                  .gap_px = 3, .resting_needle = RestingNeedle{0, needle_length, 4}});

    text(cr, "M", {pivot.x, pivot.y + 46}, caption_font(numerals.size_px * 1.3), letter_white);
    face_cap(cr, pivot, cap_radius);
}

// 12501: the needle, pointing right from its pivot to the right end: the family's white pointer
// from the rim of the cap on the face, with a light grey outline.
void paint_needle(Canvas& c) {
    const Point pivot_px = pixel_centre(needle_image_pivot);
    pointer(c.cr(), pivot_px, {.length = needle_length, .width = 6, .start = cap_radius - 1, .edge = {190, 190, 190}});
}

}  // namespace dorquel::art
