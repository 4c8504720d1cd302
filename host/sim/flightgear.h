// Flight data from FlightGear: its generic protocol's datagrams (one line of tab-separated `name=value` fields
// after a header, as host/sim/flightgear/Protocol/panelview.xml tells FlightGear to send them)
// turned into host variables by one table, `flightgear_mappings` in flightgear_table.cpp; and
// what the gauges' key events set, written back to FlightGear's properties.
//
// Portable like the rest of host/sim: no sockets here. The transport (UDP in, telnet out) is the
// live panel's (host/web/flightgear_link); this file holds the table, the datagram parser and the
// feed's state, all of which the tests drive directly.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/panel_host.h"
#include "simulation.h"

namespace sim::flightgear {

// The protocol's name (its file's, and --generic's last word) and every datagram's first word.
inline constexpr std::string_view protocol_name = "panelview";
inline constexpr std::string_view datagram_header = "panelview/1";
// A datagram longer than this is refused whole (ours are about 700 bytes).
inline constexpr std::size_t max_datagram_bytes = 2048;
// The default ports: UDP for the datagrams, TCP for FlightGear's telnet property server.
inline constexpr std::uint16_t default_udp_port = 5500;
inline constexpr std::uint16_t default_telnet_port = 5501;
// After this long without a datagram the gauges lose their supply.
inline constexpr double silence_cut_s = 2.0;
// A datagram whose time is earlier than the last one's by more than this means FlightGear
// started again; by less, it is an older datagram arriving late and is dropped.
inline constexpr double restart_time_back_s = 2.0;
// A marker beacon's lamp is held lit this long after the beacon's code blinks it off.
inline constexpr double marker_hold_s = 1.0;
// A value a knob set is kept on the gauge until FlightGear echoes it, or this long.
inline constexpr double echo_wait_s = 5.0;

// How a datagram field is written and read.
enum class FieldType {
    number,   // a finite decimal number, within the row's range
    flag,     // 0 or 1 (FlightGear's bool)
    word,     // FlightGear's string: printable, no spaces, may be empty
};

enum class Conversion {
    linear,            // variable = value × factor + offset
    wrap_360,          // variable = value × factor, wrapped into 0 up to 360
    feet_or_metres,    // variable = value (feet), in metres (× 0.3048) while unit_system is not 0
    east_of_meridian,  // variable = longitude's metres east, along the aircraft's circle of latitude
    marker,            // lit: the marker variable shows `factor` (1 outer, 2 middle, 3 inner)
    word_is,           // variable = 1 while the word is the row's `word`, else 0
    feed_only,         // read by the feed itself (its time, the aircraft's name)
};

// One host variable and where FlightGear has it. Several rows may read one field.
struct Mapping {
    std::uint32_t variable;          // 0 for feed_only
    std::string_view field;          // the datagram's field: the protocol file's chunk name
    std::string_view property;       // FlightGear's property the field carries
    FieldType type;
    Conversion conversion;
    double factor = 1, offset = 0;
    double minimum = 0, maximum = 0; // accepted range of FlightGear's value (numbers only)
    std::string_view word = {};      // word_is: the word that means 1
    // Whether a key event's new value of the variable is written back to the property.
    bool written = false;
};

std::span<const Mapping> flightgear_mappings();

// The datagram's fields in the order the protocol file lists them: each distinct field once.
struct Field {
    std::string_view name, property;
    FieldType type;
    double minimum = 0, maximum = 0;
};
std::span<const Field> datagram_fields();

// One datagram's fields, by their index in datagram_fields(); words for word fields.
struct Datagram {
    double time_s = 0;
    std::string aircraft;
    std::vector<double> numbers;       // every field; words read as 0
    std::vector<std::string> words;    // every field; numbers read as ""
};

// The datagram read whole, or what is wrong with it.
struct ParsedDatagram {
    std::optional<Datagram> datagram;
    std::string error;
};
ParsedDatagram parse_datagram(std::string_view bytes);

// A write to FlightGear through its telnet property server, as one command line without its
// line end (`setd /p 1.5`, `setb /p true`, `set /p word`).
struct PropertyWrite {
    std::string command;
    std::uint32_t variable = 0;   // the host variable it carries
};

// The README's table of the mappings (Markdown).
std::string mappings_markdown();

// What the page shows about the feed.
struct FeedStatus {
    bool connected = false;          // a datagram within silence_cut_s
    bool ever_connected = false;
    double datagrams_per_s = 0;      // over the last second
    double last_age_s = -1;          // -1: none yet
    std::uint64_t accepted = 0, rejected = 0;
    std::string last_rejection;      // why the last one was refused
    std::string aircraft;
    bool telnet_connected = false;
    std::string telnet_problem;      // why writes cannot be delivered, if they cannot
};

// The feed: the newest good datagram becomes host variables at the start of every pass; the
// gauges' key events go through the simulation's rules (shown at once) and, while FlightGear
// is connected, out to it as property writes. Without FlightGear the simulation acts alone.
class Feed final : public host::ScenarioSimulation {
public:
    Feed(host::PanelHostCore& host, Simulation& simulation);

    // A datagram from the configured peer at `now_s` (seconds on a steady clock). Returns the
    // reason it was refused, or nothing when taken.
    std::optional<std::string> receive(std::string_view bytes, double now_s);

    // host::ScenarioSimulation: events and commands go to the simulation; before a pass the feed's
    // values are applied, the simulation acts on its events, and what they changed is written.
    void key_event(std::uint32_t event_id, std::uint32_t parameter) override;
    std::uint32_t panel_command(std::uint32_t command) override;
    void before_pass() override;
    void add_station(const std::string& name, std::uint32_t frequency_khz, double east_m, double north_m) override;

    // The steady clock in seconds; before_pass reads it.
    std::function<double()> clock;
    // Delivers a write to FlightGear; false when it cannot be delivered (reported by the caller).
    std::function<bool(const PropertyWrite&)> write;
    // A problem worth telling the page (a write not delivered, a value FlightGear did not take).
    std::function<void(const std::string&)> report;

    FeedStatus status(double now_s) const;
    void set_telnet_state(bool connected, std::string problem);
    bool connected(double now_s) const { return last_datagram_s_ && now_s - *last_datagram_s_ <= silence_cut_s; }

private:
    void apply(const Datagram& datagram, double now_s);
    void cut_supply();
    void changed_by_event(std::uint32_t variable, double value, double now_s);

    host::PanelHostCore& host_;
    Simulation& simulation_;
    std::optional<Datagram> newest_;
    bool newest_applied_ = true;
    std::optional<double> last_datagram_s_;
    bool supply_cut_ = false;
    std::vector<double> arrivals_s_;           // accepted in the last second
    std::uint64_t accepted_ = 0, rejected_ = 0;
    std::string last_rejection_;
    std::map<std::uint32_t, double> marker_lit_s_;   // level → when last seen lit
    struct Pending {
        double value;
        double since_s;
    };
    std::map<std::uint32_t, Pending> pending_;  // variables a knob set, not yet echoed
    bool telnet_connected_ = false;
    std::string telnet_problem_;
};

}  // namespace sim::flightgear
