// The live panel's handling of browsers' messages, on the default panel: errors answered and
// survived, presses mapped to the right background pixel at every scale, held presses
// repeating, frames and values shared by several browsers, the scenario's controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/web/live_panel.h"
#include "host/web/page_assets.h"
#include "host/web/server.h"

namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Collects what the panel sends one browser.
class RecordingOutbox final : public web::ClientOutbox {
public:
    void send_text(std::string text) override { texts.push_back(json::parse(text)); }
    void send_binary(std::shared_ptr<const std::string> bytes) override { pieces.push_back(std::move(bytes)); }
    std::size_t queued_bytes() const override { return queued; }
    bool peer_is_loopback() const override { return loopback; }

    std::vector<json> of_type(const std::string& type) const {
        std::vector<json> found;
        for (const json& text : texts)
            if (text["type"] == type) found.push_back(text);
        return found;
    }
    std::string log() const {
        std::string lines;
        for (const json& message : of_type("log"))
            for (const json& line : message["lines"]) lines += line.get<std::string>() + "\n";
        return lines;
    }
    // How many lines of the log are `line` (the direction finder sends its tuning by itself).
    int log_count(const std::string& line) const {
        const std::string lines = "\n" + log();
        int count = 0;
        for (std::size_t at = lines.find("\n" + line + "\n"); at != std::string::npos;
             at = lines.find("\n" + line + "\n", at + 1))
            ++count;
        return count;
    }
    void clear() {
        texts.clear();
        pieces.clear();
    }

    std::vector<json> texts;
    std::vector<std::shared_ptr<const std::string>> pieces;
    std::size_t queued = 0;
    bool loopback = true;
};

struct PieceHeader {
    std::uint32_t scale, x, y, width, height;
};

PieceHeader header_of(const std::string& piece) {
    std::uint32_t words[5] = {};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) words[i] |= std::uint32_t(std::uint8_t(piece[i * 4 + b])) << (8 * b);
    return {words[0], words[1], words[2], words[3], words[4]};
}

class LivePanelTest : public ::testing::Test {
protected:
    void open(const std::string& scenario = "") {
        std::string error;
        ASSERT_TRUE(panel_.open({DEFAULT_PANEL_DIR, {GAUGE_DIR}, scenario}, error)) << error;
        client_ = panel_.connect(browser_);
    }
    void say(const json& message) { panel_.receive(client_, message.dump()); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) panel_.tick();
    }
    const host::PlacedGauge& placed(const std::string& gauge_name) const {
        for (const host::PanelWindow& window : panel_.layout().windows)
            for (const host::PlacedGauge& g : window.gauges)
                if (g.instance->record->name == gauge_name) return g;
        throw std::runtime_error("no gauge " + gauge_name);
    }
    // The frame point, at `scale`, of the middle of background pixel (x, y) of a gauge.
    static std::pair<double, double> frame_point(const host::PlacedGauge& g, int x, int y, double scale) {
        const host::Bitmap& face = *g.instance->background_bitmap();
        return {(g.x + (x + 0.5) * g.width / face.width_px()) * scale,
                (g.y + (y + 0.5) * g.height / face.height_px()) * scale};
    }
    void press(const std::string& gauge_name, int x, int y, double scale) {
        const auto [fx, fy] = frame_point(placed(gauge_name), x, y, scale);
        say({{"type", "press"}, {"x", fx}, {"y", fy}, {"scale", scale}});
    }

    web::LivePanel panel_;
    RecordingOutbox browser_;
    web::LivePanel::ClientId client_ = 0;
};

// A browser that connects is told the panel: its size, its gauges with their mouse areas, the
// variables its gauges read (names from the framework's vocabulary), the failure switches.
TEST_F(LivePanelTest, ANewBrowserIsToldThePanel) {
    open();
    ASSERT_EQ(browser_.texts.size(), 1u);
    const json& panel = browser_.texts[0];
    EXPECT_EQ(panel["type"], "panel");
    EXPECT_EQ(panel["width"], 1100);
    EXPECT_EQ(panel["gauges"].size(), 16u);
    json autopilot;
    for (const json& g : panel["gauges"])
        if (g["gauge"] == "Velmora!Velmora") autopilot = g;
    ASSERT_FALSE(autopilot.is_null());
    EXPECT_THAT(autopilot["areas"].dump(), HasSubstr(R"("cursor":"increase","event":0,"height":16,"help_id":0,"repeats":true,"width":23,"x":83,"y":17)"));
    std::map<std::uint32_t, std::string> variables;
    for (const json& v : panel["variables"]) variables[v["id"]] = v["name"];
    EXPECT_EQ(variables[61], "airspeed_kt");
    EXPECT_EQ(variables[109], "autopilot_altitude_preselect_ft");
    EXPECT_EQ(variables.count(1000), 0u) << "east_m is the simulation's, read by no gauge";
    EXPECT_THAT(panel["failures"].dump(), HasSubstr(R"({"key":6,"name":"pitot","on":false})"));
    EXPECT_TRUE(panel["scenario"].is_null());
}

