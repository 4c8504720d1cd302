// The radio altimeter's calibration: where the needle points for each height. The dial painter
// places its marks from the same points.
#pragma once

#include "framework/gauge.h"

namespace oskavel {

inline constexpr gauge::PixelPoint needle_pivot{75, 75};

inline constexpr gauge::NonlinearityPoint radio_height_scale[] = {
    {16, 101, 0, {}},   {10, 74, 10, {}},   {14, 53, 20, {}},   {22, 37, 30, {}},
    {32, 26, 40, {}},   {44, 18, 50, {}},   {55, 13, 60, {}},   {66, 11, 70, {}},
    {75, 10, 80, {}},   {84, 11, 90, {}},   {91, 12, 100, {}},  {117, 26, 150, {}},
    {130, 41, 200, {}}, {136, 55, 250, {}}, {139, 66, 300, {}}, {138, 83, 400, {}},
    {135, 87, 500, {}}, {131, 106, 600, {}},
};

}  // namespace oskavel
