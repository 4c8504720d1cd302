/*
 * Plays a panel pass by pass and keeps the connected pages in step with it. open() builds the
 * host, layout and simulation and runs a first pass; connect() sends a page the full state. After
 * that receive() hands each message to the on() overload for its type, while tick() advances the
 * simulation and sends what has changed, frames last. The painters in painters_, one for each
 * scale in use, are made from layout_, so whatever alters the layout must drop and remake them and
 * mark each client for a whole frame. Editing messages act on that same layout through editor_.
 */
#include "live_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/core/files.h"
#include "host/core/vocabulary_names.h"
#include "host/render/panel_painter.h"

namespace web {
namespace {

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

// An empty result means that the value has no name; on(SetVariable) uses this as its test for an
// unknown variable.
std::string_view vocabulary_name(std::span<const host::VocabularyName> names, std::uint32_t value) {
    for (const host::VocabularyName& name : names)
        if (name.value == value) return name.name;
    return {};
}

// The palette draws each gauge this many pixels wide at most.
constexpr std::int32_t palette_width_px = 96;

}  // namespace

// The outbox is only referred to, so it must live until disconnect() has removed the client.
struct LivePanel::Client {
    ClientId id;
    ClientOutbox& outbox;
    bool loopback = false;
    int scale = 1;
    int wanted_scale = 0;                    // a view change not yet made; 0: none
    // Starts far in the past so that a page's first change of view does not wait: at pass 5 the
    // difference is already 1000005.
    long long view_changed_pass = -1000000;
    // True while the page lacks a full picture at its scale; changed pieces alone would be drawn
    // over nothing or over an old layout.
    bool needs_whole_frame = true;
    std::optional<HeldPress> held;
    double message_budget = message_burst;
    bool told_rate_limit = false;
};

LivePanel::LivePanel() = default;
// The painters and the scenario player go while the host still exists. The host's simulator
// pointer is cleared because the simulation or feed it points to is about to be destroyed as well.
LivePanel::~LivePanel() {
    painters_.clear();
    scenario_.reset();
    if (host_) host_->simulator = nullptr;
}

// Call this after open(), which makes the host and simulation used here and would set the
// simulator pointer back to the plain simulation. The feed takes that pointer over but is given
// the simulation to work with.
sim::flightgear::Feed& LivePanel::use_flightgear(std::uint16_t udp_port, std::uint16_t telnet_port) {
    feed_ = std::make_unique<sim::flightgear::Feed>(*host_, *simulation_);
    feed_->report = [this](const std::string& problem) { broadcast(to_browser::Error{"FlightGear: " + problem}); };
    host_->simulator = feed_.get();
    feed_udp_port_ = udp_port;
    feed_telnet_port_ = telnet_port;
    return *feed_;
}

// The configuration and scenario are read and checked before the old host is dropped, so an error
// in either leaves that host in place. Later failures leave a new, partly opened one, and the
// caller must not go on to use it.
bool LivePanel::open(const LivePanelOptions& options, std::string& error) {
    options_ = options;
    host::PanelConfig config;
    std::string config_text;
    if (!host::read_panel_config(options.panel_dir, config, error, &config_text)) return false;
    std::vector<host::ScenarioCommand> commands;
    if (!options.scenario_path.empty() && !host::parse_scenario(options.scenario_path, commands, error)) return false;
    // The page draws the panel's own gauges for as long as it runs: none may go.
    for (const host::ScenarioCommand& command : commands)
        if (command.words[0] == "kill") {
            error = command.where() + ": kill is not played on a live panel (its gauges stay on it)";
            return false;
        }
    host_.reset();   // one host runs at a time: the old one goes first
    host_ = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config, options.gauge_dirs));
    // The palette's gauges are made, drawn and killed before the panel's own are made.
    if (options.edit)
        for (PaletteGauge& g : PanelEditor::palette(*host_, palette_width_px))
            palette_.gauges.push_back({g.module, g.gauge, g.default_width_px, g.bitmap_width_px, g.bitmap_height_px,
                                       std::move(g.png)});
    if (!host::open_panel(*host_, config, layout_, error)) return false;
    if (layout_.windows.empty()) {
        error = config.path + ": the panel has no window to show";
        return false;
    }
    // Only the largest scale on offer is judged; it stands for all the smaller ones a page may
    // choose later.
    render::Options largest;
    largest.scale = *std::max_element(std::begin(frame_scales), std::end(frame_scales));
    if (!render::judge_drawing(layout_, largest, error)) {
        error = config.path + ": " + error;
        return false;
    }
    if (options.edit) editor_ = std::make_unique<PanelEditor>(*host_, layout_, config.path, config_text, config);
    simulation_ = std::make_unique<sim::Simulation>(*host_);
    host_->simulator = simulation_.get();
    host_->trace = &trace_;
    if (!options.scenario_path.empty()) {
        host::ScenarioRunner runner{*host_, trace_, scenario_errors_, {}};
        runner.simulator = simulation_.get();
        scenario_.emplace();
        // "runs/night.txt" becomes "night.txt". Without a slash, find_last_of gives npos, and npos
        // + 1 wraps to 0, which keeps the whole path.
        scenario_->name = options.scenario_path.substr(options.scenario_path.find_last_of('/') + 1);
        scenario_->player = std::make_unique<host::ScenarioPlayer>(runner, std::move(commands));
    }
    // One pass, so that every gauge has read what it reads before the first browser asks.
    one_pass();
    // The first pass's trace is thrown away and its values are recorded as already sent, so tick()
    // starts from differences. A page that connects gets the values themselves in panel_message().
    trace_.str("");
    variables_sent_ = variables_read();
    for (std::uint32_t id : variables_sent_) values_sent_[id] = host_->variable(id);
    return true;
}

