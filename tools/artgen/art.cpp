#include "tools/artgen/art.h"

#include "paint/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace artgen {

Point pixel_centre(double x, double y) { return {x + 0.5, y + 0.5}; }

Point polar(Point centre, double bearing, double radius) {
    const double a = bearing * std::numbers::pi / 180;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

double bearing_deg(Point from, Point to) {
    const double b = std::atan2(to.x - from.x, from.y - to.y) * 180 / std::numbers::pi;
    return b < 0 ? b + 360 : b;
}

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

namespace {

paint::Font to_paint(const Font& f) { return {f.family, f.size_px, f.bold, f.width}; }

// The colour of the canvas's current source, for lettering drawn "in the current colour".
paint::Colour current_colour(cairo_t* cr) {
    double r = 1, g = 1, b = 1, a = 1;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    auto channel = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " surface");
    // Unhinted outlines: the same letters on every machine with the same font files.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::set_colour(Rgb colour, double alpha) {
    cairo_set_source_rgba(cr_, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha);
}

void Canvas::fill_transparent() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Lettering is the parts library's (paint/paint.h), with the canvas's current colour.
TextSize Canvas::measure(std::string_view text, const Font& font) {
    const paint::TextBox box = paint::measure(cr_, text, to_paint(font));
    return {box.width, box.height};
}

void Canvas::text(std::string_view text, Point centre, const Font& font) {
    paint::text(cr_, text, {centre.x, centre.y}, to_paint(font), current_colour(cr_));
}

void Canvas::text_on_circle(std::string_view text, Point centre, double radius, double bearing,
                            const Font& font, bool feet_out) {
    paint::text_on_arc(cr_, text, {centre.x, centre.y}, radius, bearing, to_paint(font), current_colour(cr_),
                       feet_out ? paint::ArcReading::anticlockwise_feet_out : paint::ArcReading::clockwise_tops_out);
}

}  // namespace artgen

// fontconfig loses a few bytes while it parses its configuration; without this the leak
// checker of the sanitizer build would fail every run of artgen.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
