// The direction finder through the host: the events of every pass, the channel settings and
// their limits, the loop's tracking and wander, the tuning meter, the audio, the switches and
// the lamps.
#include <cmath>
#include <vector>

#include "radio_fixture.h"

namespace brenholt_test {
namespace {

using ::gauge::key_adf_audio_set;
using ::gauge::key_adf_channel_set;
using ::gauge::key_adf_high_part_clear;
using ::gauge::key_adf_high_part_set;

class DirectionFinderTest : public RadioTest {
protected:
    DirectionFinderTest() { create_adf(); }

    void click_times(host::GaugeInstance& gauge, ClickPoint at, int times) {
        for (int i = 0; i < times; ++i) click(gauge, at);
    }
    // The loop at `loop_deg` by the Л / П switch, in the loop mode, and the switch back at
    // centre; the mode then `mode`.
    void turn_loop_to(int loop_deg, int mode) {
        set_mode(mode_loop);
        update();   // the set comes on at the end of the pass
        const int clicks = loop_deg - 27;
        if (clicks > 0) click(*adf_, adf_click::loop_right, std::uint32_t(clicks - 1));
        if (clicks < 0) click(*adf_, adf_click::loop_left, std::uint32_t(-clicks - 1));
        update(13);
        set_mode(mode);
        update();
    }
    int audio_of_last_pass() {
        int audio = -1;
        for (const KeyEvent& e : take_events())
            if (e.id == key_adf_audio_set) audio = int(e.parameter);
        return audio;
    }
};

// ---------------------------------------------------------------------------------------------
// The events of every pass: audio, high part, the clear below 1000 kHz, the channel's code last.

struct ChannelCase {
    const char* name;
    bool reserve;            // the key at Б
    int hundreds_clicks;     // on the selected channel's hundreds, from its start 4
    int tens_clicks;         // up, on the selected channel's tens
    int hundreds_disc_deg;   // the selected channel's hundreds disc
    std::uint32_t code;      // sent with 65714
    bool below_1000_khz;     // 65666 sent
};
void PrintTo(const ChannelCase& c, std::ostream* out) { *out << c.name; }

class ChannelEventsTest : public DirectionFinderTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelEventsTest, EveryPassTunesTheSelectedChannel) {
    const ChannelCase& c = GetParam();
    if (c.reserve) click(*key_, channel_key);
    click_times(*adf_, c.reserve ? adf_click::reserve_hundreds_up : adf_click::main_hundreds_up, c.hundreds_clicks);
    click_times(*adf_, c.reserve ? adf_click::reserve_tens_up : adf_click::main_tens_up, c.tens_clicks);
    update(2);   // the box's callback turns the settings into codes after the compass has sent
    EXPECT_EQ(adf_input(c.reserve ? adf_element::reserve_hundreds : adf_element::main_hundreds), c.hundreds_disc_deg);