// The client joins clients_ only after its panel message has been queued, so no broadcast can
// reach a page before the panel that it refers to.
LivePanel::ClientId LivePanel::connect(ClientOutbox& outbox) {
    const ClientId id = next_client_++;
    auto client = std::make_unique<Client>(Client{id, outbox, outbox.peer_is_loopback()});
    client->outbox.send_text(encode(panel_message()));
    if (editor_) client->outbox.send_text(encode(palette_));
    // The last of the log, as the pages already there show it.
    if (std::vector<std::string> lines = log_backlog_.lines(); !lines.empty()) {
        to_browser::Log backlog;
        backlog.lines = std::move(lines);
        backlog.backlog = true;
        client->outbox.send_text(encode(backlog));
    }
    clients_.emplace(id, std::move(client));
    // Scale 1 is the scale a new Client starts with. send_frames() walks painters_, so a client
    // whose scale has no painter would get no picture.
    painter(1);
    return id;
}

// Any held press ends with the client, and painters whose scale no remaining client uses are
// freed.
void LivePanel::disconnect(ClientId id) {
    clients_.erase(id);
    std::erase_if(painters_, [&](const auto& entry) {
        return std::none_of(clients_.begin(), clients_.end(),
                            [&](const auto& client) { return client.second->scale == entry.first; });
    });
}

// Makes the painter on first use, which is why some callers ignore the result. The lookup has
// already put an empty slot into painters_ by the time a sibling is sought, hence the null test in
// that loop.
render::PanelPainter& LivePanel::painter(int scale) {
    auto& slot = painters_[scale];
    if (!slot) {
        render::Options options;
        options.smooth = true;
        options.scale = scale;
        // Every scale paints on this thread: one set of converted art serves them all.
        const render::PanelPainter* sibling = nullptr;
        for (const auto& [other_scale, other] : painters_)
            if (other != nullptr) sibling = other.get();
        slot = std::make_unique<render::PanelPainter>(layout_, options, sibling);
    }
    return *slot;
}

void LivePanel::receive(ClientId id, std::string_view message) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    Client& client = *found->second;
    // Each message costs 1 from a budget that tick() refills by messages_per_pass, up to
    // message_burst. The client is told once when it runs dry, and again only after the budget has
    // been back at 1 or more.
    if (client.message_budget < 1) {
        if (!client.told_rate_limit)
            error(client, "too many messages: at most " + std::to_string(int(messages_per_pass * host::passes_per_second)) +
                              " a second; the rest are dropped");
        client.told_rate_limit = true;
        return;
    }
    client.message_budget -= 1;
    handle(client, message);
}