// Every gauge, at every scale frames are painted at: the middle of a background pixel, drawn
// at `scale`, maps back to that pixel of that gauge (the topmost where gauges overlap).
TEST_F(LivePanelTest, FramePointsMapToTheirGaugesBackgroundPixelAtEveryScale) {
    open();
    int checked = 0;
    for (double scale : {1.0, 2.0, 3.0}) {
        for (const host::PanelWindow& window : panel_.layout().windows)
            for (const host::PlacedGauge& g : window.gauges) {
                const host::Bitmap& face = *g.instance->background_bitmap();
                for (const auto& [x, y] : {std::pair{face.width_px() / 2, face.height_px() / 2}, std::pair{0, 0},
                                           std::pair{face.width_px() - 1, face.height_px() - 1}}) {
                    const auto [fx, fy] = frame_point(g, x, y, scale);
                    const auto point = panel_.gauge_point(fx, fy, scale);
                    ASSERT_TRUE(point.has_value()) << g.instance->name << " at " << scale;
                    if (point->instance != g.instance) continue;   // under a gauge drawn later
                    EXPECT_EQ(point->x, x) << g.instance->name << " at scale " << scale;
                    EXPECT_EQ(point->y, y) << g.instance->name << " at scale " << scale;
                    ++checked;
                }
            }
    }
    EXPECT_GT(checked, 16 * 3 * 2);
    EXPECT_FALSE(panel_.gauge_point(2, 2, 1).has_value()) << "the panel's corner holds no gauge";
    EXPECT_FALSE(panel_.gauge_point(1e6, 1e6, 2).has_value());
}

// The autopilot's ALTITUDE window: its right half raises the pre-select (65892), its left half
// lowers it (65893), pressed at scale 1 and at scale 2; the simulation steps variable 109.
TEST_F(LivePanelTest, PressesReachTheAreaUnderThemAtScaleOneAndTwo) {
    open();
    press("Velmora", 94, 24, 2);   // right half
    ticks(1);
    EXPECT_THAT(browser_.log(), HasSubstr("event 65892 0\n"));
    EXPECT_THAT(browser_.log(), HasSubstr("sim 109 100\n"));
    say({{"type", "release"}});
    browser_.clear();
    press("Velmora", 83, 17, 1);   // the right half's first pixel
    say({{"type", "release"}});
    press("Velmora", 81, 32, 1);   // the left half's last pixel
    say({{"type", "release"}});
    press("Velmora", 82, 24, 1);   // between the halves
    say({{"type", "release"}});
    ticks(1);
    EXPECT_EQ(browser_.log_count("event 65892 0"), 1);
    EXPECT_EQ(browser_.log_count("event 65893 0"), 1);
    EXPECT_DOUBLE_EQ(panel_.host().variable(109), 100);
}

// Held on a repeating area the press fires again at the host's repeat rate until released;
// held on a push button it fires once.
TEST_F(LivePanelTest, HeldPressesRepeatOnlyOnRepeatingAreas) {
    open();
    press("Velmora", 94, 24, 1);
    const int held_passes = web::repeat_delay_passes + 4 * web::repeat_every_passes;
    ticks(held_passes);
    say({{"type", "release"}});
    ticks(20);
    EXPECT_EQ(browser_.log_count("event 65892 0"), 1 + 5);   // the press, a repeat at the delay, four more
    browser_.clear();
    press("Velmora", 145, 41, 1);   // Pwr, fires once
    ticks(20);
    EXPECT_EQ(browser_.log_count("event 65580 0"), 1);
    EXPECT_EQ(browser_.log_count("sim 103 1"), 1);
}

struct BadMessage {
    std::string message;
    std::string error;
};

void PrintTo(const BadMessage& bad, std::ostream* out) { *out << bad.message.substr(0, 60); }

class BadMessageTest : public LivePanelTest, public ::testing::WithParamInterface<BadMessage> {};

