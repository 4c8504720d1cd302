#include "tools/artgen/art.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <map>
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

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        if (i + length > text.size()) throw std::runtime_error("broken UTF-8 in a text");
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// One length of UTF-8 per character, for drawing glyph by glyph.
std::vector<std::string> split_utf8(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

struct LoadedFont {
    cairo_font_face_t* face = nullptr;
    FcCharSet* charset = nullptr;
    std::string file;
};

// Painters ask for the same few fonts over and over: each is loaded once.
struct FontCache {
    std::map<std::pair<std::string, bool>, LoadedFont> fonts;
    ~FontCache() {
        for (auto& [key, font] : fonts) cairo_font_face_destroy(font.face);
    }
};

LoadedFont& load_font(const std::string& family, bool bold) {
    static FontCache cache;
    auto [it, added] = cache.fonts.try_emplace({family, bold});
    if (!added) return it->second;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) throw std::runtime_error("fontconfig finds no font for \"" + family + "\"");

    LoadedFont& font = it->second;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        font.file = reinterpret_cast<const char*>(file);
    FcPatternGetCharSet(match, FC_CHARSET, 0, &font.charset);
    font.face = cairo_ft_font_face_create_for_pattern(match);   // keeps its own reference
    FcPatternDestroy(match);
    return font;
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

void Canvas::select(const Font& font, std::string_view text) {
    LoadedFont& loaded = load_font(font.family, font.bold);
    for (char32_t c : decode_utf8(text)) {
        if (!loaded.charset || !FcCharSetHasChar(loaded.charset, c))
        {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw std::runtime_error("font " + loaded.file + " has no glyph for " + code +
                                     " in \"" + std::string(text) + "\"");
        }
    }
    cairo_set_font_face(cr_, loaded.face);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, font.size_px * font.width, font.size_px);
    cairo_set_font_matrix(cr_, &matrix);
}

TextSize Canvas::measure(std::string_view text, const Font& font) {
    select(font, text);
    const std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    return {e.width, e.height};
}

void Canvas::text(std::string_view text, Point centre, const Font& font) {
    select(font, text);
    const std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_move_to(cr_, centre.x - (e.x_bearing + e.width / 2), centre.y - (e.y_bearing + e.height / 2));
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
}

void Canvas::text_on_circle(std::string_view text, Point centre, double radius, double bearing,
                            const Font& font, bool feet_out) {
    select(font, text);
    const std::vector<std::string> glyphs = split_utf8(text);
    std::vector<double> advances;
    double total = 0;
    for (const std::string& g : glyphs) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, g.c_str(), &e);
        advances.push_back(e.x_advance);
        total += e.x_advance;
    }
    const double degrees_per_px = 180 / (std::numbers::pi * radius);
    const double direction = feet_out ? -1 : 1;   // reading clockwise on top, anticlockwise below
    double along = -total / 2;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double b = bearing + direction * (along + advances[i] / 2) * degrees_per_px;
        const Point at = polar(centre, b, radius);
        cairo_save(cr_);
        cairo_translate(cr_, at.x, at.y);
        cairo_rotate(cr_, (feet_out ? b - 180 : b) * std::numbers::pi / 180);
        cairo_move_to(cr_, -advances[i] / 2, 0);
        cairo_show_text(cr_, glyphs[i].c_str());
        cairo_new_path(cr_);
        cairo_restore(cr_);
        along += advances[i];
    }
}

}  // namespace artgen

// fontconfig loses a few bytes while it parses its configuration; without this the leak
// checker of the sanitizer build would fail every run of artgen.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
