/*
 * Turns one text line of flight data into host variables and sends knob changes back as property
 * commands. A datagram is parsed whole or refused; the newest one taken waits in the feed until
 * the next pass, where the mapping table converts it and sets the variables. The simulation then
 * performs the gauges' queued events, and its callback turns each changed variable into a write,
 * remembered as pending until a later datagram agrees or the wait runs out. Everything timed, such
 * as silence, marker hold and echo wait, must use one and the same clock in seconds.
 */
#include "flightgear.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "framework/vocabulary.h"
#include "host/core/vocabulary_names.h"

namespace sim::flightgear {
namespace {

using namespace gauge;

// Keeps the first row of each field name, so that row's type and range are the ones the parser
// applies. "altitude" feeds two variables but becomes one field.
std::vector<Field> make_fields() {
    std::vector<Field> fields;
    for (const Mapping& row : flightgear_mappings()) {
        if (std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return f.name == row.field; })) continue;
        fields.push_back({row.field, row.property, row.type, row.minimum, row.maximum});
    }
    return fields;
}

// Built on first use and never changed after, so indexes into it and spans over it stay valid for
// the rest of the run.
const std::vector<Field>& fields_table() {
    static const std::vector<Field> fields = make_fields();
    return fields;
}

// The index found here also addresses a datagram's numbers and words and the parser's seen flags,
// which are all sized from the same table.
std::optional<std::size_t> field_index(std::string_view name) {
    const auto& fields = fields_table();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    return std::nullopt;
}

// A printable word without spaces (FlightGear's aircraft names and autopilot lock names).
bool is_word(std::string_view text) {
    // An empty text passes, since all_of holds for no characters; a lock that is off has an empty
    // name. Bytes above 126 fail whether char is signed or not.
    return text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

// The whole text as a finite decimal number (no "nan", "inf", hex or trailing bytes).
std::optional<double> decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept "inf" and "nan" by itself, so the characters are filtered first.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    double value = 0;
    const char* first = text.data();
    // from_chars takes a leading minus but no leading plus.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // The end check refuses a number that stops early: "1.5e" parses as 1.5 and leaves the "e".
    // "1e999" fails with a range error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double wrapped_360(double degrees) {
    // fmod keeps the sign of its first argument, so -10 stays -10 and needs the added turn to
    // become 350, while 725 becomes 5.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

std::string number_text(double value) {
    // Ten significant digits with sign, point and exponent fit well within 64 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

std::span<const Field> datagram_fields() { return fields_table(); }

// Every field of the table must come exactly once, in any order, after the header. The first fault
// ends the parse with its reason, so a caller never sees a half-filled datagram. Excerpts of the
// input are cut to 24 or 32 characters to keep most messages short.
ParsedDatagram parse_datagram(std::string_view bytes) {
    auto refuse = [](std::string why) { return ParsedDatagram{std::nullopt, std::move(why)}; };
    if (bytes.size() > max_datagram_bytes)
        return refuse("datagram of " + std::to_string(bytes.size()) + " bytes: at most " +
                      std::to_string(max_datagram_bytes));
    // FlightGear ends each line with its line separator.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
    const auto& fields = fields_table();
    Datagram datagram;
    // Both lists have a slot for every field whatever its type, so one index serves for either;
    // the slot of the other type keeps 0 or the empty string.
    datagram.numbers.assign(fields.size(), 0.0);
    datagram.words.assign(fields.size(), std::string());
    std::vector<bool> seen(fields.size(), false);
    std::size_t start = 0;
    bool header = true;
    // The test is <= so that a tab at the very end yields one more, empty token, which is refused.
    // After the last token start is size + 1, which ends the loop.
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\t', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view token = bytes.substr(start, end - start);
        start = end + 1;
        if (header) {
            if (token != datagram_header)
                return refuse("not a panelview datagram: it starts \"" + std::string(token.substr(0, 24)) +
                              "\", not \"" + std::string(datagram_header) + "\"");
            header = false;
            continue;
        }
        if (token.empty()) return refuse("an empty field");
        // Only the first equals sign splits the token, so a word may contain further ones.
        const std::size_t equals = token.find('=');
        if (equals == std::string_view::npos) return refuse("\"" + std::string(token.substr(0, 32)) + "\" is no name=value");
        const std::string_view name = token.substr(0, equals), value = token.substr(equals + 1);
        const auto index = field_index(name);
        if (!index) return refuse("unknown field \"" + std::string(name.substr(0, 32)) + "\"");
        // Refusing a repeat here and a gap after the loop together guarantee one value for each
        // field.
        if (seen[*index]) return refuse("field \"" + std::string(name) + "\" given twice");
        seen[*index] = true;
        const Field& field = fields[*index];
        switch (field.type) {
        case FieldType::number: {
            const auto number = decimal(value);
            if (!number) return refuse(std::string(name) + ": \"" + std::string(value.substr(0, 32)) + "\" is not a finite number");
            // Both limits are inside the range: a latitude of exactly 90 is accepted.
            if (*number < field.minimum || *number > field.maximum)
                return refuse(std::string(name) + ": " + number_text(*number) + " is outside " + number_text(field.minimum) +
                              " to " + number_text(field.maximum));
            datagram.numbers[*index] = *number;
            break;
        }
        case FieldType::flag:
            if (value != "0" && value != "1") return refuse(std::string(name) + ": \"" + std::string(value.substr(0, 32)) + "\" is not 0 or 1");
            datagram.numbers[*index] = value == "1" ? 1 : 0;
            break;
        case FieldType::word:
            if (!is_word(value)) return refuse(std::string(name) + ": not a word");
            datagram.words[*index] = std::string(value);
            break;
        }
    }
    if (header) return refuse("empty datagram");
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!seen[i]) return refuse("field \"" + std::string(fields[i].name) + "\" missing");
    // The table must keep its "time" and "aircraft" rows, because the lookups are dereferenced
    // without a test.
    datagram.time_s = datagram.numbers[*field_index("time")];
    datagram.aircraft = datagram.words[*field_index("aircraft")];
    return {std::move(datagram), {}};
}