void LivePanel::error(Client& client, const std::string& message) {
    client.outbox.send_text(encode(to_browser::Error{message}));
}

void LivePanel::handle(Client& client, std::string_view message) {
    ParsedMessage parsed = parse_browser_message(message);
    if (!parsed.message) return error(client, parsed.error);
    std::visit([&](const auto& m) { on(client, m); }, *parsed.message);
}

void LivePanel::on(Client& client, const from_browser::View& view) { set_view(client, view.scale); }

void LivePanel::on(Client& client, const from_browser::Press& press) {
    // A new press ends the old one even if it lands on no gauge, so a client holds one press at
    // most.
    client.held.reset();
    const std::optional<GaugePoint> point = gauge_point(press.x, press.y, press.scale);
    if (!point) return;
    // The area is looked up before the click runs, so whether the press repeats depends on the
    // area as it was when pressed.
    const std::optional<host::MouseAreaAt> at = host_->mouse_area_at(*point->instance, point->x, point->y);
    host_->click(*point->instance, point->x, point->y, 0);
    if (at && at->repeats()) client.held = HeldPress{point->instance, point->x, point->y, 0};
    // Sent at once and marked as a press, so that what the click logged is not mixed into the
    // lines of the next pass.
    send_log(true);
}

void LivePanel::on(Client& client, const from_browser::Release&) { client.held.reset(); }

void LivePanel::on(Client& client, const from_browser::SetVariable& set) {
    // binary_search needs the sorted list that variables_read() returns. A variable is accepted if
    // some gauge has read it or if it has a name in the vocabulary.
    const std::vector<std::uint32_t> read = variables_read();
    if (!set.id_known || (!std::binary_search(read.begin(), read.end(), set.id) &&
                          vocabulary_name(host::host_variable_names(), set.id).empty()))
        return error(client, "set: no host variable " + set.id_as_sent + " on this panel");
    host_->set_variable(set.id, set.value);
    // This reports only variables in variables_sent_; a named variable that no gauge reads is set
    // without being echoed.
    send_values(false);
}

void LivePanel::on(Client&, const from_browser::SetFailure& fail) {
    host_->set_failure(fail.key, fail.on);
    broadcast(failures_message());
}

void LivePanel::on(Client& client, const from_browser::ScenarioControl& control) {
    if (!scenario_) return error(client, "scenario: none is playing; start panelview serve with --scenario FILE");
    // Action and speed are independent, and one message may carry both. Restarting also resumes a
    // paused scenario, and drops the fraction of a pass saved up at the old speed.
    if (control.action) switch (*control.action) {
        case from_browser::ScenarioAction::play: scenario_->playing = true; break;
        case from_browser::ScenarioAction::pause: scenario_->playing = false; break;
        case from_browser::ScenarioAction::restart:
            scenario_->player->restart();
            scenario_->pass_credit = 0;
            scenario_->playing = true;
            break;
        }
    if (control.speed) scenario_->speed = *control.speed;
    broadcast(scenario_message());
}

// ---- The editor

bool LivePanel::editing(Client& client, const char* what) {
    // On false the client has already been sent the reason, so callers simply return. Past this
    // test editor_ may be dereferenced.
    if (editor_) return true;
    error(client, std::string(what) + ": the panel is not being edited; start panelview serve with --edit");
    return false;
}

// Save and reload ask for more than the other edits do: the browser must be on the serving
// machine, unless the options allow any. Placing, adding, removing and restoring need only
// editing().
bool LivePanel::may_write(Client& client, const char* what) {
    if (!editing(client, what)) return false;
    if (client.loopback || options_.save_from_anywhere) return true;
    error(client, std::string(what) + ": only a browser on the machine that serves the panel may " + what +
                      " it (panelview serve --edit-from-anywhere allows any)");
    return false;
}

