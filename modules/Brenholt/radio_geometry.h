// Where things stand on the direction finder's control box "ADF", its channel key "AdfExtKey"
// and the radio panel "COM_1": the numbers that the records, the painters and the tests share.
// Positions are pixels of each gauge's background; pivots are where the host turns a needle.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace brenholt::radio {

using gauge::PixelBox;
using gauge::PixelPoint;

// ---------------------------------------------------------------------------------------------
// ADF: a 396 x 253 box drawn 300 wide. The reserve channel's controls on the left, the main
// channel's on the right, each a large knob (hundreds and tens of kHz) with a fine-tuning dial
// (units) beside it.

inline constexpr std::uint32_t adf_default_size = 300;

// Hundreds and tens discs turn under the large knob; the knob's grip turns with the tens.
inline constexpr PixelPoint reserve_knob_pivot{139, 189}, main_knob_pivot{324, 189};
inline constexpr PixelPoint hundreds_disc_origin{56, 56};   // in its 112 x 112 image
inline constexpr PixelPoint tens_disc_origin{41, 41};       // in its 80 x 80 image
inline constexpr PixelPoint grip_origin{39, 39};            // in its 54 x 54 image
inline constexpr double hundreds_deg_per_step = 25;
inline constexpr double tens_deg_per_step = 30;
inline constexpr int hundreds_first = 2, hundreds_last = 12;   // 200 to 1299 kHz

// The frequency window lies level with the pivot, left of it: the hundreds ring outermost, the
// tens ring inside it, then the printed 0 nearest the knob, so that it reads left to right.
// Radii from the knob's pivot.
inline constexpr double window_bearing_deg = 270;
inline constexpr double hundreds_ring_inner = 41, hundreds_ring_outer = 55.5;
inline constexpr double tens_ring_inner = 28, tens_ring_outer = 40;
inline constexpr double printed_zero_radius = 22;
inline constexpr double window_outer_radius = 56.5, window_inner_radius = 16.5;
inline constexpr double window_half_height = 7.5;
inline constexpr double grip_hub_radius = 14;   // the grip keeps inside the printed 0
// The grip's wing as drawn (tens 0): it turns to 315 + 30 x tens, never within 45 degrees of
// the window.
inline constexpr double grip_wing_bearing_deg = 315;

// Fine-tuning dials: a small pointer at 30 degrees a unit, 0 straight left of the pivot.
inline constexpr PixelPoint reserve_fine_pivot{46, 189}, main_fine_pivot{231, 189};
inline constexpr PixelPoint fine_pointer_origin{16, 2};   // right of its 9 x 4 image: it points left
inline constexpr PixelPoint fine_pointer_tip{0, 2};
inline constexpr double units_deg_per_step = 30;
inline constexpr double fine_pointer_inner = 7, fine_pointer_outer = 16;   // from the dial's pivot

// Tuning meter: the needle turns from -150 (nothing) to -30 degrees (full scale); its pivot
// is at the left end of its 34 x 10 image.
inline constexpr PixelPoint meter_pivot{130, 55};
inline constexpr PixelPoint meter_needle_origin{0, 5};
inline constexpr double meter_needle_length = 33;
inline constexpr double meter_rest_deg = -150, meter_full_deg = -30;
inline constexpr std::int32_t meter_max_step_deg = 10;
// Where the needle points at rest and at full scale, 30 pixels out: the meter's marks are
// placed from these (the needle itself has no table; its input is its angle, 90 less than the
// bearing of its tip).
inline constexpr gauge::NonlinearityPoint meter_scale[] = {{104, 40, meter_rest_deg, {}}, {156, 40, meter_full_deg, {}}};
// The meter's scale and the printed zeros are one bitmap placed here.
inline constexpr PixelPoint meter_scale_corner{95, 14};

// Mode selector: a pointer knob, 30 degrees a position.
inline constexpr PixelPoint mode_knob_pivot{231, 64};
inline constexpr PixelPoint mode_knob_origin{23, 23};   // in its 63 x 63 image
inline constexpr double mode_deg_per_step = 30;
// The knob's pointer as drawn (ВЫКЛ.), degrees clockwise from up; each mode 30 further.
inline constexpr double mode_pointer_bearing_deg = 135;

// Switches and lamps: top left corners.
inline constexpr PixelPoint loop_switch_corner{282, 21};    // 34 x 16, lever left / centre / right
inline constexpr PixelPoint voice_switch_corner{16, 82};    // 16 x 34, lever down / centre / up
inline constexpr PixelPoint reserve_lamp_corner{45, 131}, main_lamp_corner{230, 131};   // 25 x 26

// Mouse areas (x, y, width, height).
inline constexpr PixelBox reserve_tens_up{125, 145, 30, 40}, reserve_tens_down{125, 195, 30, 40},
    reserve_hundreds_up{165, 170, 30, 40}, reserve_units_up{48, 170, 30, 90},
    reserve_units_down{15, 170, 30, 90};
inline constexpr PixelBox main_tens_up{310, 145, 30, 40}, main_tens_down{310, 195, 30, 40},
    main_hundreds_up{350, 170, 30, 40}, main_units_up{233, 170, 30, 90},
    main_units_down{200, 170, 30, 90};
inline constexpr PixelBox mode_up{233, 44, 30, 40}, mode_down{203, 44, 30, 40};
inline constexpr PixelBox loop_left{274, 20, 25, 18}, loop_right{299, 20, 25, 18};
inline constexpr PixelBox voice{16, 82, 16, 34};

// ---------------------------------------------------------------------------------------------
// AdfExtKey: a 68 x 30 plate with the channel toggle.

inline constexpr std::uint32_t key_default_size = 68;
inline constexpr PixelPoint key_toggle_corner{17, 7};   // 34 x 16
inline constexpr PixelBox key_area{0, 0, 68, 30};

// ---------------------------------------------------------------------------------------------
// COM_1: a 200 x 93 panel drawn at its own size. Four digit drums behind one window read
// 1, tens and units of MHz, the point, tens and units of the fraction, 0.

inline constexpr std::uint32_t com_default_size = 200;

// Drums 11 x 180 behind windows 11 x 45; 15 pixels a digit, 9 at the top down to 0.
inline constexpr PixelPoint mhz_tens_drum_corner{81, 6}, mhz_units_drum_corner{91, 6},
    khz_tens_drum_corner{105, 6}, khz_units_drum_corner{114, 6};
inline constexpr int drum_width = 11, drum_height = 180, drum_window_height = 45;
inline constexpr double drum_pitch = 15;
// The row of the window where the digit set stands, from its top.
inline constexpr double drum_reading_row = 22.5;

inline constexpr PixelPoint com_switch_corner{116, 57};   // 18 x 36, two positions

inline constexpr PixelBox mhz_down{28, 38, 20, 35}, mhz_up{48, 38, 20, 35}, khz_down{136, 38, 20, 35},
    khz_up{156, 38, 20, 35}, com_switch_box{116, 57, 17, 35};

}  // namespace brenholt::radio