std::string mappings_markdown() {
    std::ostringstream out;
    out << "| host variable | FlightGear property | conversion | FlightGear's range |\n|---|---|---|---|\n";
    for (const Mapping& row : flightgear_mappings()) {
        std::string name = "—";
        // Rows with variable 0 belong to the feed and keep the dash, as do variables without a
        // known name.
        for (const host::VocabularyName& known : host::host_variable_names())
            if (known.value == row.variable && row.variable != 0) name = "`" + std::string(known.name) + "` (" + std::to_string(row.variable) + ")";
        std::string conversion;
        switch (row.conversion) {
        case Conversion::linear:
            conversion = row.factor == 1 ? "as it is" : "× " + number_text(row.factor);
            // A flag has no unit to scale, so its wording replaces the one just chosen: the row
            // with factor 1800 reads "1800 when true".
            if (row.type == FieldType::flag) conversion = row.factor == 1 ? "1 when true" : number_text(row.factor) + " when true";
            break;
        case Conversion::wrap_360: conversion = "wrapped into 0 to 360"; break;
        case Conversion::feet_or_metres: conversion = "feet; × 0.3048 while `unit_system` is not 0"; break;
        case Conversion::east_of_meridian: conversion = "degrees × " + number_text(row.factor) + " × cos(latitude)"; break;
        case Conversion::marker:
            conversion = number_text(row.factor) + " while lit, held " + number_text(marker_hold_s) + " s across its code's gaps";
            break;
        case Conversion::word_is: conversion = "1 when `" + std::string(row.word) + "`, else 0"; break;
        case Conversion::feed_only:
            conversion = row.field == "time" ? "the feed's clock: a restart when it goes back" : "shown on the page";
            break;
        }
        if (row.written) conversion += "; knobs write it back";
        std::string range = "—";
        if (row.type == FieldType::number) range = number_text(row.minimum) + " to " + number_text(row.maximum);
        if (row.type == FieldType::flag) range = "0 or 1";
        out << "| " << name << " | `" << row.property << "` | " << conversion << " | " << range << " |\n";
    }
    return out.str();
}

// ---------------------------------------------------------------------------------------------
// The feed.

Feed::Feed(host::PanelHostCore& host, Simulation& simulation) : host_(host), simulation_(simulation) {
    // The simulation keeps a callback that points to this object, so the feed must stay in place
    // for as long as the simulation can run a pass. The clock is looked up at each call and may
    // therefore be set after construction.
    simulation_.on_event_change = [this](std::uint32_t variable, double value) {
        changed_by_event(variable, value, clock ? clock() : 0);
    };
}

