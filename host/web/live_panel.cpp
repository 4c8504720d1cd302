#include "live_panel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/core/number_format.h"
#include "host/core/vocabulary_names.h"

namespace web {
namespace {

using nlohmann::json;

// Text a module wrote need not be UTF-8: what is not is replaced rather than thrown over.
std::string text(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

constexpr std::size_t max_mouse_records = 4096;

// The first area in list order that contains the point, as the host's click finds it, and the
// help id of the group it stands in.
struct AreaAt {
    const gauge::MouseArea* area = nullptr;
    std::uint32_t help_id = 0;
};

AreaAt area_at(const host::GaugeInstance& instance, std::int32_t x, std::int32_t y) {
    if (!instance.mouse.registered || instance.mouse.areas == nullptr) return {};
    std::uint32_t help_id = 0;
    const gauge::MouseArea* area = instance.mouse.areas;
    for (std::size_t i = 0; i < max_mouse_records && area->area_kind != gauge::mouse_list_end; ++i, ++area) {
        if (area->area_kind == gauge::mouse_group_begin) help_id = area->help_id;
        if (area->area_kind != gauge::mouse_area) continue;
        const gauge::PixelBox& box = area->box;
        if (x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height) return {area, help_id};
    }
    return {};
}

bool repeats(const gauge::MouseArea& area) {
    return (area.mouse_flags & gauge::mouse_fires_repeating) == gauge::mouse_fires_repeating;
}

// The framework's names of the cursor kinds.
std::string cursor_name(std::int32_t cursor) {
    switch (cursor) {
    case gauge::cursor_none: return "none";
    case gauge::cursor_increase: return "increase";
    case gauge::cursor_decrease: return "decrease";
    case gauge::cursor_push: return "push";
    default: return "cursor " + std::to_string(cursor);
    }
}

std::string_view vocabulary_name(std::span<const host::VocabularyName> names, std::uint32_t value) {
    for (const host::VocabularyName& name : names)
        if (name.value == value) return name.name;
    return {};
}

// A host variable may hold anything; JSON numbers cannot be NaN or infinite.
json value_json(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<double> value_of(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "nan" || text == "inf" || text == "-inf") return host::parse_number(text);
    }
    return std::nullopt;
}

}  // namespace

struct LivePanel::Client {
    ClientId id;
    ClientOutbox& outbox;
    int scale = 1;
    bool needs_whole_frame = true;
    std::optional<HeldPress> held;
    double message_budget = message_burst;
    bool told_rate_limit = false;
};

LivePanel::LivePanel() = default;
LivePanel::~LivePanel() {
    painters_.clear();
    scenario_.reset();
}

bool LivePanel::open(const LivePanelOptions& options, std::string& error) {
    host::PanelConfig config;
    if (!host::read_panel_config(options.panel_dir, config, error)) return false;
    std::vector<host::ScenarioCommand> commands;
    if (!options.scenario_path.empty() && !host::parse_scenario(options.scenario_path, commands, error)) return false;
    // The page draws the panel's own gauges for as long as it runs: none may go.
    for (const host::ScenarioCommand& command : commands)
        if (command.words[0] == "kill") {
            error = command.where() + ": kill is not played on a live panel (its gauges stay on it)";
            return false;
        }
    host_ = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config, options.gauge_dirs));
    if (!host::open_panel(*host_, config, layout_, error)) return false;
    if (layout_.windows.empty()) {
        error = config.path + ": the panel has no window to show";
        return false;
    }
    simulation_ = std::make_unique<sim::Simulation>(*host_);
    host_->simulator = simulation_.get();
    host_->trace = &trace_;
    if (!options.scenario_path.empty()) {
        host::ScenarioRunner runner{*host_, trace_, scenario_errors_, {}};
        runner.simulator = simulation_.get();
        scenario_.emplace();
        scenario_->name = options.scenario_path.substr(options.scenario_path.find_last_of('/') + 1);
        scenario_->player = std::make_unique<host::ScenarioPlayer>(runner, std::move(commands));
    }
    // One pass, so that every gauge has read what it reads before the first browser asks.
    one_pass();
    trace_.str("");
    variables_sent_ = variables_read();
    for (std::uint32_t id : variables_sent_) values_sent_[id] = host_->variable(id);
    return true;
}

