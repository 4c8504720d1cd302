// The Mach needle's calibration, in hundredths of Mach. The two entries lie 8.7 degrees apart,
// and the needle sweeps the long way round between them, clockwise: 351.3 degrees, 3.6 degrees
// per hundredth. The face painter places its marks from this table.
#pragma once

#include "framework/gauge.h"

namespace dorquel {

inline constexpr gauge::PixelPoint needle_pivot{148, 151};
inline constexpr gauge::PixelPoint needle_image_pivot{1, 5};

inline constexpr gauge::NonlinearityPoint mach_scale[] = {
    {146, 40, 0.0, {}},    // just left of the top
    {128, 34, 97.5, {}},   // Mach 0.975
};

}  // namespace dorquel
