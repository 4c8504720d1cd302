// What the simulator does with the key events and panel commands the gauges send, and the two
// things it computes on every pass: the flaps running to their selected detent, and the
// direction finder's signal and bearing from the aircraft's position and heading.
//
// Everything the simulation keeps is a host variable, so that a scenario sets it and a gauge
// reads it the same way (framework/vocabulary.h names them). The rules are one table,
// `simulation_rules` in simulation.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/core/scenario.h"

namespace sim {

// A radio beacon the direction finder can hear: the aircraft's position is host variables
// latitude_m (north) and east_m.
struct Station {
    std::string name;
    std::uint32_t frequency_khz = 0;
    double east_m = 0, north_m = 0;
};

enum class Source { key_event, panel_command };

enum class Effect {
    step,               // variable += amount, kept within [minimum, maximum]
    set,                // variable = amount
    toggle,             // variable = 0 if it is non-zero, else 1
    release_without_master,   // variable = 0 when the autopilot's master is off (after the rows before)
    set_to_parameter,   // variable = the event's parameter
    com_code,           // variable = the radio frequency, kHz, of four BCD digits "MM.KK" above 100 MHz
    adf_thousands,      // variable's thousands of kHz = parameter / 256 (one BCD digit, shifted by 8)
    adf_low_digits,     // variable's hundreds, tens and units of kHz = the parameter's three BCD digits
    detent_next,        // variable = the next flap detent above it
    detent_previous,    // variable = the next flap detent below it
    toggle_window,      // the panel window whose ident is the command's number opens or closes
};

struct Rule {
    Source source;
    std::uint32_t number;       // the key event or panel command
    std::uint32_t variable;     // the host variable it acts on (none for toggle_window)
    Effect effect;
    double amount = 0, minimum = 0, maximum = 0;
};

const std::vector<Rule>& simulation_rules();

// Flap positions (0 up to 16384 fully down) at the indicator's labelled marks 0, 10, 20, 30
// and 35: the seven marks of its arcs stand at equal steps of position.
inline constexpr double flap_detents_x16384[] = {0.0, 16384.0 * 2 / 6, 16384.0 * 4 / 6,
                                                 16384.0 * 5 / 6, 16384.0};
// Full travel in 8 s.
inline constexpr double flap_travel_per_pass_x16384 = 16384.0 / (8 * host::passes_per_second);

// The direction finder hears a station within this distance; the signal falls linearly from
// station_signal_at_station to 0 there. 1800 puts the tuning meter's needle at its top
// (0.067 per unit, 120 at most).
inline constexpr double station_range_m = 150000.0;
inline constexpr double station_signal_at_station = 1800.0;

class Simulation final : public host::ScenarioSimulation {
public:
    explicit Simulation(host::PanelHostCore& host) : host_(host) {}

    // Key events wait for the next pass; panel commands act at once (the module wants a result).
    void key_event(std::uint32_t event_id, std::uint32_t parameter) override;
    std::uint32_t panel_command(std::uint32_t command) override;
    void before_pass() override;
    void add_station(const std::string& name, std::uint32_t frequency_khz, double east_m,
                     double north_m) override {
        stations.push_back({name, frequency_khz, east_m, north_m});
    }

    std::vector<Station> stations;
    // Called by toggle_window with the window's ident.
    std::function<void(std::uint32_t ident)> toggle_window;
    // Called for each variable a pass's events changed, with its new value.
    std::function<void(std::uint32_t variable, double value)> on_event_change;
    // Whether the flaps run and the direction finder hears the stations here (not when another
    // simulator flies the aircraft).
    bool computes_flight = true;

private:
    void apply(const Rule& rule, std::uint32_t parameter);
    void run_flaps();
    void run_direction_finder();

    host::PanelHostCore& host_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending_events_;
    bool flaps_selected_ = false;   // a flap event has been performed
};

// Relative bearing, 0..360 clockwise from the nose, of a point `east_m`, `north_m` away.
double relative_bearing_deg(double east_m, double north_m, double heading_deg);

}  // namespace sim