// Visible windows are stacked from the top down and hidden ones take no room. With heights 300 and
// 200 before it, a window starts at 500, or at 300 if the second of them is hidden.
std::int32_t LivePanel::window_top(std::size_t window) const {
    std::int32_t top = 0;
    for (std::size_t w = 0; w < window && w < layout_.windows.size(); ++w)
        if (layout_.windows[w].visible) top += layout_.windows[w].height;
    return top;
}

void LivePanel::on(Client& client, const from_browser::PlaceGauge& place) {
    if (!editing(client, "place")) return;
    // The page gives y from the top of the whole panel, the editor wants it from the top of the
    // gauge's window: 350 in a window that starts at 300 becomes 50. An id not found leaves window
    // 0, and place() is left to judge the id.
    std::size_t window = 0;
    for (const EditorGauge& g : editor_->gauges())
        if (g.id == place.id) window = g.window;
    std::string what;
    if (!editor_->place(place.id, place.box.x, place.box.y - window_top(window), place.box.width, place.box.height,
                        what))
        return error(client, "place: " + what);
    layout_changed();
}

void LivePanel::on(Client& client, const from_browser::AddGauge& add) {
    if (!editing(client, "add")) return;
    // Only a gauge of the palette: the page adds what it was offered, and its names go into panel.cfg.
    if (std::none_of(palette_.gauges.begin(), palette_.gauges.end(), [&](const to_browser::PaletteGauge& g) {
            return g.module == add.module && g.gauge == add.gauge;
        }))
        return error(client, "add: " + host::printable(add.module) + "!" + host::printable(add.gauge) +
                                 " is no gauge of the palette");
    // The vertical middle of the box picks the window. A box at y 290, 40 high, has its middle at
    // 310; if that window starts at 300, the editor is given y -10.
    std::int32_t top = 0;
    const auto window = editor_->window_at(add.box.y + add.box.height / 2, top);
    if (!window)
        return error(client, "add: the middle of " + std::to_string(add.box.x) + "," + std::to_string(add.box.y) +
                                 " " + std::to_string(add.box.width) + "x" + std::to_string(add.box.height) +
                                 " is in no window");
    std::uint32_t id = 0;
    std::string what;
    if (!editor_->add(*window, add.module, add.gauge, add.box.x, add.box.y - top, add.box.width, add.box.height, id,
                      what))
        return error(client, "add: " + what);
    // Only the page that asked gets its ref back, and it gets it ahead of the new gauge list, so
    // it can tell which gauge in that list is its own.
    client.outbox.send_text(encode(to_browser::Added{id, add.ref}));
    layout_changed();
}

void LivePanel::on(Client& client, const from_browser::RemoveGauge& remove) {
    if (!editing(client, "remove")) return;
    // A press held on the gauge ends with it.
    for (auto& [id, other] : clients_)
        if (other->held)
            if (const EditorGauge* g = editor_->gauge_of(other->held->instance); g && g->id == remove.id)
                other->held.reset();
    // By now no client holds a pointer to the instance. This covers every client, not just the one
    // that asked.
    std::string what;
    if (!editor_->remove(remove.id, what)) return error(client, "remove: " + what);
    layout_changed();
}

void LivePanel::on(Client& client, const from_browser::RestoreGauge& restore) {
    if (!editing(client, "restore")) return;
    std::string what;
    if (!editor_->restore(restore.id, what)) return error(client, "restore: " + what);
    layout_changed();
}

void LivePanel::on(Client& client, const from_browser::Save&) {
    if (!may_write(client, "save")) return;
    to_browser::Saved saved;
    saved.ok = editor_->save(saved.changed_on_disk, saved.message);
    // A failure concerns only the client that asked. A success goes to all, followed by the gauges
    // and edit state, since these carry the lines of the file and whether there are unsaved
    // changes.
    if (!saved.ok) return client.outbox.send_text(encode(saved));
    broadcast(saved);
    broadcast(to_browser::Editor{gauges_message(), edit_state()});
}