// Each bad message gets one error naming what is wrong and changes nothing; the next good
// message is served as usual.
TEST_P(BadMessageTest, IsAnsweredWithAnErrorAndTheBrowserIsStillServed) {
    open();
    browser_.clear();
    panel_.receive(client_, GetParam().message);
    ASSERT_EQ(browser_.texts.size(), 1u);
    EXPECT_EQ(browser_.texts[0]["type"], "error");
    EXPECT_THAT(browser_.texts[0]["message"].get<std::string>(), HasSubstr(GetParam().error));
    EXPECT_DOUBLE_EQ(panel_.host().variable(61), 0);
    say({{"type", "set"}, {"id", 61}, {"value", 250}});
    EXPECT_DOUBLE_EQ(panel_.host().variable(61), 250);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadMessageTest,
    ::testing::Values(
        BadMessage{"{\"type\":\"set\",", "malformed message"}, BadMessage{"\xff\xfe", "malformed message"},
        BadMessage{"[1,2]", "malformed message"}, BadMessage{"{\"id\":61}", "without a \"type\""},
        BadMessage{"{\"type\":\"fly\"}", "unknown message type \"fly\""},
        BadMessage{"{\"type\":\"set\",\"id\":61,\"value\":1,\"pad\":\"" + std::string(5000, 'x') + "\"}",
                   "bytes refused: at most 4096"},
        BadMessage{"{\"type\":\"set\",\"id\":4242,\"value\":1}", "no host variable 4242 on this panel"},
        BadMessage{"{\"type\":\"set\",\"id\":\"airspeed_kts\",\"value\":1}", "no host variable \"airspeed_kts\""},
        BadMessage{"{\"type\":\"set\",\"id\":61,\"value\":\"fast\"}", "value must be a number"},
        BadMessage{"{\"type\":\"set\",\"id\":-61,\"value\":1}", "no host variable -61"},
        BadMessage{"{\"type\":\"fail\",\"key\":999,\"on\":true}", "known failure key"},
        BadMessage{"{\"type\":\"view\",\"scale\":5}", "scale must be 1, 2 or 3"},
        BadMessage{"{\"type\":\"press\",\"x\":10,\"y\":10}", "press: x, y and a scale"},
        BadMessage{"{\"type\":\"press\",\"x\":1e400,\"y\":10,\"scale\":1}", "malformed message"},
        BadMessage{"{\"type\":\"scenario\",\"action\":\"play\"}", "none is playing"}));

// Host variables by number or by name, NaN too; every browser attached sees the values, the
// failures and the log.
TEST_F(LivePanelTest, SeveralBrowsersShareOnePanel) {
    open();
    RecordingOutbox second;
    const auto second_id = panel_.connect(second);
    say({{"type", "set"}, {"id", "airspeed_kt"}, {"value", 320}});
    panel_.receive(second_id, R"({"type":"set","id":76,"value":"nan"})");
    say({{"type", "fail"}, {"key", "pitot"}, {"on", true}});
    EXPECT_DOUBLE_EQ(panel_.host().variable(61), 320);
    EXPECT_TRUE(std::isnan(panel_.host().variable(76)));
    EXPECT_TRUE(panel_.host().failure_active(6));
    for (RecordingOutbox* browser : {&browser_, &second}) {
        std::string values;
        for (const json& message : browser->of_type("values")) values += message["values"].dump();
        EXPECT_THAT(values, HasSubstr("[61,320.0]"));
        EXPECT_THAT(values, HasSubstr("[76,\"nan\"]"));
        ASSERT_FALSE(browser->of_type("failures").empty());
        EXPECT_THAT(browser->of_type("failures").back().dump(), HasSubstr(R"({"key":6,"name":"pitot","on":true})"));
    }
    panel_.disconnect(second_id);
    EXPECT_EQ(panel_.client_count(), 1u);
    press("Velmora", 94, 24, 1);
    ticks(1);
    EXPECT_THAT(browser_.log(), HasSubstr("event 65892 0"));
}

// A browser that joins late is sent the last of the log, as the pages already there show it: a
// press's lines whole, a pass's lines less those the pass before logged too; newest last.
TEST_F(LivePanelTest, ABrowserThatJoinsIsSentTheLastOfTheLog) {
    open(DEMO_FLIGHT);
    for (int i = 0; i < 40; ++i) {
        press("Velmora", 94 - i % 2 * 13, 24, 1);   // the right half, the left half
        say({{"type", "release"}});
        ticks(1);
    }
    std::vector<std::string> shown, previous_pass;
    for (const json& message : browser_.of_type("log")) {
        const auto lines = message["lines"].get<std::vector<std::string>>();
        for (const std::string& line : lines)
            if (message["press"] || std::find(previous_pass.begin(), previous_pass.end(), line) == previous_pass.end())
                shown.push_back(line);
        if (!message["press"]) previous_pass = lines;
    }
    ASSERT_GT(shown.size(), web::LogBacklog::max_lines);

    RecordingOutbox late;
    panel_.connect(late);
    ASSERT_GE(late.texts.size(), 2u);
    EXPECT_EQ(late.texts[0]["type"], "panel");
    const json& backlog = late.texts[1];
    EXPECT_EQ(backlog["type"], "log");
    EXPECT_EQ(backlog["backlog"], true);
    EXPECT_EQ(backlog["lines"].get<std::vector<std::string>>(),
              std::vector<std::string>(shown.end() - web::LogBacklog::max_lines, shown.end()));
}