LivePanel::ClientId LivePanel::connect(ClientOutbox& outbox) {
    const ClientId id = next_client_++;
    auto client = std::make_unique<Client>(Client{id, outbox});
    client->outbox.send_text(panel_message());
    clients_.emplace(id, std::move(client));
    painter(1);
    return id;
}

void LivePanel::disconnect(ClientId id) {
    clients_.erase(id);
    std::erase_if(painters_, [&](const auto& entry) {
        return std::none_of(clients_.begin(), clients_.end(),
                            [&](const auto& client) { return client.second->scale == entry.first; });
    });
}

render::PanelPainter& LivePanel::painter(int scale) {
    auto& slot = painters_[scale];
    if (!slot) {
        render::Options options;
        options.smooth = true;
        options.scale = scale;
        slot = std::make_unique<render::PanelPainter>(layout_, options);
    }
    return *slot;
}

void LivePanel::receive(ClientId id, std::string_view message) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    Client& client = *found->second;
    if (client.message_budget < 1) {
        if (!client.told_rate_limit)
            error(client, "too many messages: at most " + std::to_string(int(messages_per_pass * passes_per_second)) +
                              " a second; the rest are dropped");
        client.told_rate_limit = true;
        return;
    }
    client.message_budget -= 1;
    handle(client, message);
}

void LivePanel::error(Client& client, const std::string& message) {
    client.outbox.send_text(text(json{{"type", "error"}, {"message", message}}));
}

void LivePanel::handle(Client& client, std::string_view message) {
    if (message.size() > max_message_bytes) {
        error(client, "message of " + std::to_string(message.size()) + " bytes refused: at most " +
                          std::to_string(max_message_bytes));
        return;
    }
    const json m = json::parse(message, nullptr, false);
    if (m.is_discarded() || !m.is_object()) {
        error(client, "malformed message: a JSON object is expected");
        return;
    }
    const auto type = m.find("type");
    if (type == m.end() || !type->is_string()) {
        error(client, "message without a \"type\"");
        return;
    }
    auto number = [&](const char* key) -> std::optional<double> {
        const auto field = m.find(key);
        if (field == m.end() || !field->is_number()) return std::nullopt;
        const double value = field->get<double>();
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    };
    const std::string& kind = type->get_ref<const std::string&>();
    if (kind == "view") {
        const auto scale = number("scale");
        if (!scale || std::find(std::begin(frame_scales), std::end(frame_scales), *scale) == std::end(frame_scales)) {
            error(client, "view: scale must be 1, 2 or 3");
            return;
        }
        set_view(client, int(*scale));
    } else if (kind == "press") {
        const auto x = number("x"), y = number("y"), scale = number("scale");
        if (!x || !y || !scale || !(*scale > 0 && *scale <= 16)) {
            error(client, "press: x, y and a scale from above 0 to 16 are needed");
            return;
        }
        press(client, *x, *y, *scale);
    } else if (kind == "release") {
        client.held.reset();
    } else if (kind == "set") {
        const auto id_field = m.find("id");
        const auto value_field = m.find("value");
        std::optional<std::uint32_t> id;
        if (id_field != m.end() && id_field->is_number_unsigned() && id_field->get<std::uint64_t>() <= 0xffffffffu)
            id = std::uint32_t(id_field->get<std::uint64_t>());
        else if (id_field != m.end() && id_field->is_string())
            id = host::find_vocabulary_name(host::host_variable_names(), id_field->get_ref<const std::string&>());
        const auto value = value_field == m.end() ? std::nullopt : value_of(*value_field);
        if (!value) {
            error(client, "set: value must be a number, \"nan\", \"inf\" or \"-inf\"");
            return;
        }
        const std::vector<std::uint32_t> read = variables_read();
        if (!id || (!std::binary_search(read.begin(), read.end(), *id) &&
                    vocabulary_name(host::host_variable_names(), *id).empty())) {
            error(client, "set: no host variable " + (id_field == m.end() ? std::string("given") : text(*id_field)) +
                              " on this panel");
            return;
        }
        host_->set_variable(*id, *value);
        send_values(false);
    } else if (kind == "fail") {
        const auto key_field = m.find("key");
        const auto on = m.find("on");
        std::optional<std::uint32_t> key;
        if (key_field != m.end() && key_field->is_number_unsigned() && key_field->get<std::uint64_t>() <= 0xffffffffu &&
            !vocabulary_name(host::failure_key_names(), std::uint32_t(key_field->get<std::uint64_t>())).empty())
            key = std::uint32_t(key_field->get<std::uint64_t>());
        else if (key_field != m.end() && key_field->is_string())
            key = host::find_vocabulary_name(host::failure_key_names(), key_field->get_ref<const std::string&>());
        if (!key || on == m.end() || !on->is_boolean()) {
            error(client, "fail: a known failure key and \"on\": true or false are needed");
            return;
        }
        host_->set_failure(*key, on->get<bool>());
        broadcast(failures_message());
    } else if (kind == "scenario") {
        if (!scenario_) {
            error(client, "scenario: none is playing; start panelview serve with --scenario FILE");
            return;
        }
        const auto action = m.find("action");
        if (action != m.end()) {
            const std::string what = action->is_string() ? action->get<std::string>() : "";
            if (what == "play") scenario_->playing = true;
            else if (what == "pause") scenario_->playing = false;
            else if (what == "restart") {
                scenario_->player->restart();
                scenario_->pass_credit = 0;
                scenario_->playing = true;
            } else {
                error(client, "scenario: action must be play, pause or restart");
                return;
            }
        }
        if (m.contains("speed")) {
            const auto speed = number("speed");
            if (!speed || *speed < 0.125 || *speed > 8) {
                error(client, "scenario: speed must be a number from 0.125 to 8");
                return;
            }
            scenario_->speed = *speed;
        }
        broadcast(scenario_message());
    } else {
        error(client, "unknown message type \"" + kind.substr(0, 40) + "\"");
    }
}

