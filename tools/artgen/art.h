// The painting API for module artwork.
//
// A bitmap painter draws on a paint::Canvas of the bitmap's exact size, with the parts of
// paint/paint.h; the canvas is then cut to the bitmap's palette (paint::quantise: whatever is
// less than half covered becomes pure black (0,0,0), the colour the host leaves undrawn).
//
// A wave painter fills a Wave with PCM samples and, optionally, a loop.
//
// A module's painters are functions in namespace <module in lower case>::art, in the files of
// modules/<Module>/art/; its resources.manifest names the painter of each resource, with the
// size and depth it must have (tools/artgen/manifest.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paint/paint.h"

namespace artgen {

// The painters' vocabulary is the paint library's: one canvas, one point, one font, one colour
// for painters, parts and the artwork generator alike.
using paint::Canvas;
using paint::Font;
using paint::Point;
using Rgb = paint::Colour;
using paint::bearing_deg;
using paint::distance;
using paint::near_black;
using paint::pixel_centre;
using paint::polar;
using paint::transparent_black;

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