TEST(LogBacklogTest, KeepsWhatAPageShowsWithinItsBounds) {
    web::LogBacklog backlog;
    backlog.add_pass({"sim 1 0", "sim 2 0"});
    backlog.add_pass({"sim 1 0", "sim 2 0", "event 3 0"});   // only the new line
    backlog.add({"event 4 0", "event 4 0"});                   // a press: whole
    backlog.add_pass({"sim 1 0"});                              // the pass before logged it
    EXPECT_EQ(backlog.lines(), (std::vector<std::string>{"sim 1 0", "sim 2 0", "event 3 0", "event 4 0", "event 4 0"}));
    // Long lines: bounded by bytes before lines, oldest dropped.
    for (int i = 0; i < 40; ++i) backlog.add({std::string(1000, 'a' + i % 26)});
    const std::vector<std::string> lines = backlog.lines();
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    EXPECT_LE(bytes, web::LogBacklog::max_bytes);
    EXPECT_EQ(lines.size(), web::LogBacklog::max_bytes / 1000);
    EXPECT_EQ(lines.back(), std::string(1000, 'a' + 39 % 26));
}

// The first frame is whole, at the scale the browser asked for; a browser whose connection is
// backed up misses pieces and is sent the whole frame again once it has caught up.
TEST_F(LivePanelTest, FramesAreSentWholeFirstThenAsChangedPieces) {
    open();
    ticks(1);
    ASSERT_EQ(browser_.pieces.size(), 1u);
    PieceHeader whole = header_of(*browser_.pieces[0]);
    EXPECT_EQ(whole.scale, 1u);
    EXPECT_EQ(whole.x, 0u);
    EXPECT_EQ(whole.width, 1100u);
    EXPECT_EQ(browser_.pieces[0]->substr(20, 8), "\x89PNG\r\n\x1a\n");

    say({{"type", "view"}, {"scale", 2}});
    browser_.clear();
    say({{"type", "set"}, {"id", 61}, {"value", 300}});
    ticks(1);
    ASSERT_FALSE(browser_.pieces.empty());
    whole = header_of(*browser_.pieces[0]);
    EXPECT_EQ(whole.scale, 2u);
    EXPECT_EQ(whole.width, 2200u);

    browser_.clear();
    const host::PlacedGauge& airspeed = placed("Linmore");
    say({{"type", "set"}, {"id", 61}, {"value", 150}});
    ticks(1);
    bool airspeed_piece = false;
    for (const auto& piece : browser_.pieces) {
        const PieceHeader h = header_of(*piece);
        EXPECT_EQ(h.scale, 2u);
        EXPECT_LT(h.width, 2200u) << "only what changed";
        // The needle's pieces lie on the airspeed dial.
        if (h.x < std::uint32_t((airspeed.x + airspeed.width) * 2) && h.x + h.width > std::uint32_t(airspeed.x * 2) &&
            h.y < std::uint32_t((airspeed.y + airspeed.height) * 2) && h.y + h.height > std::uint32_t(airspeed.y * 2))
            airspeed_piece = true;
    }
    EXPECT_TRUE(airspeed_piece);

    browser_.clear();
    browser_.queued = web::max_queued_frame_bytes + 1;
    say({{"type", "set"}, {"id", 61}, {"value", 200}});
    ticks(3);
    EXPECT_TRUE(browser_.pieces.empty());
    browser_.queued = 0;
    ticks(1);
    ASSERT_EQ(browser_.pieces.size(), 1u);
    EXPECT_EQ(header_of(*browser_.pieces[0]).width, 2200u);
}

// A flood of messages: the first burst is served, then one error says the rest are dropped;
// after some passes the browser is served again.
TEST_F(LivePanelTest, MessagesBeyondTheRateAreDropped) {
    open();
    browser_.clear();
    for (int i = 0; i < 200; ++i) say({{"type", "set"}, {"id", 61}, {"value", i}});
    EXPECT_DOUBLE_EQ(panel_.host().variable(61), web::message_burst - 1);
    ASSERT_EQ(browser_.of_type("error").size(), 1u);
    EXPECT_THAT(browser_.of_type("error")[0]["message"].get<std::string>(), HasSubstr("too many messages"));
    ticks(2);
    say({{"type", "set"}, {"id", 61}, {"value", 7}});
    EXPECT_DOUBLE_EQ(panel_.host().variable(61), 7);
}

