// The 800 km/h airspeed indicator's geometry: the needle's pivot and its image, the one
// calibration table in kilometres per hour that all three dials share, the factors by which
// each dial's unit reaches that table, and the dial's mouse box. The records, the painters and
// the tests all read them from here.
#pragma once

#include "framework/gauge.h"

namespace linmore {

inline constexpr unsigned default_width_px = 100;   // on a panel whose line gives no width

inline constexpr gauge::PixelPoint needle_pivot{75, 75};
inline constexpr gauge::PixelPoint needle_image_pivot{27, 5}, needle_image_tip{59, 5};

// Clockwise from 0 at the top, 300 at the bottom, to 800 at the upper left.
inline constexpr gauge::NonlinearityPoint airspeed_scale_kmh[] = {
    {75, 15, 0.0, {}},     {117, 27, 50.0, {}},   {137, 59, 100.0, {}}, {137, 92, 150.0, {}},
    {122, 118, 200.0, {}}, {100, 133, 250.0, {}}, {75, 139, 300.0, {}}, {32, 123, 400.0, {}},
    {13, 89, 500.0, {}},   {14, 56, 600.0, {}},   {29, 32, 700.0, {}},  {47, 18, 800.0, {}},
};

inline constexpr double scale_top_kmh = 800.0;

// The dials, in the order a click steps through them, and the factor that takes the host's
// airspeed in knots to the table's unit for each.
inline constexpr int dial_kmh = 0, dial_knots = 1, dial_mph = 2;
inline constexpr double knots_to_kmh = 1.852;
inline constexpr double knots_scale_factor = 2.0;        // 400 knots at the table's 800
inline constexpr double knots_to_mph_scale = 1.841252;   // knots to mph, times 1.6: 500 mph at 800
// How far along the table one unit of each dial's own reading lies.
inline constexpr double table_per_dial_unit[] = {1.0, knots_scale_factor, 1.6};

inline constexpr gauge::PixelBox dial_box{25, 25, 100, 100};

}  // namespace linmore