// Only an accepted datagram renews the connection; refused and late ones are counted but do not
// hold off the supply cut.
std::optional<std::string> Feed::receive(std::string_view bytes, double now_s) {
    ParsedDatagram parsed = parse_datagram(bytes);
    if (parsed.datagram && newest_) {
        // With 100 s as the newest time, 99.5 is dropped as late, while 3 is 97 s back and taken
        // as a restart. An equal time is accepted.
        const double back_s = newest_->time_s - parsed.datagram->time_s;
        // A little back: an older datagram overtaken by a newer. Seconds back: FlightGear restarted.
        if (back_s > 0 && back_s <= restart_time_back_s) parsed = {std::nullopt, "older than the last one: dropped"};
    }
    if (!parsed.datagram) {
        ++rejected_;
        last_rejection_ = parsed.error;
        return parsed.error;
    }
    ++accepted_;
    newest_ = std::move(*parsed.datagram);
    // If several datagrams arrive between two passes, the next pass applies just the last.
    newest_applied_ = false;
    last_datagram_s_ = now_s;
    arrivals_s_.push_back(now_s);
    // Trimmed on arrival only, so the list stays short while data flows; status counts again
    // against its own time.
    std::erase_if(arrivals_s_, [&](double at) { return at < now_s - 1; });
    return std::nullopt;
}

// This only queues the event; it is performed in the next before_pass, on top of the values
// applied there.
void Feed::key_event(std::uint32_t event_id, std::uint32_t parameter) { simulation_.key_event(event_id, parameter); }
std::uint32_t Feed::panel_command(std::uint32_t command) { return simulation_.panel_command(command); }
void Feed::add_station(const std::string& name, std::uint32_t frequency_khz, double east_m, double north_m) {
    simulation_.add_station(name, frequency_khz, east_m, north_m);
}

// The feed's values go in before the simulation acts, so a knob step starts from FlightGear's
// current value and the comparison of old and new sees only what the events did.
void Feed::before_pass() {
    const double now_s = clock ? clock() : 0;
    const bool live = connected(now_s);
    if (live && newest_ && !newest_applied_) {
        apply(*newest_, now_s);
        newest_applied_ = true;
        supply_cut_ = false;
    } else if (!live && last_datagram_s_ && !supply_cut_) {
        // Done once for each silence, and not before a first datagram has come, so a panel that
        // never had FlightGear keeps its scenario's supply.
        cut_supply();
        supply_cut_ = true;
    }
    if (live) {
        // The markers' hold runs on the clock, not on datagrams.
        double level = 0;
        // The highest level still within its hold wins. With the middle marker (2) last seen lit
        // at 10.0 s, the level is 2 at 10.8 s and 0 at 11.1 s.
        for (const auto& [lit_level, at_s] : marker_lit_s_)
            if (now_s - at_s <= marker_hold_s) level = std::max<double>(level, lit_level);
        host_.set_variable(host_var_marker_beacon, level);
    }
    // FlightGear flies the flaps and hears the stations while it is connected.
    simulation_.computes_flight = !live;
    // Events run whether connected or not. The property writes happen inside this call, through
    // the callback set in the constructor.
    simulation_.before_pass();
}

void Feed::apply(const Datagram& datagram, double now_s) {
    const auto fields = datagram_fields();
    // Read ahead of the rows because the longitude row needs it for its cosine.
    const double latitude_deg = datagram.numbers[std::distance(
        fields.begin(), std::find_if(fields.begin(), fields.end(), [](const Field& f) { return f.name == "latitude"; }))];
    for (const Mapping& row : flightgear_mappings()) {
        if (row.conversion == Conversion::feed_only) continue;
        // The field is found for every row, since the field list was made from these same rows.
        const std::size_t index = std::distance(
            fields.begin(), std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == row.field; }));
        const double value = datagram.numbers[index];
        double converted = 0;
        switch (row.conversion) {
        case Conversion::linear: converted = value * row.factor + row.offset; break;
        case Conversion::wrap_360: converted = wrapped_360(value * row.factor); break;
        case Conversion::feet_or_metres:
            converted = host_.variable(host_var_unit_system) != 0 ? value * 0.3048 : value;
            break;
        // A degree of longitude shrinks with the cosine of the latitude: 10 degrees at latitude 60
        // gives 10 × 111194.93 × 0.5, about 555975 m.
        case Conversion::east_of_meridian:
            converted = value * row.factor * std::cos(latitude_deg * std::numbers::pi / 180);
            break;
        case Conversion::marker:
            // Only the time of the light is noted, under the row's factor as its level; an unlit
            // datagram leaves the old time standing. before_pass sets the variable, as three rows
            // share it.
            if (value != 0) marker_lit_s_[std::uint32_t(row.factor)] = now_s;
            continue;
        case Conversion::word_is: converted = datagram.words[index] == row.word ? 1 : 0; break;
        case Conversion::feed_only: continue;
        }
        if (const auto pending = pending_.find(row.variable); pending != pending_.end()) {
            // The tolerance is a thousandth of FlightGear's own unit. For the radio, with factor
            // 1000, that is 1 kHz: after the knob set 118100, an echo of 118.1 matches, while
            // 118.05 is 50 kHz off and is held back for up to echo_wait_s.
            const double tolerance = 1e-3 * std::abs(row.factor) + 1e-9;
            if (std::abs(converted - pending->second.value) > tolerance) {
                if (now_s - pending->second.since_s <= echo_wait_s) continue;   // not echoed yet: keep the knob's
                if (report)
                    report("FlightGear kept " + std::string(row.property) + " at " + number_text(value) +
                           " (the knob set " + number_text((pending->second.value - row.offset) / row.factor) + ")");
            }
            // Echoed or given up, the wait is over, and from here FlightGear's value rules the
            // variable again.
            pending_.erase(pending);
        }
        host_.set_variable(row.variable, converted);
    }
    // The bus's volts power the instruments: a and b are added as integers and multiplied by the
    // factor (no supply at 0 V).
    host_.set_variable(host_var_supply_b, 0);
    host_.set_variable(host_var_supply_factor, 1);
}

