/*
 * Draws one text element of a gauge into an RGBA image with cairo, using fonts that fontconfig
 * finds. draw_text paints the box background, converts the code page 1251 text to UTF-8, takes a
 * face from font_face, sizes it to the box height and shows the text line by line. Faces come from
 * match_font and stay in a cache shared between threads under a mutex. resolved_font_family goes
 * through the same match_font, so it reports the family that drawing with the same name, weight
 * and text would pick.
 */
#include "text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "host/core/cp1251.h"
#include "renderer.h"

namespace render {
namespace {

// DrawText flags.
constexpr std::uint32_t dt_center = 0x1;
constexpr std::uint32_t dt_right = 0x2;
constexpr std::uint32_t dt_vcenter = 0x4;
constexpr std::uint32_t dt_bottom = 0x8;
// dt_vcenter and dt_bottom take effect only together with this flag; without it the text starts at
// the top of the box.
constexpr std::uint32_t dt_singleline = 0x20;
constexpr std::uint32_t dt_noclip = 0x100;

bool has_non_ascii(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A match for the name, preferring it, then a metric-compatible sans, then any sans; with
// Cyrillic whenever the text goes beyond ASCII (code page 1251 is Cyrillic above it).
FcPattern* match_font(const std::string& font_name, int font_weight, bool needs_cyrillic) {
    FcPattern* pattern = FcPatternCreate();
    if (!font_name.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font_name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    // Windows weights: 0 means "don't care", 400 normal, 700 bold.
    const int weight = font_weight <= 0 ? 400 : std::min(font_weight, 1000);
    // Fontconfig has its own weight scale, so the value is converted: 400 becomes 80 and 700
    // becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (needs_cyrillic) {
        FcCharSet* cyrillic = FcCharSetCreate();
        for (FcChar32 c = 0x410; c <= 0x44F; ++c) FcCharSetAddChar(cyrillic, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, cyrillic);
        FcCharSetDestroy(cyrillic);
    }
    // Both substitutions must run before FcFontMatch: they apply the user's configuration and fill
    // in defaults the match relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Font faces live as long as the program: a panel uses a handful. Painters on several threads
// share them.
cairo_font_face_t* font_face(const std::string& font_name, int font_weight, bool needs_cyrillic) {
    static std::mutex faces_mutex;
    static std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*> faces;
    // Held through matching and creation too, so two threads asking for the same key can't both
    // create a face.
    const std::lock_guard lock(faces_mutex);
    const auto key = std::make_tuple(font_name, font_weight, needs_cyrillic);
    if (auto found = faces.find(key); found != faces.end()) return found->second;
    FcPattern* match = match_font(font_name, font_weight, needs_cyrillic);
    cairo_font_face_t* face = match != nullptr ? cairo_ft_font_face_create_for_pattern(match)
                                               : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                                                            CAIRO_FONT_WEIGHT_NORMAL);
    // The cairo face keeps its own hold on the pattern, so ours can be released here.
    if (match != nullptr) FcPatternDestroy(match);
    return faces[key] = face;
}

// The length is bounded by the field size because a name that fills the whole field has no
// terminating zero.
std::string font_name_of(const gauge::TextString& element) {
    const char* name = element.font_name;
    return std::string(name, strnlen(name, gauge::font_name_size));
}

// Red sits in the lowest byte: 0x0080FF gives red 1.0, green 128/255 and blue 0.
void set_colour(cairo_t* cr, std::uint32_t colorref) {
    cairo_set_source_rgb(cr, (colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0,
                         ((colorref >> 16) & 0xFF) / 255.0);
}

// The result has at least one line, even for empty text. "A\r\nB" gives "A" and "B", or the one
// line "A B" when single_line is set.
std::vector<std::string> lines_of(const std::string& text, bool single_line) {
    std::vector<std::string> lines{std::string()};
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (single_line) lines.back() += ' ';
            else lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

}  // namespace

std::string resolved_font_family(const std::string& font_name, int font_weight, const std::string& text) {
    FcPattern* match = match_font(font_name, font_weight, has_non_ascii(text));
    if (match == nullptr) return {};
    FcChar8* family = nullptr;
    std::string name;
    // The family string belongs to the pattern, so it is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) name = reinterpret_cast<char*>(family);
    FcPatternDestroy(match);
    return name;
}

// True when draw_text sets no clip, so glyphs may land outside the element's box.
bool text_leaves_box(const gauge::TextString& element) { return element.text_format & dt_noclip; }

void draw_text(Image& target, const gauge::TextString& element, const std::string& text,
               const Options& options) {
    const int box_x = element.header.position.x, box_y = element.header.position.y;
    const int box_w = element.box_width, box_h = element.box_height;
    if (box_w <= 0 || box_h <= 0 || target.empty()) return;
    const std::uint32_t format = element.text_format;

    // The surface draws straight into the target's pixels without copying them, so target must
    // stay alive and keep its buffer until the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(),
        target.height(), target.stride_bytes());
    cairo_t* cr = cairo_create(surface);
    // Set before any painting, so the clip covers both background and glyphs.
    if (!(format & dt_noclip)) {
        cairo_rectangle(cr, box_x, box_y, box_w, box_h);
        cairo_clip(cr);
    }
    // Pure black is no colour where the element is transparent.
    const bool transparent_back = (element.header.image_flags & gauge::image_transparent) && element.back_color == 0;
    if (!transparent_back) {
        set_colour(cr, element.back_color);
        cairo_rectangle(cr, box_x, box_y, box_w, box_h);
        cairo_fill(cr);
    }

    const std::string utf8 = host::cp1251_to_utf8(text);
    cairo_set_font_face(cr, font_face(font_name_of(element), element.font_weight, has_non_ascii(text)));
    cairo_font_options_t* font_options = cairo_font_options_create();
    cairo_font_options_set_antialias(font_options, options.smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // With metric hinting off, metrics aren't rounded to whole pixels, so those measured at size
    // 100 scale evenly to the final size.
    cairo_font_options_set_hint_metrics(font_options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, font_options);
    cairo_font_options_destroy(font_options);

    // The box height is the font's cell height (ascent + descent), as for a Windows font
    // created with that height.
    cairo_set_font_size(cr, 100);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    const double cell_per_em = (extents.ascent + extents.descent) / 100;
    // If ascent plus descent is 112 at size 100, the ratio is 1.12, and a box 28 high gets an em
    // size of 25, whose cell is again 28.
    const double em = cell_per_em > 0 ? box_h / cell_per_em : box_h;
    cairo_set_font_size(cr, em);
    cairo_font_extents(cr, &extents);
    const double cell = extents.ascent + extents.descent;

    const bool single_line = format & dt_singleline;
    const std::vector<std::string> lines = lines_of(utf8, single_line);
    double top = box_y;
    if (single_line && (format & dt_vcenter)) top = box_y + std::floor((box_h - cell) / 2);
    else if (single_line && (format & dt_bottom)) top = box_y + box_h - cell;
    set_colour(cr, element.text_color);
    for (const std::string& line : lines) {
        cairo_text_extents_t ink;
        cairo_text_extents(cr, line.c_str(), &ink);
        double left = box_x;
        // Alignment uses the advance width, which counts trailing spaces. With box_x 10, box_w 50
        // and an advance of 33.4, centring starts at 10 + floor(8.3) = 18 and right alignment at
        // 60 - 34 = 26. Centring wins if both flags are set.
        if (format & dt_center) left = box_x + std::floor((box_w - ink.x_advance) / 2);
        else if (format & dt_right) left = box_x + box_w - std::ceil(ink.x_advance);
        // Cairo places text by its baseline, hence the added ascent; rounding puts the baseline on
        // a whole pixel row.
        cairo_move_to(cr, left, std::round(top + extents.ascent));
        cairo_show_text(cr, line.c_str());
        top += cell;
    }
    cairo_destroy(cr);
    // Flushing completes pending drawing, so the pixels are in target before the surface goes
    // away.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace render