// The demo flight played pass by pass: paused it stands still, at speed 2 it runs two passes a
// tick, restarted it begins again.
TEST_F(LivePanelTest, TheScenarioPlaysPausesAndChangesSpeed) {
    open(DEMO_FLIGHT);
    EXPECT_EQ(browser_.texts[0]["scenario"]["state"], "playing");
    ticks(10);
    EXPECT_DOUBLE_EQ(panel_.host().variable(1), 11);   // the pass open() runs, then one a tick
    EXPECT_DOUBLE_EQ(panel_.host().variable(86), 60) << "the flight set the heading";
    say({{"type", "scenario"}, {"action", "pause"}});
    const std::size_t commands_run = browser_.of_type("scenario").back()["scenario"]["command"];
    ticks(10);
    say({{"type", "scenario"}, {"speed", 2}, {"action", "play"}});
    EXPECT_EQ(browser_.of_type("scenario").back()["scenario"]["command"], commands_run) << "paused, nothing ran";
    const double tick_before = panel_.host().variable(1);
    ticks(5);
    EXPECT_DOUBLE_EQ(panel_.host().variable(1), tick_before + 10);
    EXPECT_EQ(browser_.of_type("scenario").back()["scenario"]["speed"], 2.0);
    say({{"type", "scenario"}, {"action", "restart"}});
    EXPECT_EQ(browser_.of_type("scenario").back()["scenario"]["command"], 0);
}

// Only the page's own files are served, by their exact names; no path leads anywhere else.
TEST(PageAssetsTest, OnlyThePagesOwnFilesAreFound) {
    for (const char* target : {"/", "/index.html", "/app.js", "/style.css?v=2"}) {
        const web::PageAsset* asset = web::find_page_asset(target);
        ASSERT_NE(asset, nullptr) << target;
        EXPECT_GT(asset->size, 100u) << target;
    }
    EXPECT_THAT(web::find_page_asset("/")->body(), HasSubstr("<script src=\"/app.js\">"));
    EXPECT_EQ(std::string(web::find_page_asset("/app.js")->content_type), "text/javascript; charset=utf-8");
    // The icon, also where a browser asks for it unprompted.
    for (const char* target : {"/favicon.svg", "/favicon.ico"}) {
        const web::PageAsset* icon = web::find_page_asset(target);
        ASSERT_NE(icon, nullptr) << target;
        EXPECT_EQ(std::string(icon->content_type), "image/svg+xml") << target;
        EXPECT_THAT(icon->body(), HasSubstr("<svg")) << target;
    }
    for (const char* target : {"", "/APP.JS", "/../app.js", "/page/app.js", "/app.js/", "//app.js", "/%61pp.js",
                               "/panel.cfg", "/etc/passwd", "app.js"})
        EXPECT_EQ(web::find_page_asset(target), nullptr) << target;
}

// A scenario that kills a gauge is refused before anything runs: the page keeps drawing every
// gauge of the panel.
TEST(LivePanelOpenTest, RefusesScenariosThatKillGauges) {
    const std::string path = ::testing::TempDir() + "/kills.scn";
    std::ofstream(path) << "update 2\nkill Velmora\n";
    web::LivePanel panel;
    std::string error;
    EXPECT_FALSE(panel.open({DEFAULT_PANEL_DIR, {GAUGE_DIR}, path}, error));
    EXPECT_EQ(error, path + ":2: kill is not played on a live panel (its gauges stay on it)");
}

// ---------------------------------------------------------------------------------------------
// The editor (panelview serve --edit), on a copy of the default panel.

class PanelEditTest : public ::testing::Test {
protected:
    PanelEditTest()
        : dir_(std::filesystem::path(::testing::TempDir()) /
               ("edit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const char* name : {"panel.cfg", "panel.bmp"})
            std::filesystem::copy_file(std::filesystem::path(DEFAULT_PANEL_DIR) / name, dir_ / name);
        original_ = file("panel.cfg");
        web::LivePanelOptions options{dir_.string(), {GAUGE_DIR}, ""};
        options.edit = true;
        std::string error;
        EXPECT_TRUE(panel_.open(options, error)) << error;
        first_ = panel_.connect(browser_);
        second_.loopback = false;
        second_id_ = panel_.connect(second_);
    }
    ~PanelEditTest() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void say(const json& message, web::LivePanel::ClientId from = 0) {
        panel_.receive(from ? from : first_, message.dump());
    }
    // The gauges of the last "editor" or "panel" message a browser got.
    static json gauges(const RecordingOutbox& browser) {
        for (auto message = browser.texts.rbegin(); message != browser.texts.rend(); ++message)
            if ((*message)["type"] == "editor" || (*message)["type"] == "panel") return (*message)["gauges"];
        return json::array();
    }
    // One of them, by Module!Gauge.
    static json gauge(const RecordingOutbox& browser, const std::string& name) {
        for (const json& g : gauges(browser))
            if (g["gauge"] == name) return g;
        return nullptr;
    }
    // The lines of `text` that differ from the original's, as "LINE: text".
    std::vector<std::string> changed_lines(const std::string& text) const {
        std::vector<std::string> before, after, changed;
        std::istringstream a(original_), b(text);
        for (std::string line; std::getline(a, line);) before.push_back(line);
        for (std::string line; std::getline(b, line);) after.push_back(line);
        for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i)
            if (i >= before.size() || i >= after.size() || before[i] != after[i])
                changed.push_back(std::to_string(i + 1) + ": " + (i < after.size() ? after[i] : "(none)"));
        return changed;
    }

