// Lettering: fonts through fontconfig, text upright, along lines, stacked and on arcs.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include "paint/paint.h"

namespace paint {
namespace {

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > text.size()) throw std::runtime_error("broken UTF-8 in \"" + std::string(text) + "\"");
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// One string per character, for drawing glyph by glyph.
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
    FcCharSet* charset = nullptr;   // owned by `pattern`
    FcPattern* pattern = nullptr;
    std::string file;
};

// Painters ask for the same few fonts over and over: each is loaded once.
struct FontCache {
    std::map<std::pair<std::string, bool>, LoadedFont> fonts;
    ~FontCache() {
        for (auto& [key, font] : fonts) {
            cairo_font_face_destroy(font.face);
            FcPatternDestroy(font.pattern);
        }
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
    font.pattern = match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) font.file = reinterpret_cast<const char*>(file);
    // fontconfig falls back to any font rather than fail: a face must be the one asked for
    // (under any of its family names), or the artwork would change with what is installed.
    bool named = false;
    FcChar8* found_family = nullptr;
    for (int k = 0; !named && FcPatternGetString(match, FC_FAMILY, k, &found_family) == FcResultMatch; ++k)
        named = FcStrCmpIgnoreCase(found_family, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    if (!named) {
        cache.fonts.erase(it);
        FcPatternDestroy(match);
        throw std::runtime_error("font \"" + family + "\" is not installed (scripts/install-deps installs the fonts)");
    }
    FcPatternGetCharSet(match, FC_CHARSET, 0, &font.charset);
    font.face = cairo_ft_font_face_create_for_pattern(match);
    return font;
}

// Sets the font on `cr` after checking that it has every character of `text`.
void select(cairo_t* cr, const Font& font, std::string_view text) {
    LoadedFont& loaded = load_font(font.family, font.bold);
    for (char32_t c : decode_utf8(text)) {
        if (!loaded.charset || !FcCharSetHasChar(loaded.charset, c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw std::runtime_error("font " + loaded.file + " has no glyph for " + code + " in \"" +
                                     std::string(text) + "\"");
        }
    }
    cairo_set_font_face(cr, loaded.face);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, font.size_px * font.width, font.size_px);
    cairo_set_font_matrix(cr, &matrix);
    // Unhinted outlines: the same letters on every machine with the same font files.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

cairo_text_extents_t extents(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e;
}

// Records a text about to be drawn with the font selected on `cr`, its ink box from (x, y) to
// (x + width, y + height) in user space, on the canvas `cr` paints; returns whether to draw it.
bool record(cairo_t* cr, std::string_view s, double x, double y, double width, double height) {
    Canvas* canvas = Canvas::of(cr);
    if (canvas == nullptr) return true;
    // Capitals and numerals: the ink of an "H" of the font, turned into canvas pixels.
    double cap_dx = 0, cap_dy = extents(cr, "H").height;
    cairo_user_to_device_distance(cr, &cap_dx, &cap_dy);
    PaintedLettering lettering{std::string(s), {}, std::hypot(cap_dx, cap_dy)};
    const double corners[4][2] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    for (int k = 0; k < 4; ++k) {
        double cx = corners[k][0], cy = corners[k][1];
        cairo_user_to_device(cr, &cx, &cy);
        lettering.box_corners[k] = {cx, cy};
    }
    canvas->record_lettering(std::move(lettering));
    return canvas->lettering_drawn();
}

}  // namespace

Font numeral_font(double size_px) { return {"PT Sans Narrow", size_px, true, 1}; }
Font caption_font(double size_px) { return {"PT Sans Caption", size_px, true, 1}; }
Font drafting_font(double size_px) { return {"osifont", size_px, false, 1}; }

TextBox measure(cairo_t* cr, std::string_view text, const Font& font) {
    cairo_save(cr);
    select(cr, font, text);
    const cairo_text_extents_t e = extents(cr, std::string(text));
    cairo_restore(cr);
    return {e.width, e.height};
}

double legible_size_px(const Font& font, double bitmap_px, double drawn_px, double min_drawn_cap_px) {
    // The capital height of the face per em, measured on a large "H".
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Font probe = font;
    probe.size_px = 100;
    const double cap_per_em = measure(cr, "H", probe).height / 100;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const double scale = drawn_px < bitmap_px ? drawn_px / bitmap_px : 1;
    return std::max(font.size_px, min_drawn_cap_px / scale / cap_per_em);
}

void text(cairo_t* cr, std::string_view s, Point centre, const Font& font, Colour colour) {
    text_along(cr, s, centre, 0, font, colour);
}

void text_along(cairo_t* cr, std::string_view s, Point centre, double angle_deg, const Font& font, Colour colour) {
    cairo_save(cr);
    select(cr, font, s);
    set_source(cr, colour);
    const std::string str(s);
    const cairo_text_extents_t e = extents(cr, str);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, angle_deg * std::numbers::pi / 180);
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
    if (record(cr, s, -e.width / 2, -e.height / 2, e.width, e.height)) cairo_show_text(cr, str.c_str());
    cairo_new_path(cr);
    cairo_restore(cr);
}

void text_stacked(cairo_t* cr, std::string_view s, Point centre, const Font& font, Colour colour, double line_gap_px) {
    const std::vector<std::string> letters = split_utf8(s);
    cairo_save(cr);
    select(cr, font, s);
    // Every line as tall as the tallest capital, so the letters stand evenly spaced.
    double line = 0;
    for (const std::string& l : letters) line = std::max(line, extents(cr, l).height);
    const double total = letters.size() * line + (letters.empty() ? 0 : (letters.size() - 1) * line_gap_px);
    double top = centre.y - total / 2;
    cairo_restore(cr);
    for (const std::string& l : letters) {
        text(cr, l, {centre.x, top + line / 2}, font, colour);
        top += line + line_gap_px;
    }
}

void text_on_arc(cairo_t* cr, std::string_view s, Point centre, double radius, double bearing, const Font& font,
                 Colour colour, ArcReading reading) {
    cairo_save(cr);
    select(cr, font, s);
    set_source(cr, colour);
    const std::vector<std::string> glyphs = split_utf8(s);
    std::vector<double> advances;
    double total = 0;
    for (const std::string& g : glyphs) {
        advances.push_back(extents(cr, g).x_advance);
        total += advances.back();
    }
    const bool feet_out = reading == ArcReading::anticlockwise_feet_out;
    const double degrees_per_px = 180 / (std::numbers::pi * radius);
    const double direction = feet_out ? -1 : 1;
    double along = -total / 2;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double b = bearing + direction * (along + advances[i] / 2) * degrees_per_px;
        const Point at = polar(centre, b, radius);
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        cairo_rotate(cr, (feet_out ? b - 180 : b) * std::numbers::pi / 180);
        cairo_move_to(cr, -advances[i] / 2, 0);
        const cairo_text_extents_t e = extents(cr, glyphs[i]);
        if (record(cr, s, -advances[i] / 2 + e.x_bearing, e.y_bearing, e.width, e.height))
            cairo_show_text(cr, glyphs[i].c_str());
        cairo_new_path(cr);
        cairo_restore(cr);
        along += advances[i];
    }
    cairo_restore(cr);
}

}  // namespace paint

// fontconfig loses a few bytes while it parses its configuration; without this the leak
// checker of the sanitizer build would fail every program that paints lettering.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
