// The flap position indicator's artwork: a round black dial with an arc of seven marks for each
// flap, and the needle both flaps share.
#include <array>
#include <numbers>

#include "modules/tessin/tessin_geometry.h"
#include "paint/paint.h"
#include "tessin_resources.h"
#include "tools/artgen/art.h"

namespace tessin::art {
namespace {

using namespace paint;

constexpr double face_px = face_bitmap_width;
constexpr double drawn_px = default_width_px;

constexpr double bezel_outer_radius = 150.5;
constexpr double dial_radius = 141;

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
    arc_numerals(cr, arc.scale, labels,
                 {.font = numerals, .inner_edge_radius = arc.outer_radius - long_length - 4, .gap_px = 3, .resting_needle = {}});
}

}  // namespace

// 12500: the face.
void paint_face(artgen::Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre{face_px / 2, face_px / 2};
    bezel(cr, centre, bezel_outer_radius, dial_radius, {70, 70, 72});
    cairo_arc(cr, centre.x, centre.y, dial_radius, 0, 2 * std::numbers::pi);
    set_source(cr, dial_black);
    cairo_fill(cr);
    recess_shadow(cr, centre, dial_radius, 4);

    const Font numerals = numeral_font(legible_size_px(numeral_font(24), face_px, drawn_px, 5));
    const ArcScale left(left_pivot, left_flap_scale);
    const ArcScale right(right_pivot, right_flap_scale);
    paint_arc(cr, {left, 96, false}, numerals);
    paint_arc(cr, {right, 88, true}, numerals);
    text(cr, "30", {centre.x, 222}, numerals, mark_white);

    const Font caption = caption_font(legible_size_px(caption_font(17), face_px, drawn_px, 3.5));
    text_stacked(cr, "ЗАКРЫЛКИ", {centre.x, 124}, caption, letter_white, 2);
    const Font side = caption_font(legible_size_px(caption_font(17), face_px, drawn_px, 4.5));
    text(cr, "ЛЕВ", {78, 54}, side, letter_white);
    text(cr, "ПРАВ", {222, 56}, side, letter_white);

    hub(cr, pixel_centre(left_pivot), 8, {60, 60, 62}, HubShading::lit);
    hub(cr, pixel_centre(right_pivot), 8, {60, 60, 62}, HubShading::lit);
}

// 12501: the needle, pointing right from its pivot at the left end (0,7): a white bar with a
// grey outline, pointed at the right end.
void paint_needle(artgen::Canvas& c) {
    const Point pivot = pixel_centre(needle_image_pivot);
    needle(c.cr(), pivot,
           {.length = c.width() - pivot.x - 0.5, .base_width = 8, .tip_width = 0, .taper_from = 78,
            .colour = mark_white, .edge = {128, 128, 128}});
}

}  // namespace tessin::art
