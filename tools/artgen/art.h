// The painting API for module artwork.
//
// A bitmap painter draws with cairo on a Canvas of the bitmap's exact size. The canvas starts
// transparent; whatever is still transparent at the end (never painted, or erased with
// fill_transparent) becomes pure black (0,0,0), the colour the host leaves undrawn. Everything
// painted keeps its colour, except that exact black is moved to near-black (1,1,1) so that it
// shows. Edges are decided by coverage: a pixel at least half covered is painted in its own
// colour, never blended towards black.
//
// A wave painter fills a Wave with PCM samples and, optionally, a loop.
//
// A module's painters are functions in namespace <module in lower case>::art, in the files of
// modules/<Module>/art/; its resources.manifest names the painter of each resource, with the
// size and depth it must have (tools/artgen/manifest.h).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    auto operator<=>(const Rgb&) const = default;
};

inline constexpr Rgb transparent_black{0, 0, 0};
inline constexpr Rgb near_black{1, 1, 1};

struct Point {
    double x = 0, y = 0;
};

// Pixel (x, y) of a bitmap in cairo coordinates: its centre. Pivots and calibration points
// name pixels, so geometry derived from them starts here.
Point pixel_centre(double x, double y);
// Bearing in degrees clockwise from straight up (y grows downwards).
Point polar(Point centre, double bearing_deg, double radius);
double bearing_deg(Point from, Point to);
double distance(Point a, Point b);

struct Font {
    std::string family = "DejaVu Sans";
    double size_px = 10;   // em size
    bool bold = false;
    double width = 1;      // horizontal scale of the letters; below 1 narrows them
};

struct TextSize {
    double width = 0, height = 0;   // of the ink
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    // Premultiplied ARGB32, as cairo leaves it.
    cairo_surface_t* surface() const { return surface_; }

    void set_colour(Rgb colour, double alpha = 1);
    // Fills the current path (and clears it) with transparency.
    void fill_transparent();

    // Text in UTF-8. The font must cover every character, or painting fails.
    TextSize measure(std::string_view text, const Font& font);
    // Draws text with the centre of its ink box on `centre`, in the current colour.
    void text(std::string_view text, Point centre, const Font& font);
    // Draws text with its baseline on a circle, centred on `bearing_deg`: reading clockwise
    // with the letters' tops outwards (text over the centre), or with `feet_out` reading
    // anticlockwise with their tops inwards (text under the centre, left to right).
    void text_on_circle(std::string_view text, Point centre, double radius, double bearing_deg,
                        const Font& font, bool feet_out = false);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

struct Wave {
    std::uint32_t sample_rate = 22050;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;             // 8 or 16 in the file
    std::vector<std::int16_t> samples;   // interleaved frames, full 16-bit range either way
    struct Loop {
        std::uint32_t first_frame = 0;
        std::uint32_t last_frame = 0;    // inclusive
    };
    std::optional<Loop> loop;            // written as a sampler ("smpl") chunk
};

using BitmapPainter = void (*)(Canvas&);
using WavePainter = void (*)(Wave&);

enum class ResourceKind { bitmap, wave };

// A numeric id, or a name when `name` is not empty.
struct ResourceKey {
    std::uint32_t id = 0;
    std::string name;
    bool operator==(const ResourceKey&) const = default;
    std::string text() const { return name.empty() ? std::to_string(id) : name; }
};

}  // namespace artgen
