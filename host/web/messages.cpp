/*
 * Turns a browser's JSON text into typed records, and typed records back into JSON text.
 * parse_browser_message checks the size and the outer shape, finds the parser for the message's
 * type in a table, and returns either a record or an error text. The other way, encode picks the
 * message_json overload for the record, which puts the type beside a payload often built by a body
 * overload, so the panel message and the smaller updates share one form. No state is kept between
 * calls, and gauge ids are checked here for their form only.
 */
#include "messages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/core/number_format.h"
#include "host/core/vocabulary_names.h"

namespace web {
namespace {

using nlohmann::json;
namespace in = from_browser;

// ---- From a browser: one parser per kind, each given the message's object.

// A field that is a finite number.
std::optional<double> number(const json& m, const char* key) {
    // A missing field, a wrong type such as "2" in quotes and a non-finite value all come back
    // empty, so callers need a single test.
    const auto field = m.find(key);
    if (field == m.end() || !field->is_number()) return std::nullopt;
    const double value = field->get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A host variable's value: any number, or "nan", "inf", "-inf" (JSON numbers are finite).
std::optional<double> variable_value(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Only these three spellings reach parse_number, so a quoted "1.5" is refused although the
        // bare 1.5 is taken.
        if (text == "nan" || text == "inf" || text == "-inf") return host::parse_number(text);
    }
    return std::nullopt;
}

// A vocabulary number: an unsigned 32-bit number, or one of the names.
std::optional<std::uint32_t> vocabulary_number(const json& field, std::span<const host::VocabularyName> names) {
    // The JSON parser stores a whole number without a sign as unsigned, so -1 and 5.0 both fail
    // here. The range is tested on 64 bits before narrowing: 4294967295 passes, while 4294967296
    // would otherwise wrap to 0.
    if (field.is_number_unsigned() && field.get<std::uint64_t>() <= 0xffffffffu)
        return std::uint32_t(field.get<std::uint64_t>());
    if (field.is_string()) return host::find_vocabulary_name(names, field.get_ref<const std::string&>());
    return std::nullopt;
}

// By default dump throws on a string that is not valid UTF-8. With replace the bad bytes become
// the replacement character and the message still goes out. The -1 keeps the text on one line.
std::string text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

using Parser = ParsedMessage (*)(const json& m);

ParsedMessage failed(std::string error) { return {std::nullopt, std::move(error)}; }

ParsedMessage parse_view(const json& m) {
    const auto scale = number(m, "scale");
    // Compared as numbers, so 2 and 2.0 both pass, and 1.5 is refused before the cast could cut it
    // to 1.
    if (!scale || std::find(std::begin(frame_scales), std::end(frame_scales), *scale) == std::end(frame_scales))
        return failed("view: scale must be 1, 2 or 3");
    return {in::View{int(*scale)}, {}};
}

ParsedMessage parse_press(const json& m) {
    const auto x = number(m, "x"), y = number(m, "y"), scale = number(m, "scale");
    if (!x || !y || !scale || !(*scale > 0 && *scale <= 16))
        return failed("press: x, y and a scale from above 0 to 16 are needed");
    return {in::Press{*x, *y, *scale}, {}};
}

ParsedMessage parse_release(const json&) { return {in::Release{}, {}}; }

ParsedMessage parse_set(const json& m) {
    const auto value_field = m.find("value");
    const auto value = value_field == m.end() ? std::nullopt : variable_value(*value_field);
    if (!value) return failed("set: value must be a number, \"nan\", \"inf\" or \"-inf\"");
    in::SetVariable set;
    set.value = *value;
    const auto id_field = m.find("id");
    // An unknown or missing id is no error here: the record goes on without id_known being set,
    // carrying the id's JSON text so that the handler can still name what was sent.
    set.id_as_sent = id_field == m.end() ? std::string("given") : text(*id_field);
    if (id_field != m.end())
        if (const auto id = vocabulary_number(*id_field, host::host_variable_names())) {
            set.id = *id;
            set.id_known = true;
        }
    return {std::move(set), {}};
}

ParsedMessage parse_fail(const json& m) {
    const auto key_field = m.find("key");
    const auto on = m.find("on");
    std::optional<std::uint32_t> key;
    if (key_field != m.end()) key = vocabulary_number(*key_field, host::failure_key_names());
    const auto known = host::failure_key_names();
    // A 32-bit number gets through vocabulary_number even when no name has it, so the list is
    // searched again by value. "on" must be a JSON boolean: 1 is refused.
    if (!key || std::none_of(known.begin(), known.end(), [&](const auto& name) { return name.value == *key; }) ||
        on == m.end() || !on->is_boolean())
        return failed("fail: a known failure key and \"on\": true or false are needed");
    return {in::SetFailure{*key, on->get<bool>()}, {}};
}

ParsedMessage parse_scenario(const json& m) {
    // Both fields are optional: one left out keeps the record's default, and a message with
    // neither still parses.
    in::ScenarioControl control;
    if (const auto action = m.find("action"); action != m.end()) {
        const std::string what = action->is_string() ? action->get<std::string>() : "";
        if (what == "play") control.action = in::ScenarioAction::play;
        else if (what == "pause") control.action = in::ScenarioAction::pause;
        else if (what == "restart") control.action = in::ScenarioAction::restart;
        else return failed("scenario: action must be play, pause or restart");
    }
    if (m.contains("speed")) {
        const auto speed = number(m, "speed");
        // Tested only when the field is present, so a speed of the wrong type is an error and does
        // not pass as one left out.
        if (!speed || *speed < 0.125 || *speed > 8) return failed("scenario: speed must be a number from 0.125 to 8");
        control.speed = *speed;
    }
    return {control, {}};
}

// A box of whole panel pixels.
std::optional<in::Box> box_of(const json& m) {
    const char* keys[] = {"x", "y", "width", "height"};
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = number(m, keys[i]);
        // The limit comes before the rounding, so the result fits 32 bits. lround takes halves
        // away from zero: 10.5 becomes 11 and -10.5 becomes -11. One bad side fails the whole box.
        if (!value || std::abs(*value) > 1e6) return std::nullopt;
        values[i] = std::int32_t(std::lround(*value));
    }
    return in::Box{values[0], values[1], values[2], values[3]};
}

// Takes numbers only, unlike vocabulary_number: a name, -1 or 3.0 gives none, as does a number
// above 4294967295.
std::optional<std::uint32_t> gauge_id(const json& m) {
    const auto field = m.find("id");
    if (field == m.end() || !field->is_number_unsigned() || field->get<std::uint64_t>() > 0xffffffffu)
        return std::nullopt;
    return std::uint32_t(field->get<std::uint64_t>());
}

ParsedMessage parse_place(const json& m) {
    const auto id = gauge_id(m);
    const auto box = box_of(m);
    if (!id || !box) return failed("place: an \"id\" and a box (x, y, width, height in panel pixels) are needed");
    return {in::PlaceGauge{*id, *box}, {}};
}

ParsedMessage parse_add(const json& m) {
    const auto module = m.find("module");
    const auto gauge = m.find("gauge");
    const auto box = box_of(m);
    if (module == m.end() || !module->is_string() || gauge == m.end() || !gauge->is_string() || !box)
        return failed("add: \"module\", \"gauge\" and a box (x, y, width, height in panel pixels) are needed");
    in::AddGauge add{module->get<std::string>(), gauge->get<std::string>(), *box, std::nullopt};
    // A ref that is not a whole number is ignored, not refused. An Added record that holds a ref
    // has it written under the same key.
    if (const auto ref = m.find("ref"); ref != m.end() && ref->is_number_integer()) add.ref = ref->get<std::int64_t>();
    return {std::move(add), {}};
}

ParsedMessage parse_remove(const json& m) {
    const auto id = gauge_id(m);
    if (!id) return failed("remove: an \"id\" is needed");
    return {in::RemoveGauge{*id}, {}};
}

ParsedMessage parse_restore(const json& m) {
    const auto id = gauge_id(m);
    if (!id) return failed("restore: an \"id\" is needed");
    return {in::RestoreGauge{*id}, {}};
}

ParsedMessage parse_save(const json&) { return {in::Save{}, {}}; }
ParsedMessage parse_reload(const json&) { return {in::Reload{}, {}}; }

struct MessageKind {
    std::string_view type;
    Parser parse;
};

// Searched from the top for an exact match, capitals included. A new kind needs a row here as well
// as its parser, or it is answered as unknown.
constexpr MessageKind browser_message_kinds[] = {
    {"view", parse_view},   {"press", parse_press},       {"release", parse_release},
    {"set", parse_set},     {"fail", parse_fail},         {"scenario", parse_scenario},
    {"place", parse_place}, {"add", parse_add},           {"remove", parse_remove},
    {"restore", parse_restore}, {"save", parse_save},     {"reload", parse_reload},
};

// ---- To a browser: every record's JSON.

// A host variable may hold anything; JSON numbers cannot be NaN or infinite.
json value_json(double value) {
    // The library would write NaN and both infinities as null, losing which it was. These words
    // are the ones variable_value accepts, so a value sent out can come back in a set message.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

namespace out = to_browser;

// A body is the bare payload without a type, so that it can stand in its own message or as one
// field of the panel message.
json body(const out::Variables& m) {
    json variables = json::array();
    for (const out::Variable& v : m.variables)
        variables.push_back({{"id", v.id}, {"name", v.name}, {"value", value_json(v.value)}});
    return variables;
}
json body(const out::Failures& m) {
    json failures = json::array();
    for (const out::Failure& f : m.failures) failures.push_back({{"key", f.key}, {"name", f.name}, {"on", f.on}});
    return failures;
}
json body(const out::Scenario& m) {
    if (!m.scenario) return nullptr;
    const out::ScenarioState& s = *m.scenario;
    return {{"name", s.name}, {"state", s.state}, {"speed", s.speed}, {"command", s.command}, {"commands", s.commands}};
}

json message_json(const out::Variables& m) { return {{"type", "variables"}, {"variables", body(m)}}; }
json message_json(const out::Failures& m) { return {{"type", "failures"}, {"failures", body(m)}}; }
json message_json(const out::Scenario& m) { return {{"type", "scenario"}, {"scenario", body(m)}}; }
json message_json(const out::Values& m) {
    json values = json::array();
    // Pairs, not objects: variable 12 at 0.5 goes out as [12,0.5]. json::array states the shape
    // outright instead of leaving it to how the library reads braces.
    for (const auto& [id, value] : m.values) values.push_back(json::array({id, value_json(value)}));
    return {{"type", "values"}, {"values", values}};
}
json message_json(const out::Log& m) {
    json message{{"type", "log"}, {"lines", m.lines}, {"press", m.press}};
    // This field and backlog are present only when there is something to tell; lines and press go
    // out every time.
    if (!m.scenario_error.empty()) message["scenario_error"] = m.scenario_error;
    if (m.backlog) message["backlog"] = true;
    return message;
}
json body(const out::Feed& m) {
    return {{"connected", m.connected},
            {"datagrams_per_s", m.datagrams_per_s},
            {"last_age_s", m.last_age_s},
            {"accepted", m.accepted},
            {"rejected", m.rejected},
            {"last_rejection", m.last_rejection},
            {"aircraft", m.aircraft},
            {"telnet_connected", m.telnet_connected},
            {"telnet_problem", m.telnet_problem},
            {"udp_port", m.udp_port},
            {"telnet_port", m.telnet_port}};
}
json message_json(const out::Feed& m) { return {{"type", "feed"}, {"feed", body(m)}}; }
json message_json(const out::Error& m) { return {{"type", "error"}, {"message", m.message}}; }
json body(const std::vector<out::Gauge>& gauges) {
    json list = json::array();
    for (const out::Gauge& g : gauges) {
        json areas = json::array();
        for (const out::MouseArea& a : g.areas)
            areas.push_back({{"x", a.x},
                             {"y", a.y},
                             {"width", a.width},
                             {"height", a.height},
                             {"cursor", a.cursor},
                             {"help_id", a.help_id},
                             {"repeats", a.repeats},
                             {"event", a.event}});
        json gauge{{"name", g.name},
                   {"gauge", g.gauge},
                   {"x", g.x},
                   {"y", g.y},
                   {"width", g.width},
                   {"height", g.height},
                   {"background_width", g.background_width},
                   {"background_height", g.background_height},
                   {"areas", areas}};
        // Only a gauge that carries edit data gets these keys, so a reader of the list must allow
        // for their absence.
        if (g.edit) {
            gauge["id"] = g.edit->id;
            gauge["window"] = g.edit->window;
            gauge["line"] = g.edit->line;
            gauge["line_text"] = g.edit->line_text;
            gauge["findings"] = g.edit->findings;
        }
        list.push_back(std::move(gauge));
    }
    return list;
}
json body(const out::EditState& m) { return {{"findings", m.findings}, {"dirty", m.dirty}}; }

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast comes first because char may be signed: byte 0xff would widen to 0xffffffff,
        // and the shifted word would index past the digits.
        const std::uint32_t b0 = std::uint8_t(bytes[i]);
        const std::uint32_t b1 = i + 1 < bytes.size() ? std::uint8_t(bytes[i + 1]) : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? std::uint8_t(bytes[i + 2]) : 0;
        // Three bytes make 24 bits, read as four 6-bit digits. The single byte 0x4d gives the word
        // 0x4d0000, so digits 19 and 16, which are T and Q, then = for each of the two missing
        // bytes: TQ==.
        const std::uint32_t word = b0 << 16 | b1 << 8 | b2;
        out += digits[word >> 18];
        out += digits[(word >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(word >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[word & 63] : '=';
    }
    return out;
}

json message_json(const out::Editor& m) { return {{"type", "editor"}, {"gauges", body(m.gauges)}, {"edit", body(m.edit)}}; }
json message_json(const out::Palette& m) {
    json gauges = json::array();
    for (const out::PaletteGauge& g : m.gauges)
        gauges.push_back({{"gauge", g.module + "!" + g.gauge},
                          {"module", g.module},
                          {"name", g.gauge},
                          {"default_width", g.default_width},
                          {"background_width", g.background_width},
                          {"background_height", g.background_height},
                          {"picture", g.png.empty() ? "" : "data:image/png;base64," + base64(g.png)}});
    return {{"type", "palette"}, {"gauges", gauges}};
}
json message_json(const out::Added& m) {
    json message{{"type", "added"}, {"id", m.id}};
    if (m.ref) message["ref"] = *m.ref;
    return message;
}
json message_json(const out::Saved& m) {
    json message{{"type", "saved"}, {"ok", m.ok}, {"changed_on_disk", m.changed_on_disk}};
    if (!m.ok) message["message"] = m.message;
    return message;
}

json message_json(const out::Panel& m) {
    json windows = json::array();
    for (const out::Window& w : m.windows)
        windows.push_back({{"title", w.title}, {"y", w.y}, {"width", w.width}, {"height", w.height}});
    // The nested parts come from the same body overloads as the later updates, so both can be read
    // alike. Feed and edit are null, not left out, when the record has none.
    return {{"type", "panel"},
            {"width", m.width},
            {"height", m.height},
            {"scales", frame_scales},
            {"passes_per_second", m.passes_per_second},
            {"repeat_delay_passes", m.repeat_delay_passes},
            {"repeat_every_passes", m.repeat_every_passes},
            {"windows", windows},
            {"gauges", body(m.gauges)},
            {"variables", body(m.variables)},
            {"failures", body(m.failures)},
            {"scenario", body(m.scenario)},
            {"feed", m.feed ? body(*m.feed) : json(nullptr)},
            {"edit", m.edit ? body(*m.edit) : json(nullptr)}};
}

}  // namespace

ParsedMessage parse_browser_message(std::string_view message) {
    // Tested before parsing, so an oversized message costs no parse.
    if (message.size() > max_message_bytes)
        return failed("message of " + std::to_string(message.size()) + " bytes refused: at most " +
                      std::to_string(max_message_bytes));
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // line tests.
    const json m = json::parse(message, nullptr, false);
    if (m.is_discarded() || !m.is_object()) return failed("malformed message: a JSON object is expected");
    const auto type = m.find("type");
    if (type == m.end() || !type->is_string()) return failed("message without a \"type\"");
    const std::string& kind = type->get_ref<const std::string&>();
    for (const MessageKind& known : browser_message_kinds)
        if (known.type == kind) return known.parse(m);
    // At most 40 bytes of the type are repeated. The cut may fall inside a multi-byte character,
    // which the replacing dump in text() copes with when the error is encoded.
    return failed("unknown message type \"" + kind.substr(0, 40) + "\"");
}

std::string encode(const PageMessage& message) {
    // The overload is chosen at compile time for each kind PageMessage can hold, so a kind added
    // there needs a message_json of its own.
    return text(std::visit([](const auto& m) { return message_json(m); }, message));
}

// A bare list with no type beside it, and the id goes under "number" here, so the body of the
// variables message cannot be reused.
std::string encode_variables_api(const to_browser::Variables& variables) {
    json list = json::array();
    for (const out::Variable& v : variables.variables)
        list.push_back({{"number", v.id}, {"name", v.name}, {"value", value_json(v.value)}});
    return text(list);
}

}  // namespace web