    std::filesystem::path dir_;
    std::string original_;
    web::LivePanel panel_;
    RecordingOutbox browser_, second_;
    web::LivePanel::ClientId first_ = 0, second_id_ = 0;
};

// A move by one browser is seen by both, with the gauge's new line of panel.cfg and the
// findings of the check as the gauge now lies; saving writes that one line, the old file kept.
TEST_F(PanelEditTest, AMoveIsSharedCheckedAndSavedAsOneLine) {
    const json radio = gauge(browser_, "Oskavel!Oskavel");
    ASSERT_FALSE(radio.is_null());
    EXPECT_EQ(radio["line_text"], "gauge06=Oskavel!Oskavel, 936, 24, 138");
    EXPECT_EQ(radio["findings"], json::array());
    // Onto the variometer beside it.
    say({{"type", "place"}, {"id", radio["id"]}, {"x", 850}, {"y", 30}, {"width", 138}, {"height", 138}});
    for (const RecordingOutbox* browser : {&browser_, &second_}) {
        const json moved = gauge(*browser, "Oskavel!Oskavel");
        EXPECT_EQ(moved["x"], 850);
        EXPECT_EQ(moved["line_text"], "gauge06=Oskavel!Oskavel, 850, 30, 138");
        ASSERT_EQ(moved["findings"].size(), 1u) << moved.dump();
        EXPECT_THAT(moved["findings"][0].get<std::string>(),
                    HasSubstr("panel.cfg:22: gauge06=Oskavel!Oskavel: overlaps gauge05=Quenrik!Ostrelle (line 21)"));
        EXPECT_TRUE(browser->of_type("editor").back()["edit"]["dirty"]);
    }
    EXPECT_EQ(panel_.layout().windows[0].gauges[6].x, 850);
    // The second browser is not on this machine: it may edit, not save.
    say({{"type", "save"}}, second_id_);
    EXPECT_THAT(second_.of_type("error").back()["message"].get<std::string>(), HasSubstr("only a browser on the machine"));
    EXPECT_EQ(file("panel.cfg"), original_);
    say({{"type", "save"}});
    ASSERT_FALSE(browser_.of_type("saved").empty());
    EXPECT_TRUE(browser_.of_type("saved").back()["ok"]) << browser_.of_type("saved").back().dump();
    EXPECT_EQ(changed_lines(file("panel.cfg")), (std::vector<std::string>{"22: gauge06=Oskavel!Oskavel, 850, 30, 138"}));
    EXPECT_EQ(file("panel.cfg.bak"), original_);
    EXPECT_FALSE(browser_.of_type("editor").back()["edit"]["dirty"]);
}