std::optional<GaugePoint> LivePanel::gauge_point(double frame_x, double frame_y, double scale) const {
    if (!(scale > 0)) return std::nullopt;
    const double x = frame_x / scale, y = frame_y / scale;
    double top = 0;
    for (const host::PanelWindow& window : layout_.windows) {
        if (!window.visible) continue;
        const double window_y = y - top;
        top += window.height;
        if (window_y < 0 || window_y >= window.height || x < 0 || x >= window.width) continue;
        // Gauges drawn later lie on top.
        for (auto g = window.gauges.rbegin(); g != window.gauges.rend(); ++g) {
            if (x < g->x || window_y < g->y || x >= g->x + g->width || window_y >= g->y + g->height) continue;
            const host::Bitmap* face = g->instance->background_bitmap();
            if (face == nullptr) continue;
            GaugePoint point{g->instance};
            point.x = std::int32_t(std::floor((x - g->x) * face->width_px() / g->width));
            point.y = std::int32_t(std::floor((window_y - g->y) * face->height_px() / g->height));
            return point;
        }
    }
    return std::nullopt;
}

void LivePanel::press(Client& client, double x, double y, double scale) {
    client.held.reset();
    const std::optional<GaugePoint> point = gauge_point(x, y, scale);
    if (!point) return;
    const AreaAt at = area_at(*point->instance, point->x, point->y);
    host_->click(*point->instance, point->x, point->y, 0);
    if (at.area != nullptr && repeats(*at.area)) client.held = HeldPress{point->instance, point->x, point->y, 0};
    send_log(true);
}

void LivePanel::repeat_held_presses() {
    for (auto& [id, client] : clients_) {
        if (!client->held) continue;
        HeldPress& held = *client->held;
        ++held.passes_held;
        if (held.passes_held >= repeat_delay_passes && (held.passes_held - repeat_delay_passes) % repeat_every_passes == 0)
            host_->click(*held.instance, held.x, held.y, 0);
    }
}

void LivePanel::set_view(Client& client, int scale) {
    client.scale = scale;
    client.needs_whole_frame = true;
    painter(scale);
    // Painters no browser looks at any more go.
    std::erase_if(painters_, [&](const auto& entry) {
        return std::none_of(clients_.begin(), clients_.end(),
                            [&](const auto& other) { return other.second->scale == entry.first; });
    });
}

