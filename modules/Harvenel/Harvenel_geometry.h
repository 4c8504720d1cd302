// The barometric altimeter's geometry: the pivot every needle turns about, where each needle
// image holds its pivot, the four calibration tables, the dial's window and the mouse boxes.
// The records, the painters and the tests all read them from here.
#pragma once

#include "framework/gauge.h"

namespace harvenel {

inline constexpr unsigned default_width_px = 83;   // on a panel whose line gives no width

inline constexpr gauge::PixelPoint dial_pivot{150, 150};

// Pivot and a point along the +x axis of each turning image.
inline constexpr gauge::PixelPoint disc_image_pivot{128, 128}, disc_image_tip{255, 128};
inline constexpr gauge::PixelPoint outer_index_image_pivot{3, 10}, outer_index_image_tip{130, 10};
inline constexpr gauge::PixelPoint inner_index_image_pivot{0, 10}, inner_index_image_tip{150, 10};
inline constexpr gauge::PixelPoint hand_image_pivot{50, 15};   // both hands
inline constexpr gauge::PixelPoint short_hand_image_tip{130, 15}, long_hand_image_tip{170, 15};

// The pressure disc, millimetres of mercury, 120 to the turn. The mark of the set value turns
// to the bottom, behind the window; at 790 the disc lies as painted (790 at the bottom, 760 at
// the left, 730 at the top).
inline constexpr gauge::NonlinearityPoint pressure_disc_scale[] = {
    {150, 258, 700.0, {}}, {42, 150, 730.0, {}}, {150, 42, 760.0, {}},
    {258, 150, 790.0, {}}, {150, 258, 820.0, {}},
};

// The long hand and the outer index: 1000 to the turn, 0 at the top, from -750 to 1000.
inline constexpr gauge::NonlinearityPoint hand_scale[] = {
    {280, 150, -750.0, {}}, {150, 280, -500.0, {}}, {20, 150, -250.0, {}},
    {150, 20, 0.0, {}},     {280, 150, 250.0, {}},  {150, 280, 500.0, {}},
    {20, 150, 750.0, {}},   {150, 20, 1000.0, {}},
};

// The inner index: 1000 to the turn, one turn from -500 to 500.
inline constexpr gauge::NonlinearityPoint inner_index_scale[] = {
    {150, 280, -500.0, {}}, {20, 150, -250.0, {}}, {150, 20, 0.0, {}},
    {280, 150, 250.0, {}},  {150, 280, 500.0, {}},
};

// The short hand: 10 000 to the turn, from -2500 to 10 000.
inline constexpr gauge::NonlinearityPoint short_hand_scale[] = {
    {20, 150, -2500.0, {}}, {150, 20, 0.0, {}},     {280, 150, 2500.0, {}},
    {150, 280, 5000.0, {}}, {20, 150, 7500.0, {}},  {150, 20, 10000.0, {}},
};

// The black window below the pivot through which the disc shows: x 107 to 193, y 215 to 250.
inline constexpr gauge::PixelBox pressure_window{107, 215, 87, 36};

// The pressure knob at the bottom of the case: its left half lowers the setting, its right half
// raises it. A click in the dial's centre changes the unit.
inline constexpr gauge::PixelBox knob_left_half{100, 285, 50, 80};
inline constexpr gauge::PixelBox knob_right_half{150, 285, 50, 80};
inline constexpr gauge::PixelBox dial_centre{100, 100, 100, 100};
inline constexpr gauge::PixelPoint knob_centre{150, 325};

}  // namespace harvenel