// Added from the palette, removed, brought back by undo: the file gains and loses exactly the
// added line; the palette holds every gauge of every module on the search path.
TEST_F(PanelEditTest, AddRemoveRestore) {
    ASSERT_EQ(browser_.of_type("palette").size(), 1u);
    std::vector<std::string> names;
    const json palette = browser_.of_type("palette")[0]["gauges"];
    for (const json& g : palette) {
        names.push_back(g["gauge"]);
        EXPECT_THAT(g["picture"].get<std::string>(), ::testing::StartsWith("data:image/png;base64,")) << g["gauge"];
    }
    for (const char* name : {"Brenholt!GMK", "Brenholt!GMK_Ext", "Brenholt!ADF", "Brenholt!AdfExtKey", "Brenholt!COM_1",
                             "Brenholt!PultGMK", "Velmora!Velmora", "tessin!Merovel", "Dorquel!Dorquel"})
        EXPECT_THAT(names, ::testing::Contains(std::string(name)));
    const std::size_t running = panel_.host().instances().size();

    say({{"type", "add"}, {"module", "Quenrik"}, {"gauge", "Ostrelle"}, {"x", 500}, {"y", 480}, {"width", 138},
         {"height", 138}, {"ref", 7}});
    ASSERT_FALSE(browser_.of_type("added").empty()) << browser_.texts.back().dump();
    const json added = browser_.of_type("added").back();
    EXPECT_EQ(added["ref"], 7);
    EXPECT_EQ(panel_.host().instances().size(), running + 1);
    std::vector<std::string> lines;
    for (const json& g : gauges(second_)) lines.push_back(g["line_text"]);
    EXPECT_THAT(lines, ::testing::Contains(std::string("gauge16=Quenrik!Ostrelle, 500, 480, 138")));

    say({{"type", "remove"}, {"id", added["id"]}});
    EXPECT_EQ(panel_.host().instances().size(), running);
    EXPECT_FALSE(browser_.of_type("editor").back()["edit"]["dirty"]);
    say({{"type", "restore"}, {"id", added["id"]}});
    say({{"type", "save"}});
    EXPECT_EQ(changed_lines(file("panel.cfg")), (std::vector<std::string>{"38: gauge16=Quenrik!Ostrelle, 500, 480, 138"}));
    // Edits that make no sense are refused and change nothing.
    for (const json& bad : {json{{"type", "place"}, {"id", 999}, {"x", 1}, {"y", 1}, {"width", 10}, {"height", 10}},
                            json{{"type", "place"}, {"id", added["id"]}, {"x", 1}, {"y", 1}, {"width", 0}, {"height", 10}},
                            json{{"type", "add"}, {"module", "Nowhere"}, {"gauge", "X"}, {"x", 1}, {"y", 1},
                                 {"width", 10}, {"height", 10}},
                            json{{"type", "add"}, {"module", "../x"}, {"gauge", "X"}, {"x", 1}, {"y", 1},
                                 {"width", 10}, {"height", 10}},
                            // A name of the palette's with a line of its own after it.
                            json{{"type", "add"}, {"module", "Velmora"}, {"gauge", "Velmora\r\n[Window09]"},
                                 {"x", 1}, {"y", 1}, {"width", 10}, {"height", 10}},
                            // As large as a gauge may be, but more than the page's largest view draws.
                            json{{"type", "place"}, {"id", added["id"]}, {"x", 1}, {"y", 1}, {"width", 4000},
                                 {"height", 4000}}}) {
        const std::size_t errors = browser_.of_type("error").size();
        say(bad);
        EXPECT_EQ(browser_.of_type("error").size(), errors + 1) << bad.dump();
    }
    EXPECT_EQ(panel_.host().instances().size(), running + 1);
}

// Someone else saved panel.cfg meanwhile: the save is refused, the file theirs; a reload shows
// the panel as it now is.
TEST_F(PanelEditTest, ASaveRacingAChangeOnDiskIsRefused) {
    const json radio = gauge(browser_, "Oskavel!Oskavel");
    say({{"type", "place"}, {"id", radio["id"]}, {"x", 940}, {"y", 24}, {"width", 138}, {"height", 138}});
    std::string theirs = original_;
    theirs.replace(theirs.find("gauge06=Oskavel!Oskavel, 936"), 28, "gauge06=Oskavel!Oskavel, 930");
    std::ofstream(dir_ / "panel.cfg", std::ios::binary) << theirs;
    say({{"type", "save"}});
    const json refused = browser_.of_type("saved").back();
    EXPECT_FALSE(refused["ok"]);
    EXPECT_TRUE(refused["changed_on_disk"]);
    EXPECT_EQ(refused["message"], "panel.cfg changed on disk since it was opened; not saved (reload it to edit what it holds now)");
    EXPECT_EQ(file("panel.cfg"), theirs);
    say({{"type", "reload"}});
    EXPECT_EQ(gauge(browser_, "Oskavel!Oskavel")["line_text"], "gauge06=Oskavel!Oskavel, 930, 24, 138");
    EXPECT_EQ(panel_.layout().windows[0].gauges[6].x, 930);
    EXPECT_EQ(panel_.host().instances().size(), 16u);

    // A file that no longer opens leaves the panel as it was read last, still edited.
    std::ofstream(dir_ / "panel.cfg", std::ios::binary) << theirs << "gauge16=Nowhere!X, 1, 1\r\n";
    say({{"type", "reload"}});
    EXPECT_THAT(browser_.of_type("error").back()["message"].get<std::string>(), HasSubstr("Nowhere"));
    EXPECT_EQ(panel_.host().instances().size(), 16u);
    EXPECT_EQ(gauge(browser_, "Oskavel!Oskavel")["line_text"], "gauge06=Oskavel!Oskavel, 930, 24, 138");
    const std::size_t errors = browser_.of_type("error").size();
    say({{"type", "place"}, {"id", gauge(browser_, "Oskavel!Oskavel")["id"]}, {"x", 931}, {"y", 24}, {"width", 138},
         {"height", 138}});
    EXPECT_EQ(browser_.of_type("error").size(), errors);
    EXPECT_EQ(panel_.layout().windows[0].gauges[6].x, 931);
}