void LivePanel::one_pass() {
    repeat_held_presses();
    host_->update_pass();
    ++passes_;
}

void LivePanel::tick() {
    for (auto& [id, client] : clients_) {
        client->message_budget = std::min(message_burst, client->message_budget + messages_per_pass);
        if (client->message_budget >= 1) client->told_rate_limit = false;
    }
    int scenario_passes = 0;
    if (scenario_ && scenario_->playing) {
        const bool was_finished = scenario_->player->finished();
        scenario_->pass_credit += scenario_->speed;
        while (scenario_->pass_credit >= 1) {
            scenario_->pass_credit -= 1;
            if (!scenario_->player->next_pass()) break;
            one_pass();
            ++scenario_passes;
        }
        if (scenario_->player->finished()) {
            scenario_->pass_credit = 0;
            if (!was_finished) broadcast(scenario_message());
        }
    }
    if (scenario_passes == 0) one_pass();

    send_log();
    const std::vector<std::uint32_t> read = variables_read();
    if (read != variables_sent_) {
        variables_sent_ = read;
        broadcast(variables_message());
    }
    if (passes_ % values_every_passes == 0) send_values(false);
    std::vector<std::uint32_t> failures;
    for (const host::VocabularyName& name : host::failure_key_names())
        if (host_->failure_active(name.value)) failures.push_back(name.value);
    if (failures != failures_sent_) {
        failures_sent_ = failures;
        broadcast(failures_message());
    }
    send_frames();
}

