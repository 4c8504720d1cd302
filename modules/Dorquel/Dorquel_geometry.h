// The Mach meter's geometry, in pixels of its bitmaps (sizes: Dorquel_resources.h): the width
// the panel draws it at, the needle's pivots, its calibration (in hundredths of Mach; the face's
// marks are placed from it) and the mouse box. The records, the painters and the tests take them
// from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace dorquel {

// The gauge's `default_size`: its width on a panel whose line gives none. Lettering is sized
// to read at this width.
inline constexpr std::uint32_t default_width_px = 100;

inline constexpr gauge::PixelPoint needle_pivot{148, 151};         // on the face
inline constexpr gauge::PixelPoint needle_image_pivot{1, 5};       // in the needle bitmap
inline constexpr gauge::PixelPoint needle_image_tip{48, 48};       // off the needle's axis, as built

// The two entries lie 8.7 degrees apart, and the needle sweeps the long way round between them,
// clockwise: 351.3 degrees, 3.6 degrees per hundredth.
inline constexpr gauge::NonlinearityPoint mach_scale[] = {
    {146, 40, 0.0, {}},    // just left of the top
    {128, 34, 97.5, {}},   // Mach 0.975
};

// The mouse box of the whole dial, which carries the help id.
inline constexpr gauge::PixelBox dial_box{0, 0, 296, 302};

}  // namespace dorquel