void LivePanel::on(Client& client, const from_browser::Reload&) {
    if (!may_write(client, "reload")) return;
    host::PanelConfig config;
    std::string text, what;
    if (!host::read_panel_config(options_.panel_dir, config, what, &text)) return error(client, "reload: " + what);
    // The panel as last read or saved, opened again should the file on disk not open.
    const host::PanelConfig previous_config = editor_->config();
    // These are copies because reopen() destroys the editor that they come from.
    const std::string previous_text = editor_->text();
    // The fallback brings back the panel as last read or saved, so edits not yet saved are lost
    // even when the reload fails. If the fallback fails too, the layout stays empty and there is
    // no editor, so later edits are refused.
    if (!reopen(config, text, what)) {
        std::string again;
        if (!reopen(previous_config, previous_text, again))
            what += "; and the panel as it was no longer opens either: " + again + " (restart panelview serve)";
        error(client, "reload: " + what);
    }
    // Every page starts again from the panel as it is now.
    const std::string panel = encode(panel_message());
    for (auto& [id, other] : clients_) {
        other->outbox.send_text(panel);
        other->needs_whole_frame = true;
        if (!layout_.windows.empty()) painter(other->scale);
    }
}

// Teardown goes from user to used: held presses point at instances, painters and editor work on
// the layout, and only then are the instances killed and the layout emptied. On failure both
// layout and editor are left empty, which the caller must handle.
bool LivePanel::reopen(const host::PanelConfig& config, const std::string& text, std::string& error) {
    for (auto& [id, other] : clients_) other->held.reset();
    painters_.clear();
    editor_.reset();
    for (const host::PanelWindow& window : layout_.windows)
        for (const host::PlacedGauge& g : window.gauges) host_->kill_instance(*g.instance);
    layout_ = host::Panel{};
    const std::size_t instances_before = host_->instances().size();   // a scenario's own gauges
    render::Options largest;
    largest.scale = *std::max_element(std::begin(frame_scales), std::end(frame_scales));
    if (!host::open_panel(*host_, config, layout_, error) || layout_.windows.empty() ||
        !render::judge_drawing(layout_, largest, error)) {
        // A panel without windows fails the test above with no text of its own, so an empty error
        // marks that case. The string must therefore come in empty.
        if (error.empty()) error = config.path + ": the panel has no window to show";
        // What the failed opening made goes with it.
        while (host_->instances().size() > instances_before) host_->kill_instance(*host_->instances().back());
        layout_ = host::Panel{};
        return false;
    }
    editor_ = std::make_unique<PanelEditor>(*host_, layout_, config.path, text, config);
    return true;
}

void LivePanel::layout_changed() {
    // The painters were made for the layout as it was.
    painters_.clear();
    // Each client's scale gets its painter back at once, because send_frames() serves only the
    // scales found in painters_.
    for (auto& [id, client] : clients_) {
        client->needs_whole_frame = true;
        painter(client->scale);
    }
    broadcast(to_browser::Editor{gauges_message(), edit_state()});
}

// Needs editor_ to be set; callers make sure of it first.
to_browser::EditState LivePanel::edit_state() const {
    return {editor_->findings(), editor_->dirty()};
}

// Turns a point of the scaled frame into a pixel of a gauge's background. At scale 2, (240, 700)
// is (120, 350) on the panel; below a window 300 high that is y 50 in the next. On a gauge at
// (100, 40), 60x60 with a 120x120 face, the result is x 20 * 120 / 60 = 40 and y 10 * 120 / 60 =
// 20.
std::optional<GaugePoint> LivePanel::gauge_point(double frame_x, double frame_y, double scale) const {
    // Written this way round, the test turns away NaN as well as zero and negative scales, before
    // the divisions.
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
            // A gauge without a background has no pixels to map to, so the press falls through to
            // whatever lies beneath it.
            if (face == nullptr) continue;
            GaugePoint point{g->instance};
            point.x = std::int32_t(std::floor((x - g->x) * face->width_px() / g->width));
            point.y = std::int32_t(std::floor((window_y - g->y) * face->height_px() / g->height));
            return point;
        }
    }
    return std::nullopt;
}

