// The live panel fed by FlightGear over real sockets: a stream recorded from a real FlightGear
// (c172p_stream.txt, tests/flightgear/README.md says how) replayed over loopback, falling silent
// and resuming, and flying on while the panel's gauges are placed in the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "framework/vocabulary.h"
#include "live_feed.h"

namespace {

using flightgear_test::LiveFeed;
using nlohmann::json;
using namespace std::chrono_literals;
using namespace gauge;

// A field of a recorded datagram, as a number.
double field(const std::string& datagram, const std::string& name) {
    const std::size_t at = datagram.find("\t" + name + "=");
    return std::stod(datagram.substr(at + name.size() + 2));
}

bool supplied(std::map<std::uint32_t, double>& v) {
    return (std::trunc(v[host_var_supply_a]) + std::trunc(v[host_var_supply_b])) * v[host_var_supply_factor] != 0;
}

// Datagrams [from, to) of the recorded stream, at FlightGear's own pace: within three passes of
// its arrival every eighth is what the panel shows.
void play_recorded(LiveFeed& feed, const std::vector<std::string>& datagrams, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            std::this_thread::sleep_for(std::chrono::duration<double>(
                std::clamp(field(datagrams[i], "time") - field(datagrams[i - 1], "time"), 0.0, 0.2)));
        feed.send(datagrams[i]);
        if (i % 8 != 0) continue;
        const double airspeed_kt = field(datagrams[i], "airspeed");
        auto deadline = std::chrono::steady_clock::now() + 170ms;
        std::map<std::uint32_t, double> v = feed.variables();
        while (v[host_var_airspeed_kt] != airspeed_kt && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
            v = feed.variables();
        }
        EXPECT_EQ(v[host_var_airspeed_kt], airspeed_kt) << "datagram " << i;
        EXPECT_NEAR(v[host_var_altitude_m], field(datagrams[i], "altitude") * 0.3048, 1e-6);
        EXPECT_TRUE(supplied(v)) << "the recorded aircraft's bus has " << field(datagrams[i], "bus_volts") << " V";
    }
}

std::vector<std::string> recorded_stream() {
    std::ifstream file(FLIGHTGEAR_STREAM);
    std::vector<std::string> datagrams;
    for (std::string line; std::getline(file, line);) datagrams.push_back(line + "\n");
    return datagrams;
}

// The recorded stream, played at FlightGear's own pace: every datagram's airspeed and altitude
// reach the panel within a pass or two; 2.5 s of silence cut the gauges' supply and the page
// says so; the stream resumes and so does the supply.
TEST(FlightGearReplayTest, TheRecordedStreamFliesThePanelFallsSilentAndResumes) {
    const std::vector<std::string> datagrams = recorded_stream();
    ASSERT_GE(datagrams.size(), 40u) << FLIGHTGEAR_STREAM;

    LiveFeed feed(0, 1);   // telnet port 1: nothing listens there
    auto play = [&](std::size_t from, std::size_t to) { play_recorded(feed, datagrams, from, to); };
    const std::size_t half = datagrams.size() / 2;
    play(0, half);
    auto status = feed.on_panel([](web::LivePanel& panel) {
        return panel.host().variable(host_var_supply_factor);
    });
    EXPECT_NE(status, 0);

    std::this_thread::sleep_for(2500ms);
    std::map<std::uint32_t, double> silent = feed.variables();
    EXPECT_FALSE(supplied(silent)) << "no supply after 2 s of silence";
    // The recorded stream's time runs on: what comes after the silence is newer.
    play(half, datagrams.size());
    std::map<std::uint32_t, double> resumed = feed.variables();
    EXPECT_TRUE(supplied(resumed));
}

// A page that only listens.
class SilentPage final : public web::ClientOutbox {
public:
    void send_text(std::string) override {}
    void send_binary(std::shared_ptr<const std::string>) override {}
    std::size_t queued_bytes() const override { return 0; }
};

// `panelview serve --flightgear --edit`: gauges moved and added on the page while FlightGear
// flies the panel; every datagram still reaches the panel, the gauges its supply, and the added
// gauge runs with the others.
TEST(FlightGearReplayTest, GaugesPlacedInTheEditorWhileFlightGearFlies) {
    const std::vector<std::string> datagrams = recorded_stream();
    ASSERT_GE(datagrams.size(), 40u) << FLIGHTGEAR_STREAM;
    LiveFeed feed(0, 1, true);
    SilentPage page;
    const std::size_t third = datagrams.size() / 3;
    play_recorded(feed, datagrams, 0, third);
    const std::size_t instances = feed.on_panel([&](web::LivePanel& panel) {
        const web::LivePanel::ClientId id = panel.connect(page);
        for (const web::EditorGauge& g : panel.editor()->gauges())
            if (g.placement.module == "Linmore")
                panel.receive(id, json{{"type", "place"}, {"id", g.id}, {"x", g.placement.x_px + 10},
                                       {"y", g.placement.y_px}, {"width", g.placement.width_px},
                                       {"height", g.placement.height_px}}.dump());
        panel.receive(id, R"({"type":"add","module":"Linmore","gauge":"Linmore","x":900,"y":420,"width":120,"height":120})");
        return panel.host().instances().size();
    });
    play_recorded(feed, datagrams, third, datagrams.size());
    feed.on_panel([&](web::LivePanel& panel) {
        EXPECT_EQ(panel.host().instances().size(), instances);
        EXPECT_EQ(panel.editor()->gauges().size(), 17u) << "the panel's 16 and the one added";
        EXPECT_TRUE(panel.editor()->dirty());
        // The added airspeed gauge reads what FlightGear flies as the panel's own does: its
        // needles stand where the other's do, away from rest.
        std::vector<const host::GaugeInstance*> airspeed;
        for (const auto& instance : panel.host().instances())
            if (instance->module->name == "Linmore") airspeed.push_back(instance.get());
        EXPECT_EQ(airspeed.size(), 2u);
        if (airspeed.size() != 2) return 0;
        std::vector<double> own, added;
        for (const host::ElementState& e : airspeed[0]->elements) own.push_back(e.needle_angle_deg);
        for (const host::ElementState& e : airspeed[1]->elements) added.push_back(e.needle_angle_deg);
        EXPECT_EQ(added.size(), own.size());
        for (std::size_t k = 0; k < std::min(own.size(), added.size()); ++k)
            EXPECT_NEAR(added[k], own[k], 0.5) << "element " << k;
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](double deg) { return deg != 0; }));
        return 0;
    });
}

}  // namespace
