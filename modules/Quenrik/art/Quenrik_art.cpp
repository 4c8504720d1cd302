// The variometer's artwork: a Soviet-pattern vertical speed dial, white marks on a black face,
// and its needle.
#include <array>
#include <numbers>

#include "Quenrik_resources.h"
#include "modules/Quenrik/Quenrik_geometry.h"
#include "paint/paint.h"
#include "tools/artgen/art.h"

namespace quenrik::art {
namespace {

using namespace paint;

constexpr double face_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double bezel_outer_radius = 157;
constexpr double dial_radius = 149;
constexpr double mark_outer_radius = 142;
constexpr double long_mark_length = 22;
constexpr double short_mark_length = 12;
// The needle reaches 118 pixels from its pivot, into the marks' inner ends.
constexpr double needle_length = 118.5;   // to the image's right end

const Point pivot = pixel_centre(needle_pivot);

}  // namespace

// 4096: the dial. Long marks on the calibration points, short marks midway between them; the
// labels 0, 5, 10, 20, 30 above and below zero, the ends at 40 unlabelled.
void paint_face(artgen::Canvas& c) {
    cairo_t* cr = c.cr();
    bezel(cr, pivot, bezel_outer_radius, dial_radius, {78, 78, 80});
    cairo_arc(cr, pivot.x, pivot.y, dial_radius, 0, 2 * std::numbers::pi);
    set_source(cr, dial_black);
    cairo_fill(cr);
    recess_shadow(cr, pivot, dial_radius, 4);

    const ArcScale scale(needle_pivot, vertical_speed_scale);
    std::array<double, std::size(vertical_speed_scale)> long_values{};
    std::array<double, std::size(vertical_speed_scale) - 1> short_values{};
    for (std::size_t i = 0; i < long_values.size(); ++i) long_values[i] = vertical_speed_scale[i].value;
    for (std::size_t i = 0; i < short_values.size(); ++i)
        short_values[i] = (vertical_speed_scale[i].value + vertical_speed_scale[i + 1].value) / 2;
    arc_marks(cr, scale, long_values,
              {.outer_radius = mark_outer_radius, .length = long_mark_length, .width = 4.2});
    arc_marks(cr, scale, short_values,
              {.outer_radius = mark_outer_radius, .length = short_mark_length, .width = 3.2});

    const Font numerals = numeral_font(legible_size_px(numeral_font(30), face_px, drawn_px, 6));
    const Numeral labels[] = {
        {-7680, "30"}, {-5120, "20"}, {-2560, "10"}, {-1280, "5"}, {0, "0"},
        {1280, "5"},   {2560, "10"},  {5120, "20"},  {7680, "30"},
    };
    arc_numerals(cr, scale, labels,
                 {.font = numerals,
                  .inner_edge_radius = mark_outer_radius - long_mark_length - 5,
                  .gap_px = 3, .resting_needle = RestingNeedle{0, needle_length, 6}});

    const Font caption = caption_font(legible_size_px(caption_font(17), face_px, drawn_px, 4));
    text(cr, "ПОДЪЁМ", {pivot.x - 42, pivot.y - 26}, caption, letter_white);
    text(cr, "СПУСК", {pivot.x - 42, pivot.y + 28}, caption, letter_white);
    text(cr, "м/с", {pivot.x + 62, pivot.y}, numeral_font(numerals.size_px * 0.9), letter_white);
}

// 8192: the needle, pointing right from its pivot (13,13): a white bar to about column 105, a
// thin tip to the right end, under a dark hub.
void paint_needle(artgen::Canvas& c) {
    cairo_t* cr = c.cr();
    const Point hub_centre = pixel_centre(needle_image_pivot);
    bar_needle(cr, hub_centre,
               {.start = -hub_centre.x, .bar_end = 92, .bar_width = 11, .length = needle_length, .tip_width = 5});
    hub(cr, hub_centre, 9, {52, 52, 54}, HubShading::symmetric);
}

}  // namespace quenrik::art
