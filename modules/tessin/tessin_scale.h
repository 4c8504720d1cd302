// The flap needles' calibration: each table spans a flap position of 0 to 16384 between its
// arc's end ticks. The face painter places the seven ticks of each arc from these tables.
#pragma once

#include "framework/gauge.h"

namespace tessin {

inline constexpr double flap_full_extension = 16384.0;

inline constexpr gauge::PixelPoint left_pivot{32, 150};
inline constexpr gauge::PixelPoint right_pivot{250, 153};
inline constexpr gauge::PixelPoint needle_image_pivot{0, 7};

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

}  // namespace tessin
