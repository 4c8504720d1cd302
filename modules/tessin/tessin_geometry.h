// The flap indicator's geometry, in pixels of its bitmaps (sizes: tessin_resources.h): the width
// the panel draws it at, the two needles' pivots, their calibration (each table spans a flap
// position of 0 to 16384 between its arc's end ticks; the face's seven ticks a side are placed
// from them) and the mouse boxes. The records, the painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace tessin {

// The gauge's `default_size`: its width on a panel whose line gives none. Lettering is sized
// to read at this width.
inline constexpr std::uint32_t default_width_px = 80;

inline constexpr double flap_full_extension = 16384.0;

inline constexpr gauge::PixelPoint left_pivot{32, 150};            // on the face
inline constexpr gauge::PixelPoint right_pivot{250, 153};
inline constexpr gauge::PixelPoint needle_image_pivot{0, 7};       // in the needle bitmap, both needles
inline constexpr gauge::PixelPoint needle_image_tip{48, 48};       // off the needle's axis, as built

// From the 0 tick (top) clockwise to the 35 tick (bottom).
inline constexpr gauge::NonlinearityPoint left_flap_scale[] = {
    {85, 82, 0.0, {}},
    {87, 224, 16384.0, {}},
};

// Fed the inverted position: from the 35 tick (bottom) clockwise to the 0 tick (top).
inline constexpr gauge::NonlinearityPoint right_flap_scale[] = {
    {210, 219, 0.0, {}},
    {210, 84, 16384.0, {}},
};

// The mouse boxes: the dial's group, its upper half (raise) and its lower half (lower).
inline constexpr gauge::PixelBox dial_box{0, 0, 300, 300};
inline constexpr gauge::PixelBox raise_box{0, 0, 300, 150};
inline constexpr gauge::PixelBox lower_box{0, 150, 300, 150};

}  // namespace tessin
