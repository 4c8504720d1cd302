// The live panel: one panel host with its simulation and, optionally, a scenario playing on it,
// shared by every browser attached. Browsers talk to it in JSON messages (the page's protocol,
// below); it answers them, sends each the pieces of the frame that changed at the scale it
// asked for, and the log of key events and panel commands as the trace words them.
//
// Everything here runs on one thread: the server's, which calls tick() host::passes_per_second
// times a second. The messages, both ways, are in messages.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/panel_config.h"
#include "host/core/panel_host.h"
#include "host/core/scenario.h"
#include "host/render/panel_painter.h"
#include "host/sim/flightgear.h"
#include "host/sim/simulation.h"
#include "log_backlog.h"
#include "messages.h"
#include "panel_editor.h"

namespace web {

// A browser's view changes at most once in this many passes (three a second): each costs a
// whole frame.
inline constexpr long long view_change_every_passes = 6;
// Each browser may send this many messages at once, and this many more each pass.
inline constexpr double message_burst = 90;
inline constexpr double messages_per_pass = 5;
// A held press on a repeating area fires again after this many passes, then every
// repeat_every_passes: the host's repeat rate (3 a second to start, then 9 a second).
inline constexpr int repeat_delay_passes = 6;
inline constexpr int repeat_every_passes = 2;
// A browser whose connection holds more unsent bytes than this misses frame pieces and gets
// the whole frame once it has caught up.
inline constexpr std::size_t max_queued_frame_bytes = 4 << 20;
// Values of the variables go out every few passes, only those that changed.
inline constexpr int values_every_passes = 3;

// Where messages to one browser go; the server queues them on its connection.
class ClientOutbox {
public:
    virtual ~ClientOutbox() = default;
    virtual void send_text(std::string json) = 0;
    virtual void send_binary(std::shared_ptr<const std::string> bytes) = 0;
    virtual std::size_t queued_bytes() const = 0;
    // Whether the browser is on this machine: only those may save an edited panel.
    virtual bool peer_is_loopback() const { return false; }
};

struct LivePanelOptions {
    std::string panel_dir;                  // its panel.cfg
    std::vector<std::string> gauge_dirs;    // after the panel's own folder
    std::string scenario_path;              // empty: none
    bool edit = false;                      // the page may place the gauges and save panel.cfg
    bool save_from_anywhere = false;        // not only browsers on this machine may save
};

// A gauge's background pixel under a point of the panel.
struct GaugePoint {
    host::GaugeInstance* instance = nullptr;
    std::int32_t x = 0, y = 0;
};

// The scenario given to the panel, as it plays.
struct PlayingScenario {
    std::string name;
    std::unique_ptr<host::ScenarioPlayer> player;
    bool playing = true;
    double speed = 1;          // scenario passes a pass of time
    double pass_credit = 0;    // the part of a scenario pass owed
};

class LivePanel {
public:
    using ClientId = std::uint64_t;

    LivePanel();
    ~LivePanel();
    LivePanel(const LivePanel&) = delete;
    LivePanel& operator=(const LivePanel&) = delete;

    // Opens the panel and reads the scenario; false with "what is wrong" in `error`.
    bool open(const LivePanelOptions& options, std::string& error);

    // A browser attached: it is sent the panel's description, then frames at scale 1 until it
    // says which scale it wants.
    ClientId connect(ClientOutbox& outbox);
    void disconnect(ClientId client);
    // One message from a browser; errors are answered to it alone.
    void receive(ClientId client, std::string_view message);
    // One pass of time (1/18 s): the scenario's passes as its speed says, else one pass; then
    // the log, the values and the frames go out.
    void tick();

    // The gauge drawn topmost at pixel (x, y) of a frame painted at `scale`, and the pixel of
    // its background there; none where no gauge is.
    std::optional<GaugePoint> gauge_point(double frame_x, double frame_y, double scale) const;

