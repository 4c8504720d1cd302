// The radio altimeter's geometry, in pixels of its bitmaps (sizes: Oskavel_resources.h): the
// width the panel draws it at, the needle's pivots and the calibration that both the needle and
// the dial's marks are placed from. The records, the painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace oskavel {

// The gauge's `default_size`: its width on a panel whose line gives none. Lettering is sized
// to read at this width.
inline constexpr std::uint32_t default_width_px = 100;

inline constexpr gauge::PixelPoint needle_pivot{75, 75};           // on the face
inline constexpr gauge::PixelPoint needle_image_pivot{25, 25};     // in the needle bitmap
inline constexpr gauge::PixelPoint needle_image_tip{85, 25};

// Where the needle points for each height (m).
inline constexpr gauge::NonlinearityPoint radio_height_scale[] = {
    {16, 101, 0, {}},   {10, 74, 10, {}},   {14, 53, 20, {}},   {22, 37, 30, {}},
    {32, 26, 40, {}},   {44, 18, 50, {}},   {55, 13, 60, {}},   {66, 11, 70, {}},
    {75, 10, 80, {}},   {84, 11, 90, {}},   {91, 12, 100, {}},  {117, 26, 150, {}},
    {130, 41, 200, {}}, {136, 55, 250, {}}, {139, 66, 300, {}}, {138, 83, 400, {}},
    {135, 87, 500, {}}, {131, 106, 600, {}},
};

}  // namespace oskavel
