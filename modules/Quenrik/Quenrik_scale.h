// The variometer's calibration, in 1/256 m/s: where the needle points for each vertical speed.
// Listed from +40 down to -40 m/s; the needle still turns clockwise as the speed rises. The
// scale is twice as open within 10 m/s of zero as beyond. The face painter places its long
// marks on these points.
#pragma once

#include "framework/gauge.h"

namespace quenrik {

inline constexpr gauge::PixelPoint needle_pivot{157, 157};

inline constexpr gauge::NonlinearityPoint vertical_speed_scale[] = {
    {257, 73, 10240.0, {}},   // +40 m/s, end stop
    {206, 36, 7680.0, {}},    // +30
    {142, 28, 5120.0, {}},    // +20
    {83, 49, 2560.0, {}},     // +10
    {42, 95, 1280.0, {}},     // +5
    {27, 157, 0.0, {}},       // 0, at nine o'clock
    {42, 219, -1280.0, {}},   // -5
    {85, 265, -2560.0, {}},   // -10
    {144, 286, -5120.0, {}},  // -20
    {204, 277, -7680.0, {}},  // -30
    {256, 241, -10240.0, {}}, // -40, end stop
};

}  // namespace quenrik
