// What a module's painter is.
//
// A bitmap painter draws on a paint::Canvas of the bitmap's exact size, with the parts of
// paint/paint.h; the canvas is then cut to the bitmap's palette (paint::quantise: whatever is
// less than half covered becomes pure black (0,0,0), the colour the host leaves undrawn).
//
// A wave painter fills a Wave with PCM samples and, optionally, a loop.
//
// A module's painters are functions in namespace <module in lower case>::art, in the files of
// modules/<Module>/art/; the module's resources.manifest names the painter of each resource,
// with the size and depth it must have, and the art tool (tools/artgen) calls them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "paint/paint.h"

namespace paint {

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

}  // namespace paint
