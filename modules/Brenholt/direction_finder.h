// The two-channel direction finder: its control box "ADF", its channel key "AdfExtKey", and the
// loop antenna that drives the GMK's bearing needle. Its per-pass work runs inside the compass
// gauge's system update.
#pragma once

#include <cstdint>

#include "framework/module.h"

namespace brenholt {

// Switches double as their icons' image index.
struct DirectionFinderState {
    std::int32_t adf_mode;             // 0 off, 1 compass (КОМП.), 2 antenna (АНТ.), 3 loop (РАМ.)
    std::int32_t adf_on;               // adf_mode != 0, as of the last pass
    std::int32_t compass_mode;         // adf_mode == 1, as of the last pass
    double null_factor;                // the meter's factor in the loop mode
    double loop_angle;                 // degrees from the nose; the GMK needle shows it
    double bearing_input;              // host variable 39 as the needle last read it
    double loop_error;                 // bearing minus loop angle, -180..180
    std::int32_t loop_sign;            // -1 or +1: the way the loop turns
    double loop_rate;                  // degrees per tracking step
    std::int32_t loop_switch;          // Л / П switch: 0 lever left, 1 centre, 2 lever right
    std::int32_t loop_switch_centred;  // 0 while the switch is held off centre
    double loop_switch_return;         // tick after which the switch springs back
    std::int32_t signal_present;       // host variable 20 above 10
    std::int32_t no_signal;
    double noise_level;                // the meter's flicker without a station, 3..11
    double meter_value;                // tuning meter needle, -150..-30 degrees
    std::int32_t voice_switch;         // 0 lever down at ТЛГ, 2 lever up at ТЛФ
    std::int32_t channel_select;       // 0 reserve (left), 1 main (right)
    std::int32_t channel_key_frame;    // AdfExtKey lever: 0 at Б, 2 at Д
    std::int32_t reserve_hundreds, reserve_tens, reserve_units;   // hundreds 2..12, others 0..9
    std::int32_t main_hundreds, main_tens, main_units;
    std::int32_t reserve_code, main_code;   // the three low digits in binary-coded decimal
    std::int32_t reserve_high, main_high;   // 256 from 1000 kHz up, else 0
};

extern DirectionFinderState direction_finder;

// Steps 2 to 9 of the system update: loop error, tracking, signal, meter, audio, frequency
// events, mode effects, noise and wander.
void update_direction_finder();

// The GMK's bearing needle, drawn pointing right: a loop angle of 0 points it up.
double GAUGE_CALL bearing_needle_cb(gauge::DrawElement* element);

}  // namespace brenholt
