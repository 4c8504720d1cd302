// The autopilot panel's artwork: a near-black panel with the three alert lamps at its left, the
// ALTITUDE and VS windows and the Alt, Hdg and Pwr push buttons; the lit lamps and buttons as
// images on transparent black that fall exactly on the face's; five all-black icons.
#include <numbers>

#include "Velmora_resources.h"
#include "modules/Velmora/Velmora_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace velmora::art {
namespace {

using namespace paint;

constexpr Colour panel_black{24, 24, 26};
constexpr Colour frame_grey{128, 130, 132};
constexpr Colour window_black{8, 8, 9};
constexpr Colour button_dark_red{110, 18, 16};
constexpr Colour button_lit_red{255, 48, 36};
constexpr Colour lamp_lit_red{255, 40, 30}, lamp_lit_orange{255, 150, 20}, lamp_lit_green{50, 235, 80};

Rect rect_of(PixelSpan s) {
    return {double(s.first_column), double(s.first_row), double(s.last_column - s.first_column + 1),
            double(s.last_row - s.first_row + 1)};
}

void fill(cairo_t* cr, Rect r, Colour colour) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    set_source(cr, colour);
    cairo_fill(cr);
}

// Lettering sized to read where the panel is drawn at its lettered width (its bitmap's own): at
// the default width of 50 pixels no lettering on a 65-pixel-high panel can stay legible.
Font caption(double size_px) {
    return caption_font(legible_size_px(caption_font(size_px), face_bitmap_width, lettered_width_px));
}
Font numerals(double size_px) {
    return numeral_font(legible_size_px(numeral_font(size_px), face_bitmap_width, lettered_width_px));
}

// A caption centred on its capitals' height (its first letter is one), so that one with a
// descender (Hdg) stands level with the others.
void caption_text(cairo_t* cr, std::string_view label, Point centre, const Font& font, Colour ink) {
    const double ink_height = measure(cr, label, font).height;
    const double capital_height = measure(cr, label.substr(0, 1), font).height;
    text(cr, label, {centre.x, centre.y + (ink_height - capital_height) / 2}, font, ink);
}

// A lamp's lens filling its 9-pixel span, lit with a bright centre or dark; `edge` is the opaque
// colour its rim blends into, so that it stays round over the transparent black of an icon.
void lens(cairo_t* cr, PixelSpan span, Colour colour, bool lit, Colour edge) {
    const Rect r = rect_of(span);
    const Point c = r.centre();
    const double radius = r.width / 2;
    circle_path(cr, c, radius);
    set_source(cr, edge);
    cairo_fill(cr);
    circle_path(cr, c, radius - 0.8);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x - 1, c.y - 1, 0, c.x, c.y, radius);
    const Colour centre = lit ? mix(colour, {255, 255, 255}, 0.55) : lighter(colour, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, centre.r / 255.0, centre.g / 255.0, centre.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// A push button's red fill exactly on its span, with its caption centred.
void button_fill(cairo_t* cr, PixelSpan span, Colour colour, std::string_view label, Colour ink) {
    const Rect r = rect_of(span);
    fill(cr, r, colour);
    // Light from the upper left: a brighter top and left edge, a darker bottom and right.
    fill(cr, {r.x, r.y, r.width, 1}, lighter(colour, 0.25));
    fill(cr, {r.x, r.y, 1, r.height}, lighter(colour, 0.2));
    fill(cr, {r.x, r.y + r.height - 1, r.width, 1}, darker(colour, 0.3));
    fill(cr, {r.x + r.width - 1, r.y, 1, r.height}, darker(colour, 0.3));
    caption_text(cr, label, {r.centre().x, r.centre().y + 0.5}, caption(10), ink);
}

// A grey frame two pixels wide round a span whose outer edge is `frame`.
void frame_round(cairo_t* cr, Rect frame, Colour colour) {
    fill(cr, frame, colour);
    fill(cr, {frame.x, frame.y, frame.width, 1}, lighter(colour, 0.3));
    fill(cr, {frame.x, frame.y + frame.height - 1, frame.width, 1}, darker(colour, 0.35));
}

constexpr PixelSpan button_spans[] = {alt_button_on_face, hdg_button_on_face, pwr_button_on_face};
constexpr const char* button_labels[] = {"Alt", "Hdg", "Pwr"};

}  // namespace

// 4096: the face.
void paint_face(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, double(face_bitmap_width), double(face_bitmap_height)}, 4, panel_black, 1.2);

    // The alert lamps with their figures: feet to go, in hundreds.
    struct FaceLamp {
        PixelSpan span;
        Colour colour;
        const char* label;
    };
    const FaceLamp lamps[] = {{red_lamp_on_face, lamp_red, "2"},
                              {orange_lamp_on_face, lamp_amber, "5"},
                              {green_lamp_on_face, lamp_green, "10"}};
    for (const FaceLamp& lamp : lamps) {
        // The library's lamp: its lens (0.74 of the ring) fills the lamp's 9 pixels.
        const Rect r = rect_of(lamp.span);
        paint::lamp(cr, r.centre(), r.width / 2 / 0.74, lamp.colour, false);
        text(cr, lamp.label, {r.x + r.width + 8, r.centre().y}, numerals(11), letter_white);
    }

    // The windows: grey frames, near-black inside, headed by their captions.
    struct Window {
        PixelSpan frame;
        const char* caption;
    };
    const Window windows[] = {{altitude_window_frame, "ALTITUDE"}, {vertical_speed_window_frame, "VS"}};
    for (const Window& w : windows) {
        const Rect r = rect_of(w.frame);
        frame_round(cr, r, frame_grey);
        fill(cr, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, window_black);
        text(cr, w.caption, {r.centre().x, 7.5}, caption(9), letter_white);
    }

    // The push buttons: grey frames round their dark red fill, white captions.
    for (int i = 0; i < 3; ++i) {
        const Rect fill_rect = rect_of(button_spans[i]);
        frame_round(cr, {fill_rect.x - 2, fill_rect.y - 2, fill_rect.width + 4, fill_rect.height + 4},
                    frame_grey);
        button_fill(cr, button_spans[i], button_dark_red, button_labels[i], mark_white);
    }
}

// 8192, 8195, 8198: one lamp lit each, drawn one column right of the face's lamps.
void paint_green_lamp_lit(Canvas& c) {
    lens(c.cr(), green_disc_in_image, lamp_lit_green, true, darker(lamp_lit_green, 0.35));
}
void paint_orange_lamp_lit(Canvas& c) {
    lens(c.cr(), orange_disc_in_image, lamp_lit_orange, true, darker(lamp_lit_orange, 0.35));
}
void paint_red_lamp_lit(Canvas& c) {
    lens(c.cr(), red_disc_in_image, lamp_lit_red, true, darker(lamp_lit_red, 0.35));
}

// 12288, 12291, 12294: a button lit, dark lettering on the bright fill; drawn 4 rows lower.
void paint_alt_lit(Canvas& c) {
    button_fill(c.cr(), alt_button_in_image, button_lit_red, "Alt", ink_black);
}
void paint_hdg_lit(Canvas& c) {
    button_fill(c.cr(), hdg_button_in_image, button_lit_red, "Hdg", ink_black);
}
void paint_pwr_lit(Canvas& c) {
    button_fill(c.cr(), pwr_button_in_image, button_lit_red, "Pwr", ink_black);
}

// 16384, 16387, 20480, 20483, 24576: all black, so they draw nothing.
void paint_blank(Canvas&) {}

}  // namespace velmora::art
