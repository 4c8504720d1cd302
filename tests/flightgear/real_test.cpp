// The live panel flown by a real FlightGear: started headless with our protocol (scripts/fgfs-run),
// it flies the default panel for half a minute while the needles are compared with what it
// reports through its telnet server at the same moment; then the panel's knobs and buttons are
// pressed and their properties read back from it. Skipped, with the reason, where FlightGear
// cannot run.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "framework/needle_angle.h"
#include "framework/vocabulary.h"
#include "live_feed.h"

extern char** environ;

namespace {

using namespace flightgear_test;
using namespace std::chrono_literals;
using namespace gauge;

// Its first start builds a navigation cache: a minute or more on a slow machine.
constexpr auto first_datagram_within = 240s;
// FlightGear answers telnet between its frames; on a busy machine a frame can take seconds.
constexpr auto answer_within = 20s;

std::string find_program(const std::string& name, const std::vector<std::string>& also) {
    std::vector<std::string> dirs = also;
    if (const char* path = std::getenv("PATH")) {
        std::string rest = path;
        for (std::size_t colon; (colon = rest.find(':')) != std::string::npos; rest.erase(0, colon + 1))
            dirs.push_back(rest.substr(0, colon));
        dirs.push_back(rest);
    }
    for (const std::string& dir : dirs)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

// A free port on loopback, TCP and UDP alike (as free as asking can make it).
std::uint16_t free_port() {
    asio::io_context io;
    for (;;) {
        tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        const std::uint16_t port = acceptor.local_endpoint().port();
        boost::system::error_code error;
        udp::socket probe(io);
        probe.open(udp::v4());
        probe.bind(udp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        if (!error) return port;
    }
}

// FlightGear through scripts/fgfs-run in a session of its own, its output in a log. Stopping it
// stops its whole family (FlightGear, its D-Bus session, Xvfb); fgfs-run also stops them should
// this process end without doing so.
class FlightGearProcess {
public:
    FlightGearProcess(std::uint16_t udp_port, std::uint16_t telnet_port, const std::string& log) {
        std::vector<std::string> args = {"/bin/bash", FGFS_RUN_SCRIPT, std::to_string(udp_port), std::to_string(telnet_port),
                                         "--aircraft=c172p", "--airport=KSFO", "--in-air", "--altitude=4000",
                                         "--vc=100", "--heading=280", "--timeofday=noon",
                                         "--disable-real-weather-fetch"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const int error = posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        if (error != 0) pid_ = -1;
    }
    ~FlightGearProcess() { stop(); }

    bool started() const { return pid_ > 0; }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) exited_ = true;
        return !exited_;
    }
    // Stops the session and waits until nothing of it is left (10 s, then killed).
    void stop() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < give_up) {
            running();
            if (exited_ && kill(-pid_, 0) != 0) break;   // the script and its whole group are gone
            std::this_thread::sleep_for(100ms);
        }
        kill(-pid_, SIGKILL);
        if (!exited_) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// FlightGear's telnet property server in its data mode: one answer line per `get`.
class Telnet {
public:
    explicit Telnet(std::uint16_t port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        send("data");
    }
    std::string get(const std::string& property) {
        send("get " + property);
        bool done = false;
        boost::system::error_code error;
        asio::async_read_until(socket_, incoming_, '\n', [&](boost::system::error_code e, std::size_t) {
            done = true;
            error = e;
        });
        io_.restart();
        io_.run_for(answer_within);
        if (!done || error) throw std::runtime_error("FlightGear's telnet server did not answer get " + property);
        std::istream in(&incoming_);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    // FlightGear answers "" for a property that has no value yet: 0, as its datagrams send it.
    double number(const std::string& property) { return as_number(property, get(property)); }
    static double as_number(const std::string& property, const std::string& text) {
        if (text.empty()) return 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0')
            throw std::runtime_error("FlightGear answered \"" + text + "\" for " + property + ", no number");
        return value;
    }
    void send(const std::string& line) { asio::write(socket_, asio::buffer(line + "\r\n")); }

private:
    asio::io_context io_;
    tcp::socket socket_;
    asio::streambuf incoming_;
};

// Signed difference b − a of two directions, in (−180, 180].
double turn_deg(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// A value FlightGear reported just before and just after the panel was looked at. The panel
// shows a datagram up to a pass and a datagram's interval older than the first reading: the
// range is widened by three times the change between the readings, and by `margin`.
struct Reading {
    double before = 0, after = 0;
    double low(double margin) const { return std::min(before, after) - 3 * std::abs(after - before) - margin; }
    double high(double margin) const { return std::max(before, after) + 3 * std::abs(after - before) + margin; }
};

// Whether the direction `shown` is, within `tolerance_deg`, where the gauge puts some value of a
// reading's range; `angle` maps a value to the needle's direction.
template <typename Angle>
::testing::AssertionResult points_within(const char* what, double shown_deg, const Reading& value, double margin,
                                         Angle angle, double tolerance_deg) {
    constexpr int steps = 2000;
    double nearest_deg = 360, nearest_value = NAN;
    for (int i = 0; i <= steps; ++i) {
        const double v = value.low(margin) + (value.high(margin) - value.low(margin)) * i / steps;
        const double off_deg = std::abs(turn_deg(angle(v), shown_deg));
        if (off_deg < nearest_deg) nearest_deg = off_deg, nearest_value = v;
    }
    if (nearest_deg <= tolerance_deg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at " << shown_deg << "°; FlightGear's value (" << value.before
                                         << " then " << value.after << ") puts it at " << angle(value.before)
                                         << "° to " << angle(value.after) << "°; the nearest value, " << nearest_value
                                         << ", is " << nearest_deg << "° away";
}

// A needle's calibration as the gauge's face marks it.
NeedleScale scale(PixelPoint pivot, const std::vector<NonlinearityPoint>& marks) {
    return NeedleScale(pivot, marks.data(), std::uint32_t(marks.size()));
}

// What the panel shows of the four instruments, looked at between two passes.
struct Shown {
    double airspeed_deg = NAN;                          // Linmore's needle
    double altimeter_long_deg = NAN, altimeter_short_deg = NAN;
    double variometer_deg = NAN;                        // Ostrelle's needle
    double compass_card_deg = NAN;                      // the GMK's card
    double unit_system = 0;
};

// The direction of the instance's needle drawn with the image `resource_id`, or its sprite's angle.
double angle_of_image(const host::GaugeInstance& instance, std::uint32_t resource_id) {
    for (const host::ElementState& state : instance.elements) {
        if (state.element->resource_id != resource_id) continue;
        if (state.element->kind == kind_needle) return state.needle_angle_deg;
        if (state.element->kind == kind_sprite) return wrap_degrees(state.angle);
    }
    return NAN;
}

TEST(RealFlightGearTest, TheNeedlesFollowFlightGearAndTheKnobsChangeIt) {
    if (!REAL_FLIGHTGEAR) GTEST_SKIP() << "FlightGear is flown by the default build's tests only (GAUGE_REAL_FLIGHTGEAR is off)";
    if (find_program("fgfs", {"/usr/games"}).empty())
        GTEST_SKIP() << "FlightGear is not installed (scripts/install-deps installs it: flightgear)";
    if (std::getenv("DISPLAY") == nullptr &&
        (find_program("Xvfb", {}).empty() || find_program("dbus-run-session", {}).empty()))
        GTEST_SKIP() << "no display, and no Xvfb or dbus-run-session to run FlightGear without one (xvfb, dbus-daemon)";

    const std::uint16_t udp_port = free_port(), telnet_port = free_port();
    const std::string log = std::string(FLIGHTGEAR_LOG_DIR) + "/real_flightgear.log";
    LiveFeed panel(udp_port, telnet_port);
    FlightGearProcess flightgear(udp_port, telnet_port, log);
    ASSERT_TRUE(flightgear.started()) << "could not start " << FGFS_RUN_SCRIPT;
    auto log_tail = [&] {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return "\nFlightGear's log (" + log + ") ends:\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
    };

    const auto give_up = std::chrono::steady_clock::now() + first_datagram_within;
    while (!panel.on_panel([&](web::LivePanel&) { return panel.feed_status().connected; })) {
        if (!flightgear.running()) GTEST_SKIP() << "FlightGear cannot run here: it stopped before it sent anything" << log_tail();
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "FlightGear runs but sent nothing in 240 s" << log_tail();
        std::this_thread::sleep_for(250ms);
    }
    // Its telnet server answers from its first frames on, about when its first datagram comes.
    std::unique_ptr<Telnet> telnet;
    for (int i = 0; i < 60 && !telnet; ++i) {
        try {
            telnet = std::make_unique<Telnet>(telnet_port);
        } catch (const std::exception&) {
            std::this_thread::sleep_for(500ms);
        }
    }
    ASSERT_TRUE(telnet) << "no telnet server on port " << telnet_port << log_tail();
    // Its first datagrams come while it still places the aircraft: the flight begins once it is
    // in the air, where it was asked to be.
    const auto placed_within = std::chrono::steady_clock::now() + 120s;
    while (telnet->number("/position/altitude-ft") < 3000 ||
           telnet->number("/instrumentation/airspeed-indicator/indicated-speed-kt") < 40) {
        ASSERT_TRUE(flightgear.running()) << log_tail();
        ASSERT_LT(std::chrono::steady_clock::now(), placed_within) << "FlightGear did not place the aircraft in the air" << log_tail();
        std::this_thread::sleep_for(500ms);
    }
    // A little aileron: the aircraft banks and turns, so that the compass has something to show.
    telnet->send("setd /controls/flight/aileron 0.06");

    const NeedleScale airspeed_kmh = scale({75, 75}, {{75, 15, 0}, {117, 27, 50}, {137, 59, 100}, {137, 92, 150},
                                                      {122, 118, 200}, {100, 133, 250}, {75, 139, 300}, {32, 123, 400},
                                                      {13, 89, 500}, {14, 56, 600}, {29, 32, 700}, {47, 18, 800}});
    const NeedleScale variometer_x256 =
        scale({157, 157}, {{257, 73, 10240}, {206, 36, 7680}, {142, 28, 5120}, {83, 49, 2560}, {42, 95, 1280},
                           {27, 157, 0}, {42, 219, -1280}, {85, 265, -2560}, {144, 286, -5120}, {204, 277, -7680},
                           {256, 241, -10240}});
    auto shown = [&] {
        return panel.on_panel([](web::LivePanel& live) {
            Shown now;
            for (const auto& instance : live.host().instances()) {
                const std::string gauge = instance->record->name;
                if (gauge == "Linmore") now.airspeed_deg = angle_of_image(*instance, 4608);
                if (gauge == "Zelk_98_Altimetr_Metric") {
                    now.altimeter_long_deg = angle_of_image(*instance, 24576);
                    now.altimeter_short_deg = angle_of_image(*instance, 28672);
                }
                if (gauge == "Ostrelle") now.variometer_deg = angle_of_image(*instance, 8192);
                if (gauge == "GMK") now.compass_card_deg = angle_of_image(*instance, 9285);
            }
            now.unit_system = live.host().variable(host_var_unit_system);
            return now;
        });
    };

    // Half a minute of flight, looked at every 3 s: FlightGear, the panel and its variables as
    // GET /api/variables answers them, FlightGear again. The compass is a gyro that had no supply
    // before FlightGear came: it shows a heading of its own, turning as FlightGear's turns.
    std::optional<double> first_card_deg, first_heading_deg;
    double largest_turn_deg = 0;
    for (int look = 0; look < 10; ++look) {
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(flightgear.running()) << log_tail();
        if (look == 2) telnet->send("setd /controls/flight/aileron 0");
        auto read_all = [&] {
            return std::array<double, 4>{telnet->number("/instrumentation/airspeed-indicator/indicated-speed-kt"),
                                         telnet->number("/instrumentation/altimeter/indicated-altitude-ft"),
                                         telnet->number("/velocities/vertical-speed-fps"),
                                         telnet->number("/orientation/heading-deg")};
        };
        const auto before = read_all();
        const Shown now = shown();
        std::map<std::uint32_t, double> variables = panel.variables();
        const auto after = read_all();
        const Reading airspeed_kt{before[0], after[0]}, altitude_ft{before[1], after[1]};
        const Reading climb_fps{before[2], after[2]};
        const Reading heading_deg{before[3], before[3] + turn_deg(before[3], after[3])};   // through north too
        SCOPED_TRACE("look " + std::to_string(look) + ": " + std::to_string(after[0]) + " kt, " +
                     std::to_string(after[1]) + " ft, " + std::to_string(after[2]) + " ft/s, heading " +
                     std::to_string(after[3]) + "°");
        ASSERT_EQ(now.unit_system, 0) << "the panel's host counts in feet";

        // The variables the gauges read, as FlightGear has them.
        EXPECT_GE(variables[host_var_airspeed_kt], airspeed_kt.low(1));
        EXPECT_LE(variables[host_var_airspeed_kt], airspeed_kt.high(1));
        EXPECT_GE(variables[host_var_altitude_ft_or_m], altitude_ft.low(3));
        EXPECT_LE(variables[host_var_altitude_ft_or_m], altitude_ft.high(3));
        EXPECT_GE(variables[host_var_vertical_speed_mps_x256], climb_fps.low(0.5) * 0.3048 * 256);
        EXPECT_LE(variables[host_var_vertical_speed_mps_x256], climb_fps.high(0.5) * 0.3048 * 256);
        EXPECT_LE(std::abs(turn_deg(variables[host_var_gyro_heading_deg], heading_deg.before)),
                  std::abs(turn_deg(heading_deg.before, heading_deg.after)) * 3 + 0.5);

        // The needles where the faces mark those values: the 800 km/h dial (the gauge's first),
        // the altimeter's hands in metres (its first dial), 1000 and 10 000 m a turn, the
        // variometer in metres a second.
        EXPECT_TRUE(points_within("the airspeed needle", now.airspeed_deg, airspeed_kt, 1, [&](double kt) {
            return wrap_degrees(airspeed_kmh.unwrapped_angle_deg(std::clamp(kt * 1.852, 0.0, 800.0)));
        }, 1));
        EXPECT_TRUE(points_within("the altimeter's long hand", now.altimeter_long_deg, altitude_ft, 3, [](double ft) {
            return wrap_degrees(ft * 0.3048 * 0.36);
        }, 1));
        EXPECT_TRUE(points_within("the altimeter's short hand", now.altimeter_short_deg, altitude_ft, 3, [](double ft) {
            return wrap_degrees(ft * 0.3048 * 0.036);
        }, 1));
        EXPECT_TRUE(points_within("the variometer's needle", now.variometer_deg, climb_fps, 0.5, [&](double fps) {
            return wrap_degrees(variometer_x256.unwrapped_angle_deg(std::clamp(fps * 0.3048 * 256, -10240.0, 10240.0)));
        }, 1));
        if (!first_card_deg) {
            first_card_deg = now.compass_card_deg;
            first_heading_deg = heading_deg.before;
        }
        // The card turns as FlightGear's heading turns (its gyro drifts 0.025° in 6 s).
        EXPECT_TRUE(points_within("the compass card", now.compass_card_deg, heading_deg, 0.5, [&](double deg) {
            return wrap_degrees(*first_card_deg + turn_deg(*first_heading_deg, deg));
        }, 1));
        largest_turn_deg = std::max(largest_turn_deg, std::abs(turn_deg(*first_heading_deg, heading_deg.after)));
    }
    EXPECT_GT(largest_turn_deg, 10) << "FlightGear's aircraft hardly turned: the compass was not tried";
    const sim::flightgear::FeedStatus status = panel.on_panel([&](web::LivePanel&) { return panel.feed_status(); });
    EXPECT_EQ(status.aircraft, "c172p");
    EXPECT_EQ(status.rejected, 0u) << status.last_rejection;
    EXPECT_GE(status.datagrams_per_s, 10);
    EXPECT_TRUE(status.telnet_connected) << status.telnet_problem;

    // The altimeter's knob, one step up: FlightGear's pressure setting moves a millimetre of
    // mercury, and the panel shows the new setting at once and keeps it, without flicker.
    auto click = [&](const char* gauge_name, std::int32_t x, std::int32_t y) {
        return panel.on_panel([&](web::LivePanel& live) {
            for (const auto& instance : live.host().instances())
                if (std::string(instance->record->name) == gauge_name) return live.host().click(*instance, x, y, 0);
            return false;
        });
    };
    auto wait_for = [&](const std::string& property, auto changed) {
        std::string value = telnet->get(property);
        for (int i = 0; i < 50 && !changed(value); ++i) {
            std::this_thread::sleep_for(100ms);
            value = telnet->get(property);
        }
        return value;
    };
    const double setting_before_inhg = telnet->number("/instrumentation/altimeter/setting-inhg");
    ASSERT_TRUE(click("Zelk_98_Altimetr_Metric", 175, 320)) << "the right half of the altimeter's knob";
    auto shown_setting_inhg = [&] {
        return panel.on_panel([](web::LivePanel& live) { return live.host().variable(host_var_pressure_setting_inhg); });
    };
    const double stepped_inhg = setting_before_inhg + 1 / 25.4;
    for (int i = 0; i < 20 && std::abs(shown_setting_inhg() - stepped_inhg) > 1e-4; ++i) std::this_thread::sleep_for(25ms);
    double shown_least_inhg = shown_setting_inhg();
    for (int i = 0; i < 80; ++i) {   // two seconds: the datagrams that have not echoed it yet change nothing
        std::this_thread::sleep_for(25ms);
        shown_least_inhg = std::min(shown_least_inhg, shown_setting_inhg());
    }
    EXPECT_NEAR(shown_least_inhg, stepped_inhg, 1e-4) << "the panel showed the new setting at once and held it";
    const std::string setting_property = "/instrumentation/altimeter/setting-inhg";
    const double setting_after_inhg = Telnet::as_number(setting_property, wait_for(setting_property, [&](const std::string& v) {
        return std::abs(Telnet::as_number(setting_property, v) - setting_before_inhg) > 1e-4;
    }));
    EXPECT_NEAR(setting_after_inhg - setting_before_inhg, 1 / 25.4, 1e-4) << "one millimetre of mercury up";

    // The autopilot: ALTITUDE's right half raises the pre-select 100 ft; Pwr switches the master
    // on; then Alt holds the altitude.
    const double target_before_ft = telnet->number("/autopilot/settings/target-altitude-ft");
    ASSERT_TRUE(click("Velmora", 95, 24)) << "the right half of the ALTITUDE window";
    const std::string target_property = "/autopilot/settings/target-altitude-ft";
    const double target_after_ft = Telnet::as_number(target_property, wait_for(target_property, [&](const std::string& v) {
        return Telnet::as_number(target_property, v) != target_before_ft;
    }));
    EXPECT_NEAR(target_after_ft - target_before_ft, 100, 1e-6) << "the pre-select 100 ft up";

    ASSERT_TRUE(click("Velmora", 145, 41)) << "Pwr";
    EXPECT_EQ(wait_for("/autopilot/panelview/master", [](const std::string& v) { return v == "true"; }), "true");
    std::this_thread::sleep_for(200ms);   // the Pwr lamp sees the master on: Alt may be pressed
    ASSERT_TRUE(click("Velmora", 73, 41)) << "Alt";
    EXPECT_EQ(wait_for("/autopilot/locks/altitude", [](const std::string& v) { return v == "altitude-hold"; }),
              "altitude-hold");

    telnet.reset();
    flightgear.stop();
}

}  // namespace
