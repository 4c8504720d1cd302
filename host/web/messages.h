// The live page's messages, as types: what a browser may send (each kind read by its own parser,
// into one record) and what goes to browsers (each kind a record, all written to JSON by
// encode()). A new kind from the page is one record here, one parser in messages.cpp and one
// handler in LivePanel; a new kind to the page is one record and its writer in messages.cpp.
//
// From a browser:
//   {"type":"view","scale":S}                 frames painted at S device pixels a panel pixel
//   {"type":"press","x":X,"y":Y,"scale":S}    a press at pixel (X, Y) of a frame drawn at S
//   {"type":"release"}                        the press ends (repeating areas stop)
//   {"type":"set","id":ID,"value":V}          a host variable, by number or vocabulary name
//                                             (V a number, "nan", "inf", "-inf")
//   {"type":"fail","key":KEY,"on":true}       a failure switch, by number or name
//   {"type":"scenario","action":"play"|"pause"|"restart"} and/or "speed":F
// and to an editor (panelview serve --edit), boxes in panel pixels:
//   {"type":"place","id":ID,"x":X,"y":Y,"width":W,"height":H}   a gauge moved or resized
//   {"type":"add","module":M,"gauge":G,"x":X,"y":Y,"width":W,"height":H,"ref":R}
//                                             a gauge added to the window under its middle;
//                                             answered "added" with its id and R
//   {"type":"remove","id":ID}, {"type":"restore","id":ID}   a gauge removed, brought back
//   {"type":"save"}, {"type":"reload"}        panel.cfg written; read again as it is on disk
// To a browser: "panel" (the layout, gauges with their mouse areas, variables, failures,
// scenario, FlightGear's feed; with an editor, each gauge's id, line of panel.cfg and findings,
// and the panel's findings), "variables" (the list, when a gauge reads a new one), "values",
// "failures", "scenario", "log" (one a pass, one for what a press did at once, and the last of
// the log to a browser that joins), "feed" (once a second while FlightGear feeds the panel),
// "error"; to an editor "palette" (every gauge that may be added), "editor" (the gauges and
// findings after every edit), "added", "saved" (or why not); and binary
// frame pieces: five little-endian u32 (scale, x, y, width, height in frame pixels) followed by
// the piece as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace web {

// A message longer than this is refused with an error.
inline constexpr std::size_t max_message_bytes = 4096;
// The scales frames are painted at: a browser asks for the one that covers its zoom.
inline constexpr int frame_scales[] = {1, 2, 3};

namespace from_browser {

struct View {
    int scale = 1;             // one of frame_scales
};
struct Press {
    double x = 0, y = 0;       // frame pixels
    double scale = 1;          // the frame's, above 0 and at most 16
};
struct Release {};
struct SetVariable {
    std::uint32_t id = 0;
    std::string id_as_sent;    // the "id" field's JSON, for the error that says it is unknown
    bool id_known = false;     // a number or a vocabulary name was given
    double value = 0;
};
struct SetFailure {
    std::uint32_t key = 0;     // a vocabulary failure key
    bool on = false;
};
enum class ScenarioAction { play, pause, restart };
struct ScenarioControl {
    std::optional<ScenarioAction> action;
    std::optional<double> speed;   // 0.125 to 8
};
struct Box {
    std::int32_t x = 0, y = 0, width = 0, height = 0;   // panel pixels
};
struct PlaceGauge {
    std::uint32_t id = 0;
    Box box;
};
struct AddGauge {
    std::string module, gauge;
    Box box;
    std::optional<std::int64_t> ref;   // the page's, sent back with the new gauge's id
};
struct RemoveGauge {
    std::uint32_t id = 0;
};
struct RestoreGauge {
    std::uint32_t id = 0;
};
struct Save {};
struct Reload {};

}  // namespace from_browser

using BrowserMessage = std::variant<from_browser::View, from_browser::Press, from_browser::Release,
                                    from_browser::SetVariable, from_browser::SetFailure,
                                    from_browser::ScenarioControl, from_browser::PlaceGauge, from_browser::AddGauge,
                                    from_browser::RemoveGauge, from_browser::RestoreGauge, from_browser::Save,
                                    from_browser::Reload>;

// A browser's message read whole, or the error to answer it with.
struct ParsedMessage {
    std::optional<BrowserMessage> message;
    std::string error;
};
ParsedMessage parse_browser_message(std::string_view text);

