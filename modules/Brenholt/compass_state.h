// The state that the gauges of this module share. The gauges never call one another; they meet
// only here. Every field is set at load and never reset: killing a gauge keeps it.
#pragma once

#include <cstdint>

#include "framework/module.h"

namespace brenholt {

// All angles in degrees.
struct CompassState {
    std::int32_t power_on;            // 1 while the system has supply
    double gyro_error;                // shown heading minus the host's heading, 0..360
    double heading_input;             // host variable 86 as the card last read it
    double card_heading;              // heading shown by the card, 0..360
    double magnetic_input;            // host variable 81 as the course index last read it
    double reference_heading;         // what the slaving aims at: magnetic heading or a test value
    double slaving_error;             // heading_input + gyro_error - reference_heading, wrapped
    double slaving_sign;              // +1 or -1: the direction of correction
    double slaving_rate;              // correction per step
    std::int32_t fast_agreement;      // 1 while a quick agreement runs
    std::int32_t magnetic_slaving;    // 1 in the magnetic-correction mode (МК)
    double course_knob;               // course index setting, 0..360
    double course_index_angle;        // course_knob - card_heading, wrapped
    std::int32_t latitude_setting;    // 0..90, set on the control panel
    std::int32_t hemisphere_sign;     // +1 north, -1 south
    gauge::SpringSwitch test_switch;  // 0 test to 0, 1 neutral, 2 test to 300
    double latitude_rad;              // the aircraft's latitude

    // The control panel's switches; each doubles as its icon's image index.
    std::int32_t mode_switch;         // 0 МК, 2 ГПК
    std::int32_t hemisphere_switch;   // 0 СЕВ, 2 ЮЖН
    gauge::SpringSwitch course_switch;  // 0 left, 1 centre, 2 right
    std::int32_t test_lamp;           // 0 lit, -1 not drawn
    gauge::SpringReturn switch_return;  // of the test and course switches both
};

extern CompassState compass;

// Lets an action run once per period of a counter that may be read several times per value.
// Evaluated with counter c, period N and re-arm phase k: nothing unless (c + phase) mod N is 0;
// then a gate that is armed fires (and takes phase k), one that is not arms itself (phase 0).
// It fires on every multiple of N from the second one on; a skipped re-arm value costs a period.
struct TickGate {
    std::int32_t armed;
    std::int32_t phase;

    // The modulo is taken on the unsigned value of c + phase.
    bool fires(std::int32_t counter, std::uint32_t period, std::int32_t rearm_phase) {
        const std::uint32_t sum = static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(phase);
        if (sum % period != 0) return false;
        if (armed == 1) {
            armed = 0;
            phase = rearm_phase;
            return true;
        }
        armed = 1;
        phase = 0;
        return false;
    }
};

// One explicit step each way, as the instrument does it: values further out stay out.
inline double wrap_once_deg(double angle_deg) {
    if (angle_deg > 360) angle_deg -= 360;
    if (angle_deg < 0) angle_deg += 360;
    return angle_deg;
}

// Host variable 1, truncated.
std::int32_t current_tick();

// The gauge callback of the gauges that act on no service.
void GAUGE_CALL ignore_service(std::uint32_t, std::uint32_t service, std::uint32_t);

// The compass gauge's callback: the whole module's periodic work.
void GAUGE_CALL system_update(std::uint32_t, std::uint32_t service, std::uint32_t);

}  // namespace brenholt
