// Altitude pre-select and alert: the pre-select window and its two stepping areas, the column
// of three lamps that blinks green, orange, then red as the aircraft closes on the pre-selected
// altitude, and the wrong-way lamp.
//
// Kept as the instrument was built: every comparison of the altitude with a limit or with the
// pre-select is unsigned 32-bit, so a negative limit, a negative altitude or a pre-select minus
// 20 below zero compares as a very large number; the limits move only when a click steps the
// pre-select; the blink counters are never reset but by their own cycle.
#include "Velmora_state.h"

namespace velmora {

using namespace gauge;

namespace {

// The module's copy of the pre-select, in whole feet.
constinit std::int32_t preselect_ft = 0;

// The band edges, set by the stepping clicks. Until the first click they are those of a
// pre-select of 0 without the clamp at 0 that the clicks apply.
constinit std::int32_t limit_below_1000 = -1000;
constinit std::int32_t limit_below_500 = -500;
constinit std::int32_t limit_below_200 = -200;
constinit std::int32_t limit_above_1000 = 1000;
constinit std::int32_t limit_above_500 = 500;
constinit std::int32_t limit_above_200 = 200;

// Blink counters; set to -1 (all ones) so that their next increment gives 0.
constexpr std::uint32_t counter_restart = 0xFFFFFFFF;
constinit std::uint32_t blink_1000 = 0;
constinit std::uint32_t blink_500 = 0;
constinit std::uint32_t blink_200 = 0;
constinit std::uint32_t wrong_way_blink = 0;

constexpr double hidden = -1;
constexpr double green_lamp = 0, orange_lamp = 1, red_lamp = 2;
constexpr double wrong_way_lit = 0;

constexpr std::int32_t preselect_step_ft = 100;   // the host's step for 65892 and 65893
constexpr std::uint32_t inner_margin_ft = 20;
constexpr double feet_per_metre = 3.281;

// Signed 32-bit words as the unsigned comparisons read them; sums wrap as 32-bit words do.
std::uint32_t as_unsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::int32_t plus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(as_unsigned(a) + as_unsigned(b));
}

// The aircraft's altitude in feet, truncated, as an unsigned word.
std::uint32_t altitude_ft() {
    return as_unsigned(to_int32(read_host_variable(altitude_var) * feet_per_metre));
}

void recompute_limits() {
    const std::int32_t p = preselect_ft;
    limit_above_1000 = plus(p, 1000);
    limit_above_500 = plus(p, 500);
    limit_above_200 = plus(p, 200);
    limit_below_1000 = plus(p, -1000);
    limit_below_500 = plus(p, -500);
    limit_below_200 = plus(p, -200);
    for (std::int32_t* lower : {&limit_below_1000, &limit_below_500, &limit_below_200})
        if (*lower < 0) *lower = 0;
}

enum class Band { none, green, orange, red };

// Climbing or level: each band includes its lower edge. Tested in order, so each test knows
// the altitude is at or above the edge of the one before.
Band band_below(std::uint32_t altitude, std::uint32_t preselect) {
    if (altitude < as_unsigned(limit_below_1000)) return Band::none;
    if (altitude < as_unsigned(limit_below_500)) return Band::green;
    if (altitude < as_unsigned(limit_below_200)) return Band::orange;
    if (altitude < preselect - inner_margin_ft) return Band::red;
    return Band::none;
}

// Descending: each band includes its upper edge.
Band band_above(std::uint32_t altitude, std::uint32_t preselect) {
    if (altitude > as_unsigned(limit_above_1000)) return Band::none;
    if (altitude > as_unsigned(limit_above_500)) return Band::green;
    if (altitude > as_unsigned(limit_above_200)) return Band::orange;
    if (altitude > preselect + inner_margin_ft) return Band::red;
    return Band::none;
}

// From a counter at -1: 25 lit, 5 dark, 5 lit, 4 dark.
double blink_green() {
    const std::uint32_t n = ++blink_1000;
    if (n < 25 || (n >= 30 && n <= 34)) return green_lamp;
    if (n >= 38) blink_1000 = counter_restart;
    return hidden;
}

// From a counter at -1: 15 lit, 12 dark.
double blink_orange() {
    const std::uint32_t n = ++blink_500;
    if (n < 15) return orange_lamp;
    if (n > 25) blink_500 = counter_restart;
    return hidden;
}

// From a counter at -1: 5 lit, 5 dark.
double blink_red() {
    const std::uint32_t n = ++blink_200;
    if (n < 5) return red_lamp;
    if (n > 8) blink_200 = counter_restart;
    return hidden;
}

}  // namespace

double GAUGE_CALL preselect_text_cb(ModuleVariable* source) {
    preselect_ft = to_int32(read_host_variable(preselect_var));
    write_five_digits(preselect_text.text, preselect_ft);
    return source != nullptr ? source->value : 0;
}

std::uint32_t GAUGE_CALL preselect_down_click(std::uint32_t, std::uint32_t) {
    host()->send_key_event(key_autopilot_altitude_preselect_down, 0);
    preselect_ft = plus(preselect_ft, -preselect_step_ft);
    if (preselect_ft < 0) preselect_ft = 0;
    recompute_limits();
    return 1;
}

// No upper bound, and no clamp at 0 either: a pre-select the host holds below 0 steps up from
// there, as the host's own does.
std::uint32_t GAUGE_CALL preselect_up_click(std::uint32_t, std::uint32_t) {
    host()->send_key_event(key_autopilot_altitude_preselect_up, 0);
    preselect_ft = plus(preselect_ft, preselect_step_ft);
    recompute_limits();
    return 1;
}

double GAUGE_CALL lamp_column_cb(ModuleVariable*) {
    if (read_host_variable(blank_var) > 0) return hidden;
    const std::uint32_t altitude = altitude_ft();
    const double vertical_speed = read_host_variable(vertical_speed_var);
    const std::uint32_t preselect = as_unsigned(preselect_ft);
    Band band = Band::none;
    if (vertical_speed >= 0)
        band = band_below(altitude, preselect);
    else if (vertical_speed < 0)
        band = band_above(altitude, preselect);
    switch (band) {
        case Band::green: return blink_green();
        case Band::orange: return blink_orange();
        case Band::red: return blink_red();
        case Band::none: break;
    }
    return hidden;
}

// Blinks while the vertical-speed setting leads away from the pre-select with the Alt function
// on: from a counter at -1, 5 lit and 4 dark. Its image is all black, so nothing shows.
double GAUGE_CALL wrong_way_cb(ModuleVariable*) {
    if (master_state != state_on || alt_mode_state != state_on) return hidden;
    const std::uint32_t altitude = altitude_ft();
    const double setting = read_host_variable(vertical_speed_setting_var);
    const std::uint32_t preselect = as_unsigned(preselect_ft);
    const bool away = (altitude < preselect && setting < 0) || (altitude > preselect && setting > 0);
    if (!away) return hidden;
    const std::uint32_t n = ++wrong_way_blink;
    if (n < 5) return wrong_way_lit;
    if (n >= 8) wrong_way_blink = counter_restart;
    return hidden;
}

}  // namespace velmora