namespace to_browser {

struct Variable {
    std::uint32_t id = 0;
    std::string name;          // vocabulary name, empty when it has none
    double value = 0;          // any double: NaN and infinities are sent as "nan", "inf", "-inf"
};
struct Variables {
    std::vector<Variable> variables;
};
struct Values {
    std::vector<std::pair<std::uint32_t, double>> values;   // id, value
};
struct Failure {
    std::uint32_t key = 0;
    std::string name;
    bool on = false;
};
struct Failures {
    std::vector<Failure> failures;
};
struct ScenarioState {
    std::string name;
    std::string state;         // "playing", "paused", "ended"
    double speed = 1;
    std::size_t command = 0, commands = 0;
};
struct Scenario {
    std::optional<ScenarioState> scenario;   // none: no scenario given
};
struct Log {
    std::vector<std::string> lines;
    bool press = false;        // what a press did at once, not a pass
    bool backlog = false;      // the last of the log, to a browser that joins
    std::string scenario_error;
};
struct Error {
    std::string message;
};
struct MouseArea {
    std::int32_t x = 0, y = 0, width = 0, height = 0;   // background pixels
    std::string cursor;
    std::uint32_t help_id = 0;
    bool repeats = false;
    std::uint32_t event = 0;
};
// What an editor knows of a gauge.
struct GaugeEdit {
    std::uint32_t id = 0;
    std::size_t window = 0;
    int line = 0;                      // of panel.cfg as the edits would write it
    std::string line_text;
    std::vector<std::string> findings; // the check's, on that line
};
struct Gauge {
    std::string name, gauge;   // instance, MODULE!GAUGE
    std::int32_t x = 0, y = 0, width = 0, height = 0;   // panel pixels
    std::int32_t background_width = 0, background_height = 0;
    std::vector<MouseArea> areas;
    std::optional<GaugeEdit> edit;     // with an editor
};
struct EditState {
    std::vector<std::string> findings; // "panel.cfg:LINE: ...", in line order
    bool dirty = false;                // the edits differ from the file
};
struct Window {
    std::string title;
    std::int32_t y = 0, width = 0, height = 0;   // panel pixels
};
// FlightGear's feed, as `panelview serve --flightgear` receives it.
struct Feed {
    bool connected = false;          // a datagram within the last 2 s
    double datagrams_per_s = 0;
    double last_age_s = -1;          // -1: none yet
    std::uint64_t accepted = 0, rejected = 0;
    std::string last_rejection;
    std::string aircraft;
    bool telnet_connected = false;
    std::string telnet_problem;
    std::uint16_t udp_port = 0, telnet_port = 0;
};
struct Panel {
    int width = 0, height = 0;
    double passes_per_second = 0;
    int repeat_delay_passes = 0, repeat_every_passes = 0;
    std::vector<Window> windows;
    std::vector<Gauge> gauges;
    Variables variables;
    Failures failures;
    Scenario scenario;
    std::optional<Feed> feed;          // none: no FlightGear
    std::optional<EditState> edit;     // none: no editor
};
struct Editor {
    std::vector<Gauge> gauges;
    EditState edit;
};
struct PaletteGauge {
    std::string module, gauge;
    std::int32_t default_width = 0;    // panel pixels
    std::int32_t background_width = 0, background_height = 0;
    std::string png;                   // drawn small; sent as a data: URL
};
struct Palette {
    std::vector<PaletteGauge> gauges;
};
struct Added {
    std::uint32_t id = 0;
    std::optional<std::int64_t> ref;
};
struct Saved {
    bool ok = false;
    bool changed_on_disk = false;
    std::string message;               // why not
};

}  // namespace to_browser

using PageMessage = std::variant<to_browser::Panel, to_browser::Variables, to_browser::Values, to_browser::Failures,
                                 to_browser::Scenario, to_browser::Log, to_browser::Feed, to_browser::Error,
                                 to_browser::Editor, to_browser::Palette, to_browser::Added, to_browser::Saved>;

// The one writer of what goes to browsers: the message as JSON text (text a module wrote that is
// not UTF-8 is replaced, not thrown over).
std::string encode(const PageMessage& message);
// GET /api/variables: the variables as a JSON array of {"number", "name", "value"}.
std::string encode_variables_api(const to_browser::Variables& variables);

}  // namespace web
