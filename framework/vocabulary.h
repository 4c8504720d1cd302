// The numbers that modules, the host, tests and scenarios share, by name: gauge-callback
// service codes, image flags, failure keys, host variables, key events and panel commands.
// A unit is in the name where the value has one; `_x256` means the value is the quantity
// times 256.
#pragma once

#include <cstdint>

namespace gauge {

// ---------------------------------------------------------------------------------------------
// Gauge-callback service codes (version 700): the host calls the callback with the first of a
// pair before the lifecycle routine of that name and the second after it.

inline constexpr std::uint32_t service_pre_query = 0;
inline constexpr std::uint32_t service_post_query = 1;
inline constexpr std::uint32_t service_pre_install = 2;
inline constexpr std::uint32_t service_post_install = 3;
inline constexpr std::uint32_t service_pre_initialize = 4;
inline constexpr std::uint32_t service_post_initialize = 5;
inline constexpr std::uint32_t service_pre_update = 6;
inline constexpr std::uint32_t service_post_update = 7;
inline constexpr std::uint32_t service_pre_generate = 8;
inline constexpr std::uint32_t service_post_generate = 9;
inline constexpr std::uint32_t service_pre_draw = 10;
inline constexpr std::uint32_t service_post_draw = 11;
inline constexpr std::uint32_t service_pre_kill = 12;
inline constexpr std::uint32_t service_post_kill = 13;
inline constexpr std::uint32_t service_window_open = 14;    // after install, before initialize
inline constexpr std::uint32_t service_window_close = 15;   // before kill

// ---------------------------------------------------------------------------------------------
// DrawElement::image_flags. Only image_transparent changes what our host draws; the other bits
// are carried in the records as the instruments were built and ignored by our host.

inline constexpr std::uint32_t image_transparent = 0x1;      // pure black (0,0,0) is not drawn
inline constexpr std::uint32_t image_ignored_0x2 = 0x2;      // on nearly every element
inline constexpr std::uint32_t image_bright = 0x4;           // lamps and lit displays; drawn as painted
inline constexpr std::uint32_t image_ignored_0x80 = 0x80;    // on some needles and sprites
inline constexpr std::uint32_t image_ignored_0x4000 = 0x4000;

// ---------------------------------------------------------------------------------------------
// Failure keys: the host failures that elements declare in their FailureRecord lists. A
// scenario switches one with `fail KEY on`. The names are our host's, after the system whose
// loss the instruments that declare the key share.

inline constexpr std::uint32_t failure_electrical = 1;         // radio altimeter, marker lamps, flap needles
inline constexpr std::uint32_t failure_autopilot = 2;          // autopilot panel lamps
inline constexpr std::uint32_t failure_pitot_static = 3;       // altimeter hands, variometer, 300 km/h airspeed
inline constexpr std::uint32_t failure_adf = 5;                // direction finder's main channel disc
inline constexpr std::uint32_t failure_pitot = 6;              // airspeed indicators, Mach meter
inline constexpr std::uint32_t failure_altimeter = 7;          // altimeter hands
inline constexpr std::uint32_t failure_com_radio = 9;          // radio panel's frequency drum
inline constexpr std::uint32_t failure_adf_meter = 13;         // direction finder's tuning meter
inline constexpr std::uint32_t failure_vertical_speed = 19;    // variometer
inline constexpr std::uint32_t failure_avionics = 20;          // tuning meter, radio frequency drum
inline constexpr std::uint32_t failure_adf_tuning = 21;        // direction finder's main channel disc

// ---------------------------------------------------------------------------------------------
// Host variables the modules read.

inline constexpr std::uint32_t host_var_tick_count = 1;                 // +1 every update pass
inline constexpr std::uint32_t host_var_clock_s = 5;                    // +1 every 18 passes
inline constexpr std::uint32_t host_var_adf_signal_strength = 20;       // above 10: a station is received
inline constexpr std::uint32_t host_var_radar_range = 35;               // host units; negative: no target
inline constexpr std::uint32_t host_var_adf_relative_bearing_deg = 39;  // tuned station from the nose
inline constexpr std::uint32_t host_var_radar_bearing_deg = 59;
inline constexpr std::uint32_t host_var_autopilot_blank = 60;           // above 0: autopilot indicators dark
inline constexpr std::uint32_t host_var_airspeed_kt = 61;
inline constexpr std::uint32_t host_var_mach_x20480 = 64;
inline constexpr std::uint32_t host_var_vertical_speed_mps_x256 = 65;   // positive climbing
inline constexpr std::uint32_t host_var_latitude_m = 71;                // north of the equator
inline constexpr std::uint32_t host_var_altitude_m = 73;
inline constexpr std::uint32_t host_var_altitude_ft_or_m = 74;          // feet while host_var_unit_system is 0
inline constexpr std::uint32_t host_var_pressure_setting_inhg = 76;
inline constexpr std::uint32_t host_var_pitch_deg = 77;
inline constexpr std::uint32_t host_var_bank_deg = 79;                  // 0 to 360
inline constexpr std::uint32_t host_var_magnetic_heading_deg = 81;
inline constexpr std::uint32_t host_var_gyro_heading_deg = 86;          // the heading the gyro follows
inline constexpr std::uint32_t host_var_autopilot_master = 103;         // non-zero: on
inline constexpr std::uint32_t host_var_autopilot_heading_hold = 106;   // non-zero: on
inline constexpr std::uint32_t host_var_autopilot_altitude_preselect_ft = 109;
inline constexpr std::uint32_t host_var_autopilot_vertical_speed = 120; // host units
inline constexpr std::uint32_t host_var_left_flap_x16384 = 329;         // extension: 0 up, 16384 fully down
inline constexpr std::uint32_t host_var_right_flap_x16384 = 330;
inline constexpr std::uint32_t host_var_unit_system = 335;              // 0: feet
inline constexpr std::uint32_t host_var_marker_beacon = 354;            // 0 none, 1 outer, 2 middle, 3 inner
inline constexpr std::uint32_t host_var_supply_a = 363;                 // supply inputs: a and b are
inline constexpr std::uint32_t host_var_supply_b = 364;                 // added as integers, the
inline constexpr std::uint32_t host_var_supply_factor = 753;            // factor multiplied in
inline constexpr std::uint32_t host_var_radio_height_m = 614;           // above the ground

// Host variables of our own host's simulation (host/sim), which no module reads: where the
// aircraft is east-west, and what the simulation keeps of the key events it performs.
inline constexpr std::uint32_t host_var_east_m = 1000;                  // counterpart of latitude_m
inline constexpr std::uint32_t host_var_com_frequency_khz = 1001;       // 0: radio without supply
inline constexpr std::uint32_t host_var_adf_frequency_khz = 1002;       // the receiver's tuning
inline constexpr std::uint32_t host_var_adf_audio = 1003;               // 1: station audio on
inline constexpr std::uint32_t host_var_autopilot_altitude_hold = 1004; // non-zero: on
inline constexpr std::uint32_t host_var_flaps_selected_x16384 = 1005;   // the detent the flaps run to

// ---------------------------------------------------------------------------------------------
// Key events the modules send (parameter 0 unless a comment says otherwise).

inline constexpr std::uint32_t key_autopilot_master_toggle = 65580;
inline constexpr std::uint32_t key_adf_high_part_clear = 65666;        // after key_adf_high_part_set, below 1000 kHz
inline constexpr std::uint32_t key_com_frequency_set = 65707;          // parameter: the frequency code
inline constexpr std::uint32_t key_adf_channel_set = 65714;            // parameter: the three-digit code
inline constexpr std::uint32_t key_flaps_extend = 65758;
inline constexpr std::uint32_t key_flaps_retract = 65759;
inline constexpr std::uint32_t key_autopilot_heading_hold_on = 65807;
inline constexpr std::uint32_t key_autopilot_altitude_hold_on = 65808;
inline constexpr std::uint32_t key_autopilot_heading_hold_off = 65815;
inline constexpr std::uint32_t key_adf_audio_set = 65851;              // parameter: 1 on, 0 off
inline constexpr std::uint32_t key_pressure_setting_up = 65883;
inline constexpr std::uint32_t key_pressure_setting_down = 65884;
inline constexpr std::uint32_t key_autopilot_altitude_preselect_up = 65892;
inline constexpr std::uint32_t key_autopilot_altitude_preselect_down = 65893;
inline constexpr std::uint32_t key_autopilot_vertical_speed_up = 65894;
inline constexpr std::uint32_t key_autopilot_vertical_speed_down = 65895;
inline constexpr std::uint32_t key_adf_high_part_set = 66047;          // parameter: 256
inline constexpr std::uint32_t key_autopilot_altitude_hold_off = 66104;

// ---------------------------------------------------------------------------------------------
// Panel commands (PanelHost::panel_command).

inline constexpr std::uint32_t panel_command_compass_window = 62;   // a click on the compass's centre

}  // namespace gauge