void LivePanel::send_log(bool from_press) {
    const std::string written = trace_.str();
    const std::string errors = scenario_errors_.str();
    if (written.empty() && errors.empty()) return;
    trace_.str("");
    scenario_errors_.str("");
    json lines = json::array();
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find('\n', start);
        lines.push_back(written.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    json message{{"type", "log"}, {"lines", lines}, {"press", from_press}};
    if (!errors.empty()) message["scenario_error"] = errors;
    broadcast(text(message));
}

void LivePanel::send_values(bool force) {
    json values = json::array();
    for (std::uint32_t id : variables_sent_) {
        const double value = host_->variable(id);
        const auto sent = values_sent_.find(id);
        // NaN is never equal to itself: compare bits.
        if (!force && sent != values_sent_.end() && std::memcmp(&sent->second, &value, sizeof value) == 0) continue;
        values_sent_[id] = value;
        values.push_back(json::array({id, value_json(value)}));
    }
    if (!values.empty()) broadcast(text(json{{"type", "values"}, {"values", values}}));
}

void LivePanel::send_frames() {
    for (auto& [painted_scale, painter] : painters_) {
        const int scale = painted_scale;
        const std::vector<render::PixelBox> boxes = painter->paint();
        const render::Image& frame = painter->frame();
        auto piece = [&](const render::PixelBox& box) -> std::shared_ptr<const std::string> {
            const std::string png = render::encode_png(frame, box);
            if (png.empty()) return nullptr;
            auto bytes = std::make_shared<std::string>(20, '\0');
            const std::uint32_t header[5] = {std::uint32_t(scale), std::uint32_t(box.x), std::uint32_t(box.y),
                                             std::uint32_t(box.width), std::uint32_t(box.height)};
            for (int i = 0; i < 5; ++i)
                for (int b = 0; b < 4; ++b) (*bytes)[i * 4 + b] = char((header[i] >> (8 * b)) & 0xff);
            *bytes += png;
            return bytes;
        };
        std::vector<std::shared_ptr<const std::string>> pieces;
        bool pieces_made = false;
        std::shared_ptr<const std::string> whole;
        for (auto& [id, client] : clients_) {
            if (client->scale != scale) continue;
            if (client->outbox.queued_bytes() > max_queued_frame_bytes) {
                client->needs_whole_frame = true;
                continue;
            }
            if (client->needs_whole_frame) {
                if (!whole) whole = piece({0, 0, frame.width(), frame.height()});
                if (whole) client->outbox.send_binary(whole);
                client->needs_whole_frame = false;
                continue;
            }
            if (!pieces_made) {
                for (const render::PixelBox& box : boxes)
                    if (auto made = piece(box)) pieces.push_back(std::move(made));
                pieces_made = true;
            }
            for (const auto& made : pieces) client->outbox.send_binary(made);
        }
    }
}

void LivePanel::broadcast(const std::string& json_text) {
    for (auto& [id, client] : clients_) client->outbox.send_text(json_text);
}

std::vector<std::uint32_t> LivePanel::variables_read() const {
    std::vector<std::uint32_t> ids;
    for (const auto& instance : host_->instances())
        ids.insert(ids.end(), instance->variables_read.begin(), instance->variables_read.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::string LivePanel::variables_message() const {
    json variables = json::array();
    for (std::uint32_t id : variables_sent_)
        variables.push_back({{"id", id},
                             {"name", vocabulary_name(host::host_variable_names(), id)},
                             {"value", value_json(host_->variable(id))}});
    return text(json{{"type", "variables"}, {"variables", variables}});
}

std::string LivePanel::failures_message() const {
    json failures = json::array();
    for (const host::VocabularyName& name : host::failure_key_names())
        failures.push_back({{"key", name.value}, {"name", name.name}, {"on", host_->failure_active(name.value)}});
    return text(json{{"type", "failures"}, {"failures", failures}});
}

std::string LivePanel::scenario_message() const {
    json message{{"type", "scenario"}};
    if (!scenario_) {
        message["scenario"] = nullptr;
        return text(message);
    }
    const host::ScenarioPlayer& player = *scenario_->player;
    message["scenario"] = {{"name", scenario_->name},
                           {"state", player.finished() ? "ended" : scenario_->playing ? "playing" : "paused"},
                           {"speed", scenario_->speed},
                           {"command", player.commands_run()},
                           {"commands", player.command_count()}};
    return text(message);
}

std::string LivePanel::panel_message() const {
    json windows = json::array();
    json gauges = json::array();
    int width = 0, height = 0;
    for (const host::PanelWindow& window : layout_.windows) {
        if (!window.visible) continue;
        windows.push_back({{"title", window.title}, {"y", height}, {"width", window.width}, {"height", window.height}});
        for (const host::PlacedGauge& g : window.gauges) {
            const host::GaugeInstance& instance = *g.instance;
            const host::Bitmap* face = instance.background_bitmap();
            json areas = json::array();
            std::uint32_t help_id = 0;
            const gauge::MouseArea* area = instance.mouse.registered ? instance.mouse.areas : nullptr;
            for (std::size_t i = 0; area != nullptr && i < max_mouse_records && area->area_kind != gauge::mouse_list_end;
                 ++i, ++area) {
                if (area->area_kind == gauge::mouse_group_begin) help_id = area->help_id;
                if (area->area_kind != gauge::mouse_area) continue;
                areas.push_back({{"x", area->box.x},
                                 {"y", area->box.y},
                                 {"width", area->box.width},
                                 {"height", area->box.height},
                                 {"cursor", cursor_name(area->cursor)},
                                 {"help_id", help_id},
                                 {"repeats", repeats(*area)},
                                 {"event", area->event_id}});
            }
            const std::string module_gauge =
                instance.module->name + "!" + (instance.record->name != nullptr ? instance.record->name : "");
            gauges.push_back({{"name", instance.name},
                              {"gauge", module_gauge},
                              {"x", g.x},
                              {"y", height + g.y},
                              {"width", g.width},
                              {"height", g.height},
                              {"background_width", face != nullptr ? face->width_px() : 0},
                              {"background_height", face != nullptr ? face->height_px() : 0},
                              {"areas", areas}});
        }
        width = std::max(width, int(window.width));
        height += window.height;
    }
    json message{{"type", "panel"},
                 {"width", width},
                 {"height", height},
                 {"scales", frame_scales},
                 {"passes_per_second", passes_per_second},
                 {"repeat_delay_passes", repeat_delay_passes},
                 {"repeat_every_passes", repeat_every_passes},
                 {"windows", windows},
                 {"gauges", gauges},
                 {"variables", json::parse(variables_message())["variables"]},
                 {"failures", json::parse(failures_message())["failures"]},
                 {"scenario", json::parse(scenario_message())["scenario"]}};
    return text(message);
}

}  // namespace web
