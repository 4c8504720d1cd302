// The variometer's artwork: a Soviet-pattern vertical speed dial in the family's round case,
// white marks on a black face, and its needle with the family's hub cap.
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "Quenrik_resources.h"
#include "modules/Quenrik/Quenrik_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace quenrik::art {
namespace {

using namespace paint;

constexpr double face_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double case_outer_radius = 157;
constexpr double opening_radius = 152;
// The needle reaches 118.5 pixels from its pivot, to its image's right end. The marks end
// outwards at 118, under the tip, so that the needle at any reading lies on them;
// the numerals stand outside the marks, where no needle ever covers them.
constexpr double needle_length = needle_bitmap_width - needle_image_pivot.x - 0.5;
constexpr double mark_outer_radius = 118;
constexpr double long_mark_length = 22;
constexpr double short_mark_length = 12;
constexpr double numeral_inner_radius = 120;
constexpr double hub_cap_radius = 11;

const Point pivot = pixel_centre(needle_pivot);

// Capitals (and numerals) 5.5 pixels tall at the gauge's default width, with one painted pixel
// to spare for the row that the cut to whole pixels may drop.
Font legible(Font font) { return {font.family, legible_size_px(font, face_px, drawn_px, 5.5 + drawn_px / face_px), font.bold, font.width}; }

// Upright numerals on the rays of their values, their nearest ink at `inner_radius`.
void numerals_outside(cairo_t* cr, const ArcScale& scale, std::span<const Numeral> numerals, double inner_radius,
                      const Font& font) {
    for (const Numeral& n : numerals) {
        const TextBox ink = measure(cr, n.text, font);
        const double bearing = scale.bearing_deg(n.value) * std::numbers::pi / 180;
        const double extent = std::abs(std::sin(bearing)) * ink.width / 2 + std::abs(std::cos(bearing)) * ink.height / 2;
        text(cr, n.text, scale.at(n.value, inner_radius + extent), font, mark_white);
    }
}

}  // namespace

// 4096: the dial. Long marks on the calibration points, short marks midway between them; the
// labels 0, 5, 10, 20, 30 above and below zero, the ends at 40 unlabelled.
void paint_face(Canvas& c) {
    cairo_t* cr = c.cr();
    dial_face(cr, {.centre = pivot, .outer_radius = case_outer_radius, .opening_radius = opening_radius});

    const ArcScale scale(needle_pivot, vertical_speed_scale);
    std::array<double, std::size(vertical_speed_scale)> long_values{};
    std::array<double, std::size(vertical_speed_scale) - 1> short_values{};
    for (std::size_t i = 0; i < long_values.size(); ++i) long_values[i] = vertical_speed_scale[i].value;
    for (std::size_t i = 0; i < short_values.size(); ++i)
        short_values[i] = (vertical_speed_scale[i].value + vertical_speed_scale[i + 1].value) / 2;
    arc_marks(cr, scale, long_values,
              {.outer_radius = mark_outer_radius, .length = long_mark_length, .width = 4.6});
    arc_marks(cr, scale, short_values,
              {.outer_radius = mark_outer_radius, .length = short_mark_length, .width = 3.4});

    // A little narrow, so that the two-digit numerals keep clear of the rim.
    Font numeral_face = numeral_font(17);
    numeral_face.width = 0.72;
    const Font numerals = legible(numeral_face);
    const Numeral labels[] = {
        {-7680, "30"}, {-5120, "20"}, {-2560, "10"}, {-1280, "5"}, {0, "0"},
        {1280, "5"},   {2560, "10"},  {5120, "20"},  {7680, "30"},
    };
    numerals_outside(cr, scale, labels, numeral_inner_radius, numerals);

    // Climb above the needle's rest, descent below it; metres per second in the empty right side.
    Font caption = numeral_font(20);
    caption.width = 0.88;
    caption = legible(caption);
    text(cr, "ПОДЪЁМ", {pivot.x - 34, pivot.y - 36}, caption, letter_white);
    text(cr, "СПУСК", {pivot.x - 34, pivot.y + 36}, caption, letter_white);
    // Lower case: sized so that its small letters stand as tall as the capitals elsewhere.
    text(cr, "м/с", {pivot.x + 70, pivot.y}, numeral_font(numerals.size_px * 1.45), letter_white);
}

// 8192: the needle, pointing right from its pivot: a white bar to about column 105, a thin tip
// to the right end, under the family's hub cap.
void paint_needle(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point hub_centre = pixel_centre(needle_image_pivot);
    bar_needle(cr, hub_centre,
               {.start = 0, .bar_end = 92, .bar_width = 11, .length = needle_length, .tip_width = 5,
                .edge = dial_black});
    hub_cap(cr, hub_centre, hub_cap_radius);
}

}  // namespace quenrik::art
