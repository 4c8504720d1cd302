// The Mach meter's artwork: a black dial with its scale once round from 0 to 0.9 and beyond,
// and the needle.
#include <numbers>
#include <string>
#include <vector>

#include "Dorquel_resources.h"
#include "modules/Dorquel/Dorquel_geometry.h"
#include "paint/paint.h"
#include "tools/artgen/art.h"

namespace dorquel::art {
namespace {

using namespace paint;

constexpr double face_width_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double bezel_outer_radius = 147.5;
constexpr double dial_radius = 140;
constexpr double mark_outer_radius = 133;
constexpr double long_mark_length = 16;

const Point pivot = pixel_centre(needle_pivot);

}  // namespace

// 12500: the face. The marks follow the needle's table (hundredths of Mach): long marks and
// labels every 0.1 Mach, 36 degrees apart, short marks between; M above the pivot.
void paint_face(artgen::Canvas& c) {
    cairo_t* cr = c.cr();
    bezel(cr, pivot, bezel_outer_radius, dial_radius, {70, 70, 72});
    cairo_arc(cr, pivot.x, pivot.y, dial_radius, 0, 2 * std::numbers::pi);
    set_source(cr, dial_black);
    cairo_fill(cr);
    recess_shadow(cr, pivot, dial_radius, 4);

    const ArcScale scale(needle_pivot, mach_scale);
    arc_marks_every(cr, scale, 0, 90, 10,
                    {.outer_radius = mark_outer_radius, .length = long_mark_length, .width = 3.6});
    arc_marks_every(cr, scale, 5, 95, 10, {.outer_radius = mark_outer_radius, .length = 9, .width = 2.6});

    std::vector<Numeral> labels;
    for (int tenth = 0; tenth <= 9; ++tenth)
        labels.push_back({tenth * 10.0, tenth == 0 ? "0" : "0." + std::to_string(tenth)});
    const Font numerals = numeral_font(legible_size_px(numeral_font(22), face_width_px, drawn_px, 6));
    arc_numerals(cr, scale, labels,
                 {.font = numerals, .inner_edge_radius = mark_outer_radius - long_mark_length - 5,
                  .gap_px = 3, .resting_needle = RestingNeedle{0, 122, 4}});

    text(cr, "M", {pivot.x, pivot.y - 46}, caption_font(numerals.size_px * 1.3), letter_white);
    hub(cr, pivot, 11, {60, 60, 62}, HubShading::lit);
}

// 12501: the needle, pointing right from its pivot (1,5) to the right end: a long white bar
// with a light grey outline.
void paint_needle(artgen::Canvas& c) {
    const Point needle_pivot_px = pixel_centre(needle_image_pivot);
    needle(c.cr(), needle_pivot_px,
           {.length = c.width() - needle_pivot_px.x - 0.5, .base_width = 6, .tip_width = 1.6,
            .taper_from = 70, .tail_length = needle_pivot_px.x - 0.5, .tail_width = 6,
            .colour = mark_white, .edge = {190, 190, 190}});
}

}  // namespace dorquel::art
