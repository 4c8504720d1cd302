/*
 * Acts out what the simulator would do with the gauges' key events and panel commands, driven by a
 * table of rules. Events are queued as they come and performed together at the start of the next
 * pass, each by its matching rows in table order; a panel command acts at once. After the batch,
 * variables that ended up different are traced and handed to a callback. Then, unless flight data
 * comes from elsewhere, the flaps move towards their selection and the direction finder is
 * computed from the stations.
 */
#include "simulation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "framework/vocabulary.h"

namespace sim {
namespace {

using namespace gauge;
using enum Effect;

// One inch is 25.4 mm, so 760 mm Hg is about 29.92 inHg. The labels 710 and 810 give limits of
// about 27.95 and 31.89.
constexpr double mm_hg_in_inhg = 1.0 / 25.4;

// Every key event and panel command the gauges send, and what the simulator does with it.
// Steps: the pressure setting by 1 mm Hg within the disc's labels 710..810 mm Hg; the
// pre-select by the 100 ft the autopilot panel assumes, never below 0; the vertical-speed
// setting by 100 (ft/min) within its display. An event may have several rows, performed in
// the table's order: the master switch turned off releases the holds after it, as a real
// autopilot's does.
const std::vector<Rule> rules = {
    // source               number                                 variable                                  effect           amount          minimum            maximum
    {Source::key_event, key_pressure_setting_up,               host_var_pressure_setting_inhg,           step,            +mm_hg_in_inhg, 710 * mm_hg_in_inhg, 810 * mm_hg_in_inhg},
    {Source::key_event, key_pressure_setting_down,             host_var_pressure_setting_inhg,           step,            -mm_hg_in_inhg, 710 * mm_hg_in_inhg, 810 * mm_hg_in_inhg},
    {Source::key_event, key_autopilot_altitude_preselect_up,   host_var_autopilot_altitude_preselect_ft, step,            +100,           0,                 50000},
    {Source::key_event, key_autopilot_altitude_preselect_down, host_var_autopilot_altitude_preselect_ft, step,            -100,           0,                 50000},
    {Source::key_event, key_autopilot_vertical_speed_up,       host_var_autopilot_vertical_speed,        step,            +100,           -5000,             5000},
    {Source::key_event, key_autopilot_vertical_speed_down,     host_var_autopilot_vertical_speed,        step,            -100,           -5000,             5000},
    {Source::key_event, key_autopilot_master_toggle,           host_var_autopilot_master,                toggle},
    {Source::key_event, key_autopilot_master_toggle,           host_var_autopilot_heading_hold,          release_without_master},
    {Source::key_event, key_autopilot_master_toggle,           host_var_autopilot_altitude_hold,         release_without_master},
    {Source::key_event, key_autopilot_heading_hold_on,         host_var_autopilot_heading_hold,          set,             1},
    {Source::key_event, key_autopilot_heading_hold_off,        host_var_autopilot_heading_hold,          set,             0},
    {Source::key_event, key_autopilot_altitude_hold_on,        host_var_autopilot_altitude_hold,         set,             1},
    {Source::key_event, key_autopilot_altitude_hold_off,       host_var_autopilot_altitude_hold,         set,             0},
    {Source::key_event, key_flaps_extend,                      host_var_flaps_selected_x16384,           detent_next},
    {Source::key_event, key_flaps_retract,                     host_var_flaps_selected_x16384,           detent_previous},
    {Source::key_event, key_com_frequency_set,                 host_var_com_frequency_khz,               com_code},
    {Source::key_event, key_adf_high_part_set,                 host_var_adf_frequency_khz,               adf_thousands},
    {Source::key_event, key_adf_high_part_clear,               host_var_adf_frequency_khz,               adf_thousands},
    {Source::key_event, key_adf_channel_set,                   host_var_adf_frequency_khz,               adf_low_digits},
    {Source::key_event, key_adf_audio_set,                     host_var_adf_audio,                       set_to_parameter},
    {Source::panel_command, panel_command_compass_window,      0,                                        toggle_window},
};

// Gives the first match only: enough to ask whether an event is known, and for a panel command the
// one row that is performed.
const Rule* find_rule(Source source, std::uint32_t number) {
    for (const Rule& rule : rules)
        if (rule.source == source && rule.number == number) return &rule;
    return nullptr;
}

// An event may need several rows. The pointers stay valid because the table is constant after it
// is built.
std::vector<const Rule*> rules_of(Source source, std::uint32_t number) {
    std::vector<const Rule*> found;
    for (const Rule& rule : rules)
        if (rule.source == source && rule.number == number) found.push_back(&rule);
    return found;
}

// The value of up to four binary-coded decimal digits; a nibble above 9 counts as 9.
double bcd_value(std::uint32_t code, int digits) {
    double value = 0;
    // Works from the highest digit down: 0x1810 with four digits gives 1, 18, 181, 1810.
    for (int i = digits - 1; i >= 0; --i) value = value * 10 + std::min<std::uint32_t>((code >> (4 * i)) & 0xF, 9);
    return value;
}

// A position within half a unit of a detent counts as resting on it, so a tiny rounding difference
// does not cost a key press. From between two detents it goes to the neighbour in the asked
// direction, and at either end it stays there. The search relies on the detents being listed in
// ascending order.
double next_detent(double position, bool up) {
    constexpr double slack = 0.5;
    if (up) {
        for (double detent : flap_detents_x16384)
            if (detent > position + slack) return detent;
        return flap_detents_x16384[std::size(flap_detents_x16384) - 1];
    }
    for (auto it = std::rbegin(flap_detents_x16384); it != std::rend(flap_detents_x16384); ++it)
        if (*it < position - slack) return *it;
    return flap_detents_x16384[0];
}

double wrapped_360(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace

const std::vector<Rule>& simulation_rules() { return rules; }

double relative_bearing_deg(double east_m, double north_m, double heading_deg) {
    // With east first and north second, atan2 measures clockwise from north, as a compass does. A
    // station equally far east and north bears 45 degrees; on heading 90 that is -45, wrapped to
    // 315.
    const double true_bearing_deg = std::atan2(east_m, north_m) * 180.0 / std::numbers::pi;
    return wrapped_360(true_bearing_deg - heading_deg);
}

void Simulation::key_event(std::uint32_t event_id, std::uint32_t parameter) {
    // Events without a rule are dropped here, so the queue holds only events that have something
    // to do.
    if (find_rule(Source::key_event, event_id) != nullptr) pending_events_.emplace_back(event_id, parameter);
}

// Returns 1 for known and unknown commands alike. The command's own number serves as the parameter
// of its rule.
std::uint32_t Simulation::panel_command(std::uint32_t command) {
    if (const Rule* rule = find_rule(Source::panel_command, command)) apply(*rule, command);
    return 1;
}

void Simulation::before_pass() {
    // The direction finder is retuned by three events on every pass; only what a whole batch
    // changes goes to the trace.
    std::map<std::uint32_t, double> before;
    for (const auto& [event_id, parameter] : pending_events_) {
        for (const Rule* rule : rules_of(Source::key_event, event_id)) {
            // try_emplace keeps the value from before the first change in the batch. A frequency
            // that goes from 1440 to 440 and back to 1440 therefore counts as unchanged.
            before.try_emplace(rule->variable, host_.variable(rule->variable));
            apply(*rule, parameter);
        }
    }
    // Emptied before the callbacks run, so an event queued from one of them waits for the next
    // pass instead of being lost.
    pending_events_.clear();
    // Goes by variable number, not by the order of the events, and reports the final value only.
    for (const auto& [variable, old_value] : before) {
        const double value = host_.variable(variable);
        if (value == old_value) continue;
        if (host_.trace != nullptr) *host_.trace << "sim " << variable << ' ' << value << '\n';
        if (on_event_change) on_event_change(variable, value);
    }
    // The events above are performed in either case; only the computed flaps and bearing would
    // overwrite the values supplied from outside.
    if (!computes_flight) return;
    run_flaps();
    run_direction_finder();
}

// The current value is read once, before the change, while other variables are read when needed
// and so show what earlier rows did.
void Simulation::apply(const Rule& rule, std::uint32_t parameter) {
    const double value = host_.variable(rule.variable);
    auto set = [&](double new_value) { host_.set_variable(rule.variable, new_value); };
    switch (rule.effect) {
    // A step past a limit stops on it: a pre-select of 50 stepped down by 100 becomes 0.
    case step: set(std::clamp(value + rule.amount, rule.minimum, rule.maximum)); break;
    // The name is qualified because the lambda above hides the enumerator of the same name.
    case Effect::set: set(rule.amount); break;
    case toggle: set(value != 0 ? 0 : 1); break;
    case release_without_master:
        // Works only after the toggle row of the same event, since it must see the master's new
        // state. Switching the master on leaves the holds as they are.
        if (host_.variable(host_var_autopilot_master) == 0) set(0);
        break;
    case set_to_parameter: set(parameter); break;
    // The code carries four digits without the leading 1 and in steps of 10 kHz: 0x1810 gives
    // 100000 + 18100 = 118100 kHz. A code of 0 passes through as 0.
    case com_code: set(parameter == 0 ? 0 : 100000 + 10 * bcd_value(parameter, 4)); break;
    // The digit sits in bits 8 to 11, and everything below 1000 is kept: 0x100 turns 440 into
    // 1440.
    case adf_thousands: set(1000 * bcd_value(parameter >> 8, 1) + std::fmod(value, 1000.0)); break;
    // The counterpart of the thousands: 0x350 turns 1440 into 1350. Together the two let separate
    // events build one frequency.
    case adf_low_digits: set(1000 * std::floor(value / 1000) + bcd_value(parameter, 3)); break;
    case detent_next:
    case detent_previous:
        // From the first flap key on, run_flaps moves the surfaces.
        flaps_selected_ = true;
        set(next_detent(value, rule.effect == detent_next));
        break;
    case Effect::toggle_window:
        // The callback is optional; the trace line is written with or without it.
        if (toggle_window) toggle_window(parameter);
        if (host_.trace != nullptr) *host_.trace << "sim window " << parameter << '\n';
        break;
    }
}

void Simulation::run_flaps() {
    if (!flaps_selected_) return;   // until a flap event, a scenario's own flap values stand
    const double selected = host_.variable(host_var_flaps_selected_x16384);
    for (std::uint32_t flap : {host_var_left_flap_x16384, host_var_right_flap_x16384}) {
        const double position = host_.variable(flap);
        // The step is limited in both directions, and a remainder smaller than the limit is taken
        // whole, so the flap lands exactly on the selection without overshoot. Each side moves
        // from its own position, so unequal flaps may arrive in different passes.
        host_.set_variable(flap, position + std::clamp(selected - position, -flap_travel_per_pass_x16384,
                                                       flap_travel_per_pass_x16384));
    }
}

void Simulation::run_direction_finder() {
    if (stations.empty()) return;   // without stations, a scenario's own signal and bearing stand
    const double tuned_khz = host_.variable(host_var_adf_frequency_khz);
    const double east_m = host_.variable(host_var_east_m);
    const double north_m = host_.variable(host_var_latitude_m);
    double signal = 0;
    for (const Station& station : stations) {
        // Exact equality, with no tolerance for a nearby frequency. The first matching station in
        // range is used, even if a later one is closer.
        if (station.frequency_khz != tuned_khz) continue;
        const double distance_m = std::hypot(station.east_m - east_m, station.north_m - north_m);
        if (distance_m >= station_range_m) continue;
        // Falls in a straight line from full strength at the station to 0 at the range limit;
        // halfway out it is half.
        signal = station_signal_at_station * (1.0 - distance_m / station_range_m);
        // Written only while a station is heard, so the last bearing stands once the signal is
        // lost.
        host_.set_variable(host_var_adf_relative_bearing_deg,
                           relative_bearing_deg(station.east_m - east_m, station.north_m - north_m,
                                                host_.variable(host_var_gyro_heading_deg)));
        break;
    }
    // Written on every run, so leaving the range or tuning away brings the signal to 0.
    host_.set_variable(host_var_adf_signal_strength, signal);
}

}  // namespace sim
