// The 300 km/h airspeed needle's geometry, in pixels of its bitmaps (sizes: Sarnby_resources.h):
// the width the panel draws it at, the needle's pivots and its calibration. The records, the
// painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace sarnby {

// The gauge's `default_size`: its width on a panel whose line gives none.
inline constexpr std::uint32_t default_width_px = 80;

inline constexpr gauge::PixelPoint needle_pivot{155, 156};         // on the face
inline constexpr gauge::PixelPoint needle_image_pivot{12, 12};     // in the needle bitmap
inline constexpr gauge::PixelPoint needle_image_tip{0, 0};         // off the needle's axis, as built
// The needle's bar begins at this column of its bitmap, clear of the hub of the dial beneath.
inline constexpr int needle_bar_first_column = 24;

// A quarter turn clockwise every 47 units from the top; the last entry is back at the top.
inline constexpr gauge::NonlinearityPoint airspeed_scale[] = {
    {155, 26, 0.0, {}},
    {285, 157, 47.0, {}},
    {156, 287, 94.0, {}},
    {27, 157, 141.0, {}},
    {155, 26, 188.0, {}},
};

}  // namespace sarnby