void LivePanel::repeat_held_presses() {
    for (auto& [id, client] : clients_) {
        if (!client->held) continue;
        HeldPress& held = *client->held;
        // The press itself has already clicked once. With a delay of 6 passes and a repeat every
        // 2, for instance, further clicks come at passes 6, 8 and 10.
        ++held.passes_held;
        if (held.passes_held >= repeat_delay_passes && (held.passes_held - repeat_delay_passes) % repeat_every_passes == 0)
            host_->click(*held.instance, held.x, held.y, 0);
    }
}

// A view change costs the browser's whole frame, and its scale's painter if new: one back to the
// scale shown costs nothing, and one asked for within view_change_every_passes of the last
// waits for the next pass after it (the latest asked for wins).
void LivePanel::set_view(Client& client, int scale) {
    // Cleared first, so that asking for the scale already shown cancels a waiting change. When
    // tick() offers a waiting scale too early, it is simply stored again below.
    client.wanted_scale = 0;
    if (scale == client.scale) return;
    if (passes_ - client.view_changed_pass < view_change_every_passes) {
        client.wanted_scale = scale;
        return;
    }
    client.view_changed_pass = passes_;
    client.scale = scale;
    client.needs_whole_frame = true;
    painter(scale);
    // Painters no browser looks at any more go.
    std::erase_if(painters_, [&](const auto& entry) {
        return std::none_of(clients_.begin(), clients_.end(),
                            [&](const auto& other) { return other.second->scale == entry.first; });
    });
}

// Repeated clicks come before the update, so the gauges see them in the same pass. passes_ counts
// scenario passes too, so intervals measured with it shorten as the scenario speeds up.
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
    // Speed is added up as credit, and each whole unit buys one scenario pass. At speed 4 a tick
    // plays four passes; at 0.5 every second tick plays one.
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
        // Leftover credit is dropped at the end. Comparing with was_finished announces the end
        // once, not on every later tick.
        if (scenario_->player->finished()) {
            scenario_->pass_credit = 0;
            if (!was_finished) broadcast(scenario_message());
        }
    }
    // The panel keeps running when the scenario is absent, paused, ended or short of credit: a
    // tick makes at least one pass.
    if (scenario_passes == 0) one_pass();

    send_log();
    const std::vector<std::uint32_t> read = variables_read();
    // The list is renewed before any values go out, because send_values() walks variables_sent_. A
    // variable new to the list has no entry in values_sent_ and so counts as changed.
    if (read != variables_sent_) {
        variables_sent_ = read;
        broadcast(variables_message());
    }
    if (passes_ % values_every_passes == 0) send_values(false);
    if (feed_) {
        // Once a second, and at once when FlightGear comes or goes.
        const bool connected = feed_->connected(feed_->clock ? feed_->clock() : 0);
        if (passes_ % host::passes_per_second == 0 || connected != feed_connected_sent_) {
            feed_connected_sent_ = connected;
            broadcast(feed_message());
        }
    }
    // Comparing against the last list sent catches failures switched by something other than a
    // page's request. Both lists follow the order of the name table, so they can be compared
    // directly.
    std::vector<std::uint32_t> failures;
    for (const host::VocabularyName& name : host::failure_key_names())
        if (host_->failure_active(name.value)) failures.push_back(name.value);
    if (failures != failures_sent_) {
        failures_sent_ = failures;
        broadcast(failures_message());
    }
    // Waiting view changes are tried before the frames go out, so one that is now due is painted
    // in this same tick.
    for (auto& [id, client] : clients_)
        if (client->wanted_scale != 0) set_view(*client, client->wanted_scale);
    send_frames();
}