// The other variables keep their last values. The marker times are forgotten so that an old light
// cannot show again after a quick reconnection.
void Feed::cut_supply() {
    host_.set_variable(host_var_supply_a, 0);
    host_.set_variable(host_var_supply_b, 0);
    host_.set_variable(host_var_supply_factor, 0);
    host_.set_variable(host_var_marker_beacon, 0);
    marker_lit_s_.clear();
}

// Runs a row backwards for the first written row of the variable. Variables without such a row are
// left to the simulation and FlightGear hears nothing of them.
void Feed::changed_by_event(std::uint32_t variable, double value, double now_s) {
    if (!connected(now_s)) return;   // the simulation alone flies the panel
    for (const Mapping& row : flightgear_mappings()) {
        if (row.variable != variable || !row.written) continue;
        PropertyWrite out;
        out.variable = variable;
        const std::string property(row.property);
        switch (row.type) {
        case FieldType::number: {
            // The radio without supply sends 0: FlightGear's radio keeps its frequency.
            if (variable == host_var_com_frequency_khz && value == 0) return;
            // The inverse of the linear conversion, so a written number row must be linear with a
            // factor other than 0. 118100 kHz becomes 118.1, and selected flaps of 8192 become
            // 0.5.
            const double fg_value = std::clamp((value - row.offset) / row.factor, row.minimum, row.maximum);
            out.command = "setd " + property + " " + number_text(fg_value);
            break;
        }
        case FieldType::flag: out.command = "setb " + property + (value != 0 ? " true" : " false"); break;
        // Releasing a hold writes an empty word, which clears the lock's name.
        case FieldType::word: out.command = "set " + property + " " + (value != 0 ? std::string(row.word) : ""); break;
        }
        // Pending is noted only after delivery; otherwise the next datagram simply overwrites the
        // knob's value. Another turn of the same knob replaces the entry and restarts the wait.
        if (write && write(out)) pending_[variable] = {value, now_s};
        else if (report) report("not delivered to FlightGear: " + out.command + (telnet_problem_.empty() ? "" : " (" + telnet_problem_ + ")"));
        return;
    }
}

FeedStatus Feed::status(double now_s) const {
    FeedStatus status;
    status.connected = connected(now_s);
    status.ever_connected = last_datagram_s_.has_value();
    // Counted afresh because arrivals age between datagrams: after a second of silence the rate
    // reads 0 although the list may still hold entries.
    status.datagrams_per_s = double(std::count_if(arrivals_s_.begin(), arrivals_s_.end(), [&](double at) { return at >= now_s - 1; }));
    status.last_age_s = last_datagram_s_ ? now_s - *last_datagram_s_ : -1;
    status.accepted = accepted_;
    status.rejected = rejected_;
    status.last_rejection = last_rejection_;
    status.aircraft = newest_ ? newest_->aircraft : std::string();
    status.telnet_connected = telnet_connected_;
    status.telnet_problem = telnet_problem_;
    return status;
}

// Kept for status and for the message of an undelivered write; it does not decide whether a write
// is tried.
void Feed::set_telnet_state(bool connected, std::string problem) {
    telnet_connected_ = connected;
    telnet_problem_ = std::move(problem);
}

}  // namespace sim::flightgear