TEST(LivePanelOpenTest, EditsNeedTheEditor) {
    web::LivePanel panel;
    std::string error;
    ASSERT_TRUE(panel.open({DEFAULT_PANEL_DIR, {GAUGE_DIR}, ""}, error)) << error;
    RecordingOutbox browser;
    const auto id = panel.connect(browser);
    panel.receive(id, R"({"type":"save"})");
    EXPECT_THAT(browser.of_type("error").back()["message"].get<std::string>(), HasSubstr("start panelview serve with --edit"));
    EXPECT_TRUE(browser.of_type("panel")[0]["edit"].is_null());
}

}  // namespace

// A view change costs a whole frame only when the scale changes, and at most a few a second:
// a browser flipping between two scales at its full message rate is not painted each time.
TEST_F(LivePanelTest, ViewChangesCostAFrameOnlyWhenTheScaleChangesAndAFewASecond) {
    open();
    ticks(1);
    browser_.clear();
    say({{"type", "view"}, {"scale", 1}});
    ticks(2);
    EXPECT_TRUE(browser_.pieces.empty()) << "the scale shown already: nothing to paint";

    int whole_frames = 0;
    for (int tick = 0; tick < 18; ++tick) {   // one second
        for (int i = 0; i < 5; ++i) say({{"type", "view"}, {"scale", 2 + (tick * 5 + i) % 2}});
        browser_.clear();
        ticks(1);
        for (const auto& piece : browser_.pieces) {
            const PieceHeader h = header_of(*piece);
            if (h.x == 0 && h.y == 0 && h.width == 1100 * h.scale) ++whole_frames;
        }
    }
    EXPECT_GE(whole_frames, 1);
    EXPECT_LE(whole_frames, 4);
    // The last scale asked for is the one painted, once the pause is over.
    ticks(int(web::view_change_every_passes));
    browser_.clear();
    say({{"type", "view"}, {"scale", 2}});
    say({{"type", "view"}, {"scale", 1}});
    ticks(int(web::view_change_every_passes) + 1);
    ASSERT_FALSE(browser_.pieces.empty());
    EXPECT_LE(browser_.pieces.size(), 2u);
    EXPECT_EQ(header_of(*browser_.pieces.back()).scale, 1u);
}

// Requests are answered only when sent to this server by its own name: a page whose name an
// attacker rebound to 127.0.0.1 sends its own name as Host (and as Origin), and is refused.
TEST(ForeignRequestTest, HostAndOriginMustNameThisServer) {
    const auto loopback = boost::asio::ip::make_address("127.0.0.1");
    const auto any = boost::asio::ip::make_address("0.0.0.0");
    const auto lan = boost::asio::ip::make_address("192.168.1.5");
    struct Case {
        const char* host;
        std::optional<std::string_view> origin;
        boost::asio::ip::address bound;
        bool answered;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", std::nullopt, loopback, true},
        {"localhost:8080", "http://localhost:8080", loopback, true},
        {"LOCALHOST:8080", std::nullopt, loopback, true},
        {"[::1]:8080", "http://[::1]:8080", loopback, true},
        {"127.0.0.1:8080", "http://127.0.0.1:8080", loopback, true},
        {"evil.com:8080", "http://evil.com:8080", loopback, false},   // DNS rebinding
        {"evil.com:8080", std::nullopt, loopback, false},
        {"127.0.0.1:8080", "http://evil.com:8080", loopback, false},
        {"127.0.0.1:8080", "null", loopback, false},
        {"127.0.0.1:8080", "https://127.0.0.1:8080", loopback, false},
        {"127.0.0.1:9090", std::nullopt, loopback, false},            // another port
        {"127.0.0.1", std::nullopt, loopback, false},                 // port 80 implied
        {"", std::nullopt, loopback, false},
        {"127.0.0.1.evil.com:8080", std::nullopt, loopback, false},
        {"192.168.1.5:8080", "http://192.168.1.5:8080", lan, true},   // bound there
        {"192.168.1.6:8080", std::nullopt, lan, false},
        {"10.0.0.7:8080", "http://10.0.0.7:8080", any, true},         // bound to every address
        {"evil.com:8080", std::nullopt, any, false},
    };
    for (const Case& c : cases) {
        const std::string refused = web::foreign_request(c.host, c.origin, c.bound, 8080);
        EXPECT_EQ(refused.empty(), c.answered) << c.host << " " << c.origin.value_or("(no Origin)") << ": " << refused;
    }
    EXPECT_TRUE(web::foreign_request("example:80", std::nullopt, any, 80).empty() == false);
    EXPECT_TRUE(web::foreign_request("127.0.0.1", std::nullopt, loopback, 80).empty());
    // What the refusal echoes is shown safely.
    EXPECT_THAT(web::foreign_request(std::string("a\0b:1", 5), std::nullopt, loopback, 8080), HasSubstr("a\\x00b"));
}