// Takes what has been written since the last call and empties both streams, so each line is sent
// once. "a\nb\n" gives two lines and no empty third; a last line without a newline is kept as
// well.
void LivePanel::send_log(bool from_press) {
    const std::string written = trace_.str();
    const std::string errors = scenario_errors_.str();
    if (written.empty() && errors.empty()) return;
    trace_.str("");
    scenario_errors_.str("");
    to_browser::Log log;
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find('\n', start);
        log.lines.push_back(written.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    log.press = from_press;
    log.scenario_error = errors;
    if (from_press)
        log_backlog_.add(log.lines);
    else
        log_backlog_.add_pass(log.lines);
    // A page that connects later gets only the backlog's lines, not the scenario_error field, so
    // the error is stored there as a line.
    if (!errors.empty()) log_backlog_.add({"scenario stopped: " + errors});
    broadcast(log);
}

// Sends the values whose bits differ from those last sent, or all of them with `force`. Comparing
// bits also makes 0.0 and -0.0 count as different.
void LivePanel::send_values(bool force) {
    to_browser::Values values;
    for (std::uint32_t id : variables_sent_) {
        const double value = host_->variable(id);
        const auto sent = values_sent_.find(id);
        // NaN is never equal to itself: compare bits.
        if (!force && sent != values_sent_.end() && std::memcmp(&sent->second, &value, sizeof value) == 0) continue;
        values_sent_[id] = value;
        values.values.emplace_back(id, value);
    }
    if (!values.values.empty()) broadcast(values);
}

void LivePanel::send_frames() {
    for (auto& [painted_scale, painter] : painters_) {
        const int scale = painted_scale;
        // These boxes are not kept for a later tick, so each client at this scale must either be
        // sent them now or be marked for a whole frame.
        const std::vector<render::PixelBox> boxes = painter->paint();
        const render::Image& frame = painter->frame();
        auto piece = [&](const render::PixelBox& box) -> std::shared_ptr<const std::string> {
            const std::string png = render::encode_png(frame, box);
            if (png.empty()) return nullptr;
            // The PNG follows a header of five 32-bit numbers, lowest byte first, whatever the
            // host's byte order: a width of 300 is written as the bytes 2c 01 00 00.
            auto bytes = std::make_shared<std::string>(20, '\0');
            const std::uint32_t header[5] = {std::uint32_t(scale), std::uint32_t(box.x), std::uint32_t(box.y),
                                             std::uint32_t(box.width), std::uint32_t(box.height)};
            for (int i = 0; i < 5; ++i)
                for (int b = 0; b < 4; ++b) (*bytes)[i * 4 + b] = char((header[i] >> (8 * b)) & 0xff);
            *bytes += png;
            return bytes;
        };
        // Encoding waits until a client needs it and is done once per scale; the clients share the
        // same bytes through the pointers.
        std::vector<std::shared_ptr<const std::string>> pieces;
        bool pieces_made = false;
        std::shared_ptr<const std::string> whole;
        for (auto& [id, client] : clients_) {
            if (client->scale != scale) continue;
            // A slow connection skips frames instead of piling them up. Having missed some pieces,
            // it needs the whole picture once its queue has drained.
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

void LivePanel::broadcast(const PageMessage& message) {
    if (clients_.empty()) return;
    const std::string text = encode(message);
    for (auto& [id, client] : clients_) client->outbox.send_text(text);
}

// Several gauges may read the same variable, so duplicates are removed. The sorted order matters
// to callers: on(SetVariable) searches the list by halves, and tick() compares two lists element
// by element.
std::vector<std::uint32_t> LivePanel::variables_read() const {
    std::vector<std::uint32_t> ids;
    for (const auto& instance : host_->instances())
        ids.insert(ids.end(), instance->variables_read.begin(), instance->variables_read.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Uses the list last announced to the pages, whereas variables_api() gathers it afresh from the
// gauges, so the two can differ between ticks.
to_browser::Variables LivePanel::variables_message() const {
    to_browser::Variables message;
    for (std::uint32_t id : variables_sent_)
        message.variables.push_back(
            {id, std::string(vocabulary_name(host::host_variable_names(), id)), host_->variable(id)});
    return message;
}

std::string LivePanel::variables_api() const {
    to_browser::Variables variables;
    for (std::uint32_t id : variables_read())
        variables.variables.push_back(
            {id, std::string(vocabulary_name(host::host_variable_names(), id)), host_->variable(id)});
    return encode_variables_api(variables);
}

// Call only with feed_ set. Until a link has given the feed a clock, the time is taken as 0.
to_browser::Feed LivePanel::feed_message() const {
    const sim::flightgear::FeedStatus status = feed_->status(feed_->clock ? feed_->clock() : 0);
    to_browser::Feed message;
    message.connected = status.connected;
    message.datagrams_per_s = status.datagrams_per_s;
    message.last_age_s = status.last_age_s;
    message.accepted = status.accepted;
    message.rejected = status.rejected;
    message.last_rejection = status.last_rejection;
    message.aircraft = status.aircraft;
    message.telnet_connected = status.telnet_connected;
    message.telnet_problem = status.telnet_problem;
    message.udp_port = feed_udp_port_;
    message.telnet_port = feed_telnet_port_;
    return message;
}

to_browser::Failures LivePanel::failures_message() const {
    to_browser::Failures message;
    for (const host::VocabularyName& name : host::failure_key_names())
        message.failures.push_back({name.value, std::string(name.name), host_->failure_active(name.value)});
    return message;
}

to_browser::Scenario LivePanel::scenario_message() const {
    to_browser::Scenario message;
    if (!scenario_) return message;
    const host::ScenarioPlayer& player = *scenario_->player;
    // "ended" is tested first because the playing flag stays set when the scenario runs out.
    message.scenario = to_browser::ScenarioState{scenario_->name,
                                                 player.finished() ? "ended" : scenario_->playing ? "playing" : "paused",
                                                 scenario_->speed, player.commands_run(), player.command_count()};
    return message;
}

// Gauge positions are sent from the top of the whole panel, the frame that gauge_point() and
// on(PlaceGauge) convert back from. Hidden windows are left out and take no height, but w still
// counts them, so it remains an index into layout_.windows.
std::vector<to_browser::Gauge> LivePanel::gauges_message() const {
    std::vector<to_browser::Gauge> gauges;
    int top = 0;
    for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
        const host::PanelWindow& window = layout_.windows[w];
        if (!window.visible) continue;
        for (const host::PlacedGauge& g : window.gauges) {
            const host::GaugeInstance& instance = *g.instance;
            const host::Bitmap* face = instance.background_bitmap();
            to_browser::Gauge gauge;
            gauge.name = instance.name;
            // The record's name may be null, and a string must not be built from a null pointer;
            // the part after "!" is then empty.
            gauge.gauge = instance.module->name + "!" + (instance.record->name != nullptr ? instance.record->name : "");
            gauge.x = g.x;
            gauge.y = top + g.y;
            gauge.width = g.width;
            gauge.height = g.height;
            gauge.background_width = face != nullptr ? face->width_px() : 0;
            gauge.background_height = face != nullptr ? face->height_px() : 0;
            for (const host::MouseAreaAt& at : host_->mouse_areas(instance)) {
                const gauge::MouseArea& area = *at.area;
                gauge.areas.push_back({area.box.x, area.box.y, area.box.width, area.box.height,
                                       cursor_name(area.cursor), at.help_id, at.repeats(), area.event_id});
            }
            if (const EditorGauge* edited = editor_ ? editor_->gauge_of(&instance) : nullptr)
                gauge.edit = to_browser::GaugeEdit{edited->id, w, edited->line, edited->line_text, edited->findings};
            gauges.push_back(std::move(gauge));
        }
        top += window.height;
    }
    return gauges;
}

// The panel is as wide as its widest visible window and as high as all of them together: 400x300
// above 500x200 makes 500x500. Each window's own top is the height added up before it.
to_browser::Panel LivePanel::panel_message() const {
    to_browser::Panel message;
    message.passes_per_second = host::passes_per_second;
    message.repeat_delay_passes = repeat_delay_passes;
    message.repeat_every_passes = repeat_every_passes;
    int width = 0, height = 0;
    for (const host::PanelWindow& window : layout_.windows) {
        if (!window.visible) continue;
        message.windows.push_back({window.title, height, window.width, window.height});
        width = std::max(width, int(window.width));
        height += window.height;
    }
    message.width = width;
    message.height = height;
    message.gauges = gauges_message();
    message.variables = variables_message();
    message.failures = failures_message();
    message.scenario = scenario_message();
    if (feed_) message.feed = feed_message();
    if (editor_) message.edit = edit_state();
    return message;
}

}  // namespace web
