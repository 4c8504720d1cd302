// Where things stand on the compass gauges (GMK, GMK_Ext, PultGMK), in pixels of each gauge's
// bitmaps (sizes: Brenholt_resources.h), and the width each is drawn at: the records place their
// elements and mouse areas from these, the painters paint under them, the tests click and
// measure by them.
#pragma once

#include <cstdint>

#include "Brenholt_resources.h"
#include "framework/gauge.h"

namespace brenholt {

// "GMK": a round dial in a 150-pixel square case.
namespace gmk_layout {

// The gauge's `default_size`: its width on a panel whose line gives none.
inline constexpr std::uint32_t default_width_px = 125;

// The card, the needles and the dial all turn about this pixel.
inline constexpr gauge::PixelPoint dial_centre{75, 75};
// The card texture is 256 pixels drawn 150 wide.
inline constexpr float card_texture_scale = 1.71f;
// The card shows inside this radius (its window) and the bezel stands round it.
inline constexpr double card_window_radius = 63;

// The course index: pointing end at the left of its image, so a needle value of 90 puts it at the
// lubber.
inline constexpr gauge::PixelPoint course_index_pivot{55, 9};
inline constexpr gauge::PixelPoint course_index_tip{0, 9};
// The direction-finder needle: drawn pointing right, its arrow at the right end.
inline constexpr gauge::PixelPoint bearing_needle_pivot{54, 7};
inline constexpr gauge::PixelPoint bearing_needle_tip{107, 7};

// Mouse areas: the centre opens the compass window; the course knob at the lower left turns
// down on its left half and up on its right half.
inline constexpr gauge::PixelBox window_box{40, 40, 70, 70};
inline constexpr gauge::PixelBox knob_down_box{0, 120, 16, 30};
inline constexpr gauge::PixelBox knob_up_box{16, 120, 16, 30};

}  // namespace gmk_layout

// "GMK_Ext": two tapes sliding under a 200 x 80 cover.
namespace tape_layout {

inline constexpr std::uint32_t default_width_px = 200;

// 0..360 slides a tape 900 pixels (1100 under a 200-pixel window): 2.5 pixels a degree.
inline constexpr double tape_x_min = 0, tape_x_max = 360;
inline constexpr double px_per_deg = 2.5;
// North stands at these x of both tapes; at heading 0 the first lies under the lubber.
inline constexpr double north_x[] = {100, 1000};
inline constexpr double lubber_x = 100;
// The tapes are shorter than the gauge: a y input of 1 puts their bottom edge on the window's,
// so a tape's row 0 lies on this row of the gauge.
inline constexpr double tape_row_0_y = bitmap_tape_face_height - bitmap_tape_heading_height;
// Where the heading scale and the course triangles show.
inline constexpr gauge::PixelBox heading_window{8, 26, 184, 36};
inline constexpr gauge::PixelBox course_window{8, 63, 184, 15};

}  // namespace tape_layout

// "PultGMK": a 287 x 162 panel.
namespace pult_layout {

inline constexpr std::uint32_t default_width_px = 180;

// The four switch knobs: the top left corners of their 43-pixel icons.
inline constexpr std::int32_t switch_size = 43;
inline constexpr gauge::PixelPoint hemisphere_switch_corner{37, 7};
inline constexpr gauge::PixelPoint test_switch_corner{36, 111};
inline constexpr gauge::PixelPoint mode_switch_corner{201, 9};
inline constexpr gauge::PixelPoint course_switch_corner{202, 113};
inline constexpr gauge::PixelPoint lamp_corner{126, 10};

// The latitude drum turns about drum_centre behind a 115-pixel square window at
// drum_window_corner; the set latitude shows through latitude_opening, above the knob.
inline constexpr gauge::PixelPoint drum_window_corner{82, 41};
inline constexpr gauge::PixelPoint drum_centre{139, 98};
inline constexpr float drum_texture_scale = 2.0f;
// Turns of the drum per degree of latitude: 10 degrees of latitude are 35 of drum.
inline constexpr double drum_deg_per_latitude_deg = 3.5;
inline constexpr gauge::PixelBox latitude_opening{111, 44, 56, 24};

// Mouse areas. The latitude knob turns up on its right and down on its left; the test and
// course switches are two boxes each that overlap in the middle.
inline constexpr gauge::PixelBox latitude_up_box{140, 71, 30, 52};
inline constexpr gauge::PixelBox latitude_down_box{105, 71, 30, 52};
inline constexpr gauge::PixelBox hemisphere_box{37, 7, 43, 43};
inline constexpr gauge::PixelBox test_zero_box{27, 111, 43, 30};
inline constexpr gauge::PixelBox test_300_box{57, 111, 43, 30};
inline constexpr gauge::PixelBox mode_box{201, 9, 43, 43};
inline constexpr gauge::PixelBox course_left_box{191, 113, 43, 30};
inline constexpr gauge::PixelBox course_right_box{221, 113, 43, 30};

}  // namespace pult_layout

}  // namespace brenholt