    host::PanelHostCore& host() { return *host_; }
    const host::Panel& layout() const { return layout_; }
    // The editor, with options.edit; null otherwise.
    const PanelEditor* editor() const { return editor_.get(); }
    std::size_t client_count() const { return clients_.size(); }
    // Every host variable some gauge of the panel has read, ascending.
    std::vector<std::uint32_t> variables_read() const;
    // GET /api/variables: those variables with their values now.
    std::string variables_api() const;

    // From now on FlightGear's feed flies the panel (its link delivers the datagrams and the
    // writes); the page is told the feed's state, `udp_port` and `telnet_port` for its text.
    sim::flightgear::Feed& use_flightgear(std::uint16_t udp_port, std::uint16_t telnet_port);

private:
    struct Client;
    struct HeldPress {
        host::GaugeInstance* instance = nullptr;
        std::int32_t x = 0, y = 0;
        long passes_held = 0;
    };

    void handle(Client& client, std::string_view message);
    // One handler for each kind of message from a browser.
    void on(Client& client, const from_browser::View& view);
    void on(Client& client, const from_browser::Press& press);
    void on(Client& client, const from_browser::Release& release);
    void on(Client& client, const from_browser::SetVariable& set);
    void on(Client& client, const from_browser::SetFailure& fail);
    void on(Client& client, const from_browser::ScenarioControl& control);
    void on(Client& client, const from_browser::PlaceGauge& place);
    void on(Client& client, const from_browser::AddGauge& add);
    void on(Client& client, const from_browser::RemoveGauge& remove);
    void on(Client& client, const from_browser::RestoreGauge& restore);
    void on(Client& client, const from_browser::Save& save);
    void on(Client& client, const from_browser::Reload& reload);
    // Whether `client` may edit (`what` names the message in the error), and save or reload.
    bool editing(Client& client, const char* what);
    bool may_write(Client& client, const char* what);
    // The running panel's gauges replaced by those of `config`, read from `text`, and a new
    // editor on them; false with none (and no layout) when it does not open.
    bool reopen(const host::PanelConfig& config, const std::string& text, std::string& error);
    // After an edit: new painters for the new layout, every browser told.
    void layout_changed();
    std::int32_t window_top(std::size_t window) const;
    void error(Client& client, const std::string& message);
    void repeat_held_presses();
    void set_view(Client& client, int scale);
    void one_pass();
    // The trace since the last call; `from_press`: what a press did at once, not a pass.
    void send_log(bool from_press = false);
    void send_values(bool force);
    void send_frames();
    void broadcast(const PageMessage& message);
    to_browser::Panel panel_message() const;
    to_browser::Variables variables_message() const;
    to_browser::Failures failures_message() const;
    to_browser::Scenario scenario_message() const;
    to_browser::Feed feed_message() const;
    std::vector<to_browser::Gauge> gauges_message() const;
    to_browser::EditState edit_state() const;
    render::PanelPainter& painter(int scale);

    std::unique_ptr<host::PanelHostCore> host_;
    std::unique_ptr<sim::Simulation> simulation_;
    std::unique_ptr<sim::flightgear::Feed> feed_;
    std::uint16_t feed_udp_port_ = 0, feed_telnet_port_ = 0;
    bool feed_connected_sent_ = false;
    host::Panel layout_;
    std::ostringstream trace_;
    LogBacklog log_backlog_;                 // for a browser that joins
    std::ostringstream scenario_errors_;
    std::optional<PlayingScenario> scenario_;
    std::map<ClientId, std::unique_ptr<Client>> clients_;
    LivePanelOptions options_;
    std::unique_ptr<PanelEditor> editor_;
    to_browser::Palette palette_;            // made once, at opening
    ClientId next_client_ = 1;
    std::map<int, std::unique_ptr<render::PanelPainter>> painters_;
    std::vector<std::uint32_t> variables_sent_;
    std::map<std::uint32_t, double> values_sent_;
    std::vector<std::uint32_t> failures_sent_;
    long long passes_ = 0;
};

}  // namespace web
