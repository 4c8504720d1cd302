// The variometer's geometry, in pixels of its bitmaps (sizes: Quenrik_resources.h): the width
// the panel draws it at, the needle's pivots and the calibration that both the needle and the
// face's long marks are placed from. The records, the painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace quenrik {

// The gauge's `default_size`: its width on a panel whose line gives none. Lettering is sized
// to read at this width.
inline constexpr std::uint32_t default_width_px = 80;

inline constexpr gauge::PixelPoint needle_pivot{157, 157};         // on the face
inline constexpr gauge::PixelPoint needle_image_pivot{13, 13};     // in the needle bitmap
inline constexpr gauge::PixelPoint needle_image_tip{0, 157};       // off the needle's axis, as built

// In 1/256 m/s, listed from +40 down to -40 m/s; the needle still turns clockwise as the speed
// rises. The scale is twice as open within 10 m/s of zero as beyond.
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
