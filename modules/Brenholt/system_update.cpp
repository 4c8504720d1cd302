// The module's periodic work, run by the compass gauge's callback on every update pass: supply,
// the direction finder, gyro drift, the test positions and slaving to the magnetic heading.
#include <cmath>
#include <cstdlib>

#include "compass_state.h"
#include "direction_finder.h"

namespace brenholt {

using namespace gauge;

constinit CompassState compass{
    .power_on = 1,
    .gyro_error = 0.0,
    .heading_input = 0.0,
    .card_heading = 0.0,
    .magnetic_input = 0.0,
    .reference_heading = 0.0,
    .slaving_error = 0.0,
    .slaving_sign = 1.0,
    .slaving_rate = 1.0,
    .fast_agreement = 1,     // the first updates bring the card to the magnetic heading
    .magnetic_slaving = 0,
    .course_knob = 90.0,     // the course index on north
    .course_index_angle = 1.0,
    .latitude_setting = 30,
    .hemisphere_sign = +1,
    .test_switch = {.position = 1, .rest_position = 1},
    .latitude_rad = 0.0,
    .mode_switch = 2,
    .hemisphere_switch = 0,
    .course_switch = {.position = 1, .rest_position = 1},
    .test_lamp = -1,
    .switch_return = {.return_tick = 0},
};

namespace {

constinit ModuleVariable tick{.variable_id = host_var_tick_count};
constinit ModuleVariable clock_s{.variable_id = host_var_clock_s};
constinit ModuleVariable latitude_m{.variable_id = host_var_latitude_m};   // north of the equator
constinit ModuleVariable supply_363{.variable_id = host_var_supply_a};
constinit ModuleVariable supply_364{.variable_id = host_var_supply_b};
constinit ModuleVariable supply_753{.variable_id = host_var_supply_factor};

// Gyro drift: one step per 6 seconds of the host clock.
constinit TickGate drift_gate{};
constexpr std::uint32_t drift_period_s = 6;
constexpr std::int32_t drift_rearm_phase = 3;
// 15 degrees an hour, per 6 s.
constexpr double drift_per_step_deg = 0.025;
// 1/57.3 rather than pi/180, and 111130 m per degree of latitude: the instrument's own figures.
constexpr double degrees_to_radians = 0.017452006980802792;
constexpr double metres_to_latitude_rad = 1.5704136579503998e-7;

// The two correction steps take turns on even ticks.
constinit std::int32_t slaving_toggle = 0;
constexpr double quick_rate_per_degree = 0.3;
constexpr double max_quick_rate_deg = 1.5;
constexpr double magnetic_rate_deg = 0.01;

constexpr double test_zero_heading_deg = 0.0;
constexpr double test_300_heading_deg = 300.0;

void check_supply() {
    const double v364 = read_host_variable(supply_364);
    const double v363 = read_host_variable(supply_363);
    const double v753 = read_host_variable(supply_753);
    const double product = (double(to_int32(v363)) + double(to_int32(v364))) * v753;
    // A product that is not a number counts as no supply.
    compass.power_on = (product != 0 && !std::isnan(product)) ? 1 : 0;
}

void drift() {
    if (!drift_gate.fires(to_int32(read_host_variable(clock_s)), drift_period_s, drift_rearm_phase))
        return;
    if (compass.power_on == 1) {
        // Earth's rotation as the latitude setting compensates it, minus the real one.
        compass.gyro_error += (std::sin(compass.latitude_setting * degrees_to_radians) *
                                   compass.hemisphere_sign -
                               std::sin(compass.latitude_rad)) *
                              drift_per_step_deg;
    }
    compass.gyro_error = wrap_once_deg(compass.gyro_error);
}

void choose_reference() {
    switch (compass.test_switch.position) {
        case 0:
            compass.reference_heading = test_zero_heading_deg;
            compass.fast_agreement = 1;
            break;
        case 2:
            compass.reference_heading = test_300_heading_deg;
            compass.fast_agreement = 1;
            break;
        default:
            compass.reference_heading = compass.magnetic_input;
            break;
    }
}

// Returns the error's whole degrees, 0..360.
std::int64_t measure_error() {
    compass.slaving_error = wrap_once_deg(compass.heading_input + compass.gyro_error -
                                          compass.reference_heading);
    if (compass.slaving_error > 0) compass.slaving_sign = 1.0;   // kept as it was at exactly 0
    const std::int64_t whole_deg = std::llabs(std::int64_t{to_int32(compass.slaving_error)});
    if (whole_deg > 180) compass.slaving_sign = -compass.slaving_sign;   // the short way round
    compass.slaving_rate = std::fmin(quick_rate_per_degree * double(whole_deg), max_quick_rate_deg);
    return whole_deg;
}

// Odd ticks rest; even ticks alternate between two steps, B first.
void correct(std::int64_t whole_deg) {
    if (to_int32(read_host_variable(tick)) % 2 != 0) return;
    const bool agreed = whole_deg == 0;
    if (slaving_toggle == 1) {
        slaving_toggle = 0;
        if (agreed) compass.fast_agreement = 0;
        compass.gyro_error -= (compass.fast_agreement * compass.slaving_rate +
                               compass.magnetic_slaving * magnetic_rate_deg) *
                              compass.power_on * compass.slaving_sign;
    } else {
        slaving_toggle = 1;
        compass.slaving_rate = std::fmin(double(whole_deg / 2), max_quick_rate_deg);
        if (agreed) compass.fast_agreement = 0;
        compass.gyro_error -= compass.fast_agreement * compass.power_on * compass.slaving_rate *
                              compass.slaving_sign;
    }
    compass.gyro_error = wrap_once_deg(compass.gyro_error);
}

// The card starts off by an amount that depends on the clock; the quick agreement then brings
// it to the magnetic heading.
void seed_gyro_error() {
    compass.gyro_error = 6.0 * to_int32(read_host_variable(clock_s));
    if (compass.gyro_error > 360) compass.gyro_error = 0;
}

}  // namespace

std::int32_t current_tick() { return to_int32(read_host_variable(tick)); }

void GAUGE_CALL ignore_service(std::uint32_t, std::uint32_t, std::uint32_t) {}

void GAUGE_CALL system_update(std::uint32_t, std::uint32_t service, std::uint32_t) {
    if (service == service_window_open) {
        seed_gyro_error();
        return;
    }
    if (service != service_pre_update) return;

    check_supply();
    update_direction_finder();
    compass.latitude_rad = read_host_variable(latitude_m) * metres_to_latitude_rad;
    drift();
    choose_reference();
    correct(measure_error());
}

}  // namespace brenholt
