// The navigation radar display's geometry, in pixels of its bitmaps (sizes: Pelorix_resources.h):
// the width the panel draws it at, the sprite's window and centre of rotation, and the texture's
// scale and shifts. The records, the painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace pelorix {

// The gauge's `default_size`: its width on a panel whose line gives none.
inline constexpr std::uint32_t default_width_px = 100;

// The window's top left corner on the face (it is the 101 x 101 window bitmap), and the centre
// of rotation: one pixel below the window's middle row.
inline constexpr gauge::PixelPoint window_position{15, 15};
inline constexpr gauge::PixelPoint rotation_centre{65, 66};

// Texture pixels per background pixel: the 256-pixel texture just covers the window.
inline constexpr float texture_scale = 2.4f;
// The window's radius is about 50 background pixels, 120 texture pixels at 2.4.
inline constexpr double edge_shift_px = 110;      // about 46 background pixels: just inside
inline constexpr double hidden_shift_px = 125;    // about 52: just outside, so no target shows

}  // namespace pelorix