    take_events();
    std::vector<KeyEvent> pass{{key_adf_audio_set, 0}, {key_adf_high_part_set, 256}};
    if (c.below_1000_khz) pass.push_back({key_adf_high_part_clear, 0});
    pass.push_back({key_adf_channel_set, c.code});
    for (int k = 0; k < 3; ++k) {
        update();
        EXPECT_EQ(take_events(), pass) << "pass " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelEventsTest,
    ::testing::Values(ChannelCase{"main 414 kHz at start", false, 0, 0, 100, 0x414, true},
                      ChannelCase{"reserve 456 kHz at start", true, 0, 0, 100, 0x456, true},
                      ChannelCase{"main 944 kHz", false, 5, 3, 225, 0x944, true},
                      ChannelCase{"main 1014 kHz", false, 6, 0, 250, 0x014, false},
                      ChannelCase{"main 1294 kHz", false, 8, 8, 300, 0x294, false},
                      ChannelCase{"main 12 stepped up gives 2: 214 kHz", false, 9, 0, 50, 0x214, true},
                      ChannelCase{"reserve 1156 kHz", true, 7, 0, 275, 0x156, false},
                      ChannelCase{"reserve round to 4 again", true, 11, 0, 100, 0x456, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Before the box's callback has run, the codes are the start values: 0x200 on both channels.
TEST_F(DirectionFinderTest, TheFirstPassSendsTheStartCode) {
    take_events();
    update();
    const std::vector<KeyEvent> expected{
        {key_adf_audio_set, 0}, {key_adf_high_part_set, 256}, {key_adf_high_part_clear, 0}, {key_adf_channel_set, 0x200}};
    EXPECT_EQ(take_events(), expected);
}

// ---------------------------------------------------------------------------------------------
// Every area of the box, clicked past its limit.

struct AreaCase {
    const char* name;
    ClickPoint at;
    int clicks;
    int element;
    double input;   // the element's input afterwards
};
void PrintTo(const AreaCase& c, std::ostream* out) { *out << c.name; }

class AreaLimitTest : public DirectionFinderTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaLimitTest, StepsStopAtTheirLimits) {
    const AreaCase& c = GetParam();
    click_times(*adf_, c.at, c.clicks);
    update();
    EXPECT_EQ(adf_input(c.element), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AreaLimitTest,
    ::testing::Values(AreaCase{"reserve tens up to 9", adf_click::reserve_tens_up, 10, adf_element::reserve_tens, 270},
                      AreaCase{"reserve grip with them", adf_click::reserve_tens_up, 10, adf_element::reserve_grip, 270},
                      AreaCase{"reserve tens down to 0", adf_click::reserve_tens_down, 10, adf_element::reserve_tens, 0},
                      AreaCase{"reserve units up to 9", adf_click::reserve_units_up, 10, adf_element::reserve_units, 270},
                      AreaCase{"reserve units down to 0", adf_click::reserve_units_down, 10, adf_element::reserve_units, 0},
                      AreaCase{"reserve hundreds 4 to 5", adf_click::reserve_hundreds_up, 1, adf_element::reserve_hundreds, 125},
                      AreaCase{"main tens up to 9", adf_click::main_tens_up, 10, adf_element::main_tens, 270},
                      AreaCase{"main grip with them", adf_click::main_tens_up, 10, adf_element::main_grip, 270},
                      AreaCase{"main tens down to 0", adf_click::main_tens_down, 10, adf_element::main_tens, 0},
                      AreaCase{"main units up to 9", adf_click::main_units_up, 10, adf_element::main_units, 270},
                      AreaCase{"main units down to 0", adf_click::main_units_down, 10, adf_element::main_units, 0},
                      AreaCase{"main hundreds 4 to 12", adf_click::main_hundreds_up, 8, adf_element::main_hundreds, 300},
                      AreaCase{"mode up stays at 3", adf_click::mode_up, 5, adf_element::mode, 90},
                      AreaCase{"mode down stays at 0", adf_click::mode_down, 2, adf_element::mode, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DirectionFinderTest, StartSettingsOnTheDiscs) {
    update();
    EXPECT_EQ(adf_input(adf_element::reserve_hundreds), 4 * 25);
    EXPECT_EQ(adf_input(adf_element::reserve_tens), 5 * 30);
    EXPECT_EQ(adf_input(adf_element::reserve_units), 6 * 30);
    EXPECT_EQ(adf_input(adf_element::main_hundreds), 4 * 25);
    EXPECT_EQ(adf_input(adf_element::main_tens), 1 * 30);
    EXPECT_EQ(adf_input(adf_element::main_units), 4 * 30);
    EXPECT_EQ(adf_input(adf_element::mode), 0);
    EXPECT_EQ(loop_deg(), 27);
}

// The window opening (service 14) switches the set off.
TEST_F(DirectionFinderTest, WindowOpeningSwitchesTheSetOff) {
    set_mode(mode_loop);
    panel_.call_service(*adf_, ::gauge::service_window_open);
    update();
    EXPECT_EQ(adf_input(adf_element::mode), 0);
}

// ---------------------------------------------------------------------------------------------
// Tracking.

// Bearing 170 with the loop at -170: the loop turns 4 degrees a step through 180, then half the
// remaining whole degrees, and stops within a degree.
TEST_F(DirectionFinderTest, TheLoopTracksTheShortWayThrough180) {
    receive(50, 170);
    turn_loop_to(-170, mode_loop);
    ASSERT_EQ(loop_deg(), -170);
    set_mode(mode_compass);
    std::vector<double> visited{loop_deg()};
    int last_change_pass = -2;
    for (int pass = 0; pass < 60; ++pass) {
        update();
        if (loop_deg() != visited.back()) {
            EXPECT_GE(pass - last_change_pass, 2) << "two tracking steps in a row at pass " << pass;
            last_change_pass = pass;
            visited.push_back(loop_deg());
        }
    }
    EXPECT_EQ(visited, (std::vector<double>{-170, -174, -178, 178, 174, 172, 171, 170.5}));
}

// Home from the start angle: at most 4 degrees per tracking step, onto the bearing.
TEST_F(DirectionFinderTest, InTheCompassModeTheNeedleHomesOnTheStation) {
    receive(50, 100);
    set_mode(mode_compass);
    update();
    double previous = loop_deg();
    for (int pass = 0; pass < 60; ++pass) {
        update();
        EXPECT_LE(loop_deg() - previous, 4.0);
        EXPECT_GE(loop_deg(), previous);
        previous = loop_deg();
    }
    EXPECT_NEAR(loop_deg(), 100, 1.0);
}

// A strength of exactly 10 is no station: no tracking, only the wander.
TEST_F(DirectionFinderTest, SignalThresholdIsAbove10) {
    receive(10, 100);
    set_mode(mode_compass);
    update(60);
    EXPECT_GT(std::abs(loop_deg() - 100), 40);
    receive(10.001, 100);
    update(80);
    EXPECT_NEAR(loop_deg(), 100, 1.0);
}

// Without a station the compass mode's loop wanders, a little at a time; the other modes hold it.
TEST_F(DirectionFinderTest, WithoutAStationTheLoopWandersOnlyInTheCompassMode) {
    receive(0, 100);
    set_mode(mode_antenna);
    update(200);
    EXPECT_EQ(loop_deg(), 27);
    set_mode(mode_compass);
    double previous = loop_deg();
    int changes = 0;
    for (int pass = 0; pass < 400; ++pass) {
        update();
        EXPECT_LE(std::abs(loop_deg() - previous), 1.6);
        changes += loop_deg() != previous;
        previous = loop_deg();
    }
    EXPECT_GE(changes, 90);   // every fourth tick
    EXPECT_LE(changes, 100);
}

TEST_F(DirectionFinderTest, WithoutSupplyTheLoopStays) {
    receive(50, 100);
    supply(false);
    set_mode(mode_compass);
    update(60);
    EXPECT_EQ(loop_deg(), 27);
    click(*adf_, adf_click::loop_right, 5);
    update();
    EXPECT_EQ(loop_deg(), 27);
}

// ---------------------------------------------------------------------------------------------
// The tuning meter: 0.067 a unit of signal from -150, at most 120; in the loop mode times
// (0.005 x the whole degrees off the station) ^ 0.4.

struct MeterCase {
    const char* name;
    int mode;
    bool supply;
    double signal, bearing_deg;   // the loop stays at its start, 27
    double meter;
};
void PrintTo(const MeterCase& c, std::ostream* out) { *out << c.name; }

class MeterTest : public DirectionFinderTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterTest, Reads) {
    const MeterCase& c = GetParam();
    receive(c.signal, c.bearing_deg);
    supply(c.supply);
    set_mode(c.mode);
    update(6);
    EXPECT_DOUBLE_EQ(meter_input(), c.meter);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, MeterTest,
    ::testing::Values(MeterCase{"off", mode_off, true, 100, 27, -150},
                      MeterCase{"antenna", mode_antenna, true, 100, 200, -150 + 6.7},
                      MeterCase{"antenna at the limit", mode_antenna, true, 2000, 200, -30},
                      MeterCase{"antenna without supply", mode_antenna, false, 100, 200, -150},
                      MeterCase{"compass just above the threshold", mode_compass, true, 10.5, 27, -150 + 0.7035},
                      MeterCase{"loop on the station: the null", mode_loop, true, 100, 27, -150},
                      MeterCase{"loop within a degree: the null", mode_loop, true, 100, 27.9, -150},
                      MeterCase{"loop 50 off", mode_loop, true, 100, 77, -150 + 6.7 * std::pow(0.25, 0.4)},
                      MeterCase{"loop 60 off the other way", mode_loop, true, 100, 327,
                                -150 + 6.7 * std::pow(0.3, 0.4)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Without a station the meter flickers a whole number of units, 3 to 11, above its rest; in the
// loop mode's null too.
TEST_F(DirectionFinderTest, WithoutAStationTheMeterShowsTheNoise) {
    for (int mode : {mode_antenna, mode_loop}) {
        receive(0, 27);
        set_mode(mode);
        std::vector<double> seen;
        for (int pass = 0; pass < 60; ++pass) {
            update();
            const double noise = meter_input() + 150;
            if (pass < 10) continue;   // the noise starts at 0 until its gate first fires, at tick 8
            EXPECT_GE(noise, 3) << "mode " << mode;
            EXPECT_LE(noise, 11) << "mode " << mode;
            EXPECT_EQ(noise, std::floor(noise));
            if (seen.empty() || seen.back() != noise) seen.push_back(noise);
        }
        EXPECT_GE(seen.size(), 4u) << "mode " << mode;
    }
}

TEST_F(DirectionFinderTest, MeterFailuresFreezeIt) {
    receive(100, 200);
    set_mode(mode_antenna);
    update(6);
    for (std::uint32_t key : {::gauge::failure_avionics, ::gauge::failure_adf_meter}) {
        const double angle = element(*adf_, adf_element::meter).needle_angle_deg;
        panel_.set_failure(key, true);
        receive(1000, 200);
        update(6);
        EXPECT_EQ(element(*adf_, adf_element::meter).needle_angle_deg, angle) << "failure " << key;
        panel_.set_failure(key, false);
        receive(100, 200);
        update(6);
    }
}

// ---------------------------------------------------------------------------------------------
// Audio: on only at ТЛГ, with the set on, powered and receiving.

struct AudioCase {
    const char* name;
    bool telegraph;   // the voice switch clicked to ТЛГ
    int mode;
    bool supply;
    double signal;
    std::uint32_t audio;
};
void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class AudioTest : public DirectionFinderTest, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioTest, Sends) {
    const AudioCase& c = GetParam();
    if (c.telegraph) click(*adf_, adf_click::voice);
    receive(c.signal, 27);
    supply(c.supply);
    set_mode(c.mode);
    update(3);
    EXPECT_EQ(element(*adf_, adf_element::voice_switch).icon_index, c.telegraph ? 0 : 2);
    EXPECT_EQ(element(*adf_, adf_element::voice_highlight).icon_index, c.telegraph ? 0 : 2);
    take_events();
    update();
    EXPECT_EQ(audio_of_last_pass(), int(c.audio));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioTest,
    ::testing::Values(AudioCase{"ТЛФ at start, receiving", false, mode_compass, true, 50, 0},
                      AudioCase{"ТЛГ receiving", true, mode_compass, true, 50, 1},
                      AudioCase{"ТЛГ in the antenna mode", true, mode_antenna, true, 50, 1},
                      AudioCase{"ТЛГ in the loop mode", true, mode_loop, true, 50, 1},
                      AudioCase{"ТЛГ with the set off", true, mode_off, true, 50, 0},
                      AudioCase{"ТЛГ without supply", true, mode_compass, false, 50, 0},
                      AudioCase{"ТЛГ at exactly 10", true, mode_compass, true, 10, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DirectionFinderTest, TheVoiceSwitchGoesBackToТЛФ) {
    click(*adf_, adf_click::voice);
    click(*adf_, adf_click::voice);
    update();
    EXPECT_EQ(element(*adf_, adf_element::voice_switch).icon_index, 2);
}

// ---------------------------------------------------------------------------------------------
// The Л / П switch.

TEST_F(DirectionFinderTest, TheLoopSwitchTurnsTheLoopAndSpringsBackAfter12Ticks) {
    receive(0, 27);
    set_mode(mode_loop);
    update();
    click(*adf_, adf_click::loop_right, 4);   // the click and four repeats
    update(12);
    EXPECT_EQ(loop_deg(), 32);
    EXPECT_EQ(element(*adf_, adf_element::loop_switch).icon_index, 2);
    EXPECT_EQ(element(*adf_, adf_element::loop_highlight).icon_index, 2);
    update();
    EXPECT_EQ(element(*adf_, adf_element::loop_switch).icon_index, 1);
    EXPECT_EQ(element(*adf_, adf_element::loop_highlight).icon_index, 1);
    click(*adf_, adf_click::loop_left);
    update();
    EXPECT_EQ(loop_deg(), 31);
    EXPECT_EQ(element(*adf_, adf_element::loop_switch).icon_index, 0);
}

// The switch wraps the loop into -180..180 at once; with the set off it only moves the lever.
TEST_F(DirectionFinderTest, TheLoopSwitchWrapsThrough180) {
    turn_loop_to(180, mode_loop);
    EXPECT_EQ(loop_deg(), 180);
    click(*adf_, adf_click::loop_right);
    update();
    EXPECT_EQ(loop_deg(), -179);
    click(*adf_, adf_click::loop_left, 1);
    update();
    EXPECT_EQ(loop_deg(), 179);
    set_mode(mode_off);
    update();
    click(*adf_, adf_click::loop_left, 3);
    update();
    EXPECT_EQ(loop_deg(), 179);
    EXPECT_EQ(element(*adf_, adf_element::loop_switch).icon_index, 0);
}

// Held off centre, the switch stops the tracking until it springs back.
TEST_F(DirectionFinderTest, AHeldLoopSwitchStopsTheTracking) {
    receive(50, 100);
    set_mode(mode_compass);
    update();
    click(*adf_, adf_click::loop_left);   // the set is on: the loop turns to 26
    update(12);
    EXPECT_EQ(loop_deg(), 26);
    update(20);
    EXPECT_GT(loop_deg(), 40);
}

// ---------------------------------------------------------------------------------------------
// Channel key and lamps.

TEST_F(DirectionFinderTest, TheKeySelectsTheChannelAndItsLampLights) {
    update();
    EXPECT_EQ(element(*key_, key_element::toggle).icon_index, 2);   // at Д: main
    EXPECT_EQ(element(*adf_, adf_element::main_lamp).icon_index, -1);   // the set is off
    EXPECT_EQ(element(*adf_, adf_element::reserve_lamp).icon_index, -1);
    set_mode(mode_antenna);
    update();
    EXPECT_EQ(element(*adf_, adf_element::main_lamp).icon_index, 0);
    EXPECT_EQ(element(*adf_, adf_element::reserve_lamp).icon_index, -1);

    click(*key_, channel_key);
    update();
    EXPECT_EQ(element(*key_, key_element::toggle).icon_index, 0);   // at Б: reserve
    EXPECT_EQ(element(*key_, key_element::highlight).icon_index, 0);
    EXPECT_EQ(element(*adf_, adf_element::main_lamp).icon_index, -1);
    EXPECT_EQ(element(*adf_, adf_element::reserve_lamp).icon_index, 0);

    supply(false);
    update();
    EXPECT_EQ(element(*adf_, adf_element::reserve_lamp).icon_index, -1);

    supply(true);
    click(*key_, channel_key);
    update();
    EXPECT_EQ(element(*key_, key_element::toggle).icon_index, 2);
    EXPECT_EQ(element(*adf_, adf_element::main_lamp).icon_index, 0);
}

}  // namespace
}  // namespace brenholt_test
