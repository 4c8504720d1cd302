// The simulation behind the panel: what each key event and panel command does to the host
// variables, the flaps running through their detents, and the direction finder hearing a
// station. The last tests drive it from the real gauges' clicks and updates.
#include <cmath>

#include "framework/vocabulary.h"
#include "host/sim/simulation.h"
#include "host_fixture.h"

namespace {

using namespace gauge;

class SimTest : public HostTest {
protected:
    // panel_ belongs to the base class and is therefore built before simulation_, which takes it.
    // Setting the pointer connects the two, so key events reach the simulation in each test of
    // this fixture unless it is taken off again.
    SimTest() { panel_.simulator = &simulation_; }

    // The event as a module sends it, then the pass that performs it.
    void send(std::uint32_t event_id, std::uint32_t parameter = 0) {
        // The event waits until update() runs a pass. Tests that need several events in one pass
        // call key_event themselves and update once.
        panel_.key_event(event_id, parameter);
        update();
    }
    double var(std::uint32_t id) { return panel_.variable(id); }

    sim::Simulation simulation_{panel_};
};

// One row of the rules table: the variable starts at before, the event is sent with its parameter,
// and after one pass the variable must be at after.
struct EventCase {
    const char* what;
    std::uint32_t variable;
    double before;
    std::uint32_t event;
    std::uint32_t parameter;
    double after;
};

// GoogleTest finds this function by its name and uses it to print the case in words.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.what; }

class SimEventTest : public SimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SimEventTest, PerformsTheEventAtTheNextPass) {
    const EventCase& c = GetParam();
    panel_.set_variable(c.variable, c.before);
    panel_.key_event(c.event, c.parameter);
    // Compared exactly, since the value must still be the one just set. After the pass a small
    // tolerance is allowed, because millimetres turned into inches do not come out exact.
    EXPECT_EQ(var(c.variable), c.before) << "nothing happens before the pass";
    update();
    EXPECT_NEAR(var(c.variable), c.after, 1e-9);
}

// For example 760 * mm is about 29.92 inches, so the pressure rows can be written in whole
// millimetres although the variable is in inches.
constexpr double mm = 1 / 25.4;   // inches of mercury in one millimetre

// Radio and direction finder digits are packed one to each hexadecimal digit. 0x2730 reads as
// 27.30 with the leading 1 left out, which gives 127300 kHz, while a parameter of 0 gives 0 and
// not 100000. 0x256 replaces the last three digits of 1414 and keeps the thousand, giving 1256.
// The limit rows start on the limit and must stay there.
INSTANTIATE_TEST_SUITE_P(
    Rules, SimEventTest,
    ::testing::Values(
        EventCase{"pressure up 1 mm", host_var_pressure_setting_inhg, 760 * mm, key_pressure_setting_up, 0, 761 * mm},
        EventCase{"pressure down 1 mm", host_var_pressure_setting_inhg, 760 * mm, key_pressure_setting_down, 0, 759 * mm},
        EventCase{"pressure stops at 810 mm", host_var_pressure_setting_inhg, 810 * mm, key_pressure_setting_up, 0, 810 * mm},
        EventCase{"pressure stops at 710 mm", host_var_pressure_setting_inhg, 710 * mm, key_pressure_setting_down, 0, 710 * mm},
        EventCase{"pre-select up 100 ft", host_var_autopilot_altitude_preselect_ft, 5000, key_autopilot_altitude_preselect_up, 0, 5100},
        EventCase{"pre-select down 100 ft", host_var_autopilot_altitude_preselect_ft, 5000, key_autopilot_altitude_preselect_down, 0, 4900},
        EventCase{"pre-select never below 0", host_var_autopilot_altitude_preselect_ft, 0, key_autopilot_altitude_preselect_down, 0, 0},
        EventCase{"vertical speed up", host_var_autopilot_vertical_speed, 0, key_autopilot_vertical_speed_up, 0, 100},
        EventCase{"vertical speed down below 0", host_var_autopilot_vertical_speed, 0, key_autopilot_vertical_speed_down, 0, -100},
        EventCase{"master on", host_var_autopilot_master, 0, key_autopilot_master_toggle, 0, 1},
        EventCase{"master off", host_var_autopilot_master, 1, key_autopilot_master_toggle, 0, 0},
        EventCase{"heading hold on", host_var_autopilot_heading_hold, 0, key_autopilot_heading_hold_on, 0, 1},
        EventCase{"heading hold off", host_var_autopilot_heading_hold, 1, key_autopilot_heading_hold_off, 0, 0},
        EventCase{"altitude hold on", host_var_autopilot_altitude_hold, 0, key_autopilot_altitude_hold_on, 0, 1},
        EventCase{"altitude hold off", host_var_autopilot_altitude_hold, 1, key_autopilot_altitude_hold_off, 0, 0},
        EventCase{"radio 127.30 MHz", host_var_com_frequency_khz, 0, key_com_frequency_set, 0x2730, 127300},
        EventCase{"radio 118.05 MHz", host_var_com_frequency_khz, 0, key_com_frequency_set, 0x1805, 118050},
        EventCase{"radio without supply", host_var_com_frequency_khz, 127300, key_com_frequency_set, 0, 0},
        EventCase{"direction finder 1000 kHz and up", host_var_adf_frequency_khz, 414, key_adf_high_part_set, 256, 1414},
        EventCase{"direction finder below 1000 kHz", host_var_adf_frequency_khz, 1414, key_adf_high_part_clear, 0, 414},
        EventCase{"direction finder digits", host_var_adf_frequency_khz, 1414, key_adf_channel_set, 0x256, 1256},
        EventCase{"direction finder audio on", host_var_adf_audio, 0, key_adf_audio_set, 1, 1},
        EventCase{"direction finder audio off", host_var_adf_audio, 1, key_adf_audio_set, 0, 0}));

TEST_F(SimTest, TunesTheDirectionFinderFromTheThreeEventsOfOnePass) {
    // 1200 kHz: high part set, no clear, then the low digits 0x200.
    panel_.key_event(key_adf_high_part_set, 256);
    panel_.key_event(key_adf_channel_set, 0x200);
    update();
    EXPECT_EQ(var(host_var_adf_frequency_khz), 1200);
    // Events of one pass are performed in the order sent. From 1200, the set keeps the thousand,
    // the clear takes it away and leaves 200, and the digits make it 414. Were the clear lost, the
    // result would be 1414.
    panel_.key_event(key_adf_high_part_set, 256);
    panel_.key_event(key_adf_high_part_clear, 0);
    panel_.key_event(key_adf_channel_set, 0x414);
    update();
    EXPECT_EQ(var(host_var_adf_frequency_khz), 414);
}

TEST_F(SimTest, TracesWhatABatchOfEventsChanged) {
    panel_.set_variable(host_var_autopilot_altitude_preselect_ft, 5000);
    send(key_autopilot_altitude_preselect_up);
    // An event line holds the event's number and parameter; a sim line holds the variable's number
    // and its new value, here 5000 + 100.
    EXPECT_EQ(take_trace(), "event 65892 0\nsim 109 5100\n");
    panel_.set_variable(host_var_adf_frequency_khz, 414);
    panel_.key_event(key_adf_high_part_set, 256);
    panel_.key_event(key_adf_high_part_clear, 0);
    panel_.key_event(key_adf_channel_set, 0x414);
    update();
    // The frequency goes from 414 to 1414 and back to 414 within the batch. Changes are traced by
    // comparing the batch's start and end, so there is no sim line. The 1044 is 0x414 in decimal.
    EXPECT_EQ(take_trace(), "event 66047 256\nevent 65666 0\nevent 65714 1044\n")
        << "a retune to the same frequency changes nothing";
}

// Turning the master off releases both holds, as a real autopilot's master switch does;
// turning it on engages neither.
TEST_F(SimTest, MasterOffReleasesTheHolds) {
    panel_.set_variable(host_var_autopilot_master, 1);
    panel_.set_variable(host_var_autopilot_heading_hold, 1);
    panel_.set_variable(host_var_autopilot_altitude_hold, 1);
    send(key_autopilot_master_toggle);
    EXPECT_EQ(var(host_var_autopilot_master), 0);
    EXPECT_EQ(var(host_var_autopilot_heading_hold), 0);
    EXPECT_EQ(var(host_var_autopilot_altitude_hold), 0);
    // One event changes three variables, and each change has its own sim line.
    EXPECT_EQ(take_trace(), "event 65580 0\nsim 103 0\nsim 106 0\nsim 1004 0\n");
    send(key_autopilot_master_toggle);
    EXPECT_EQ(var(host_var_autopilot_master), 1);
    EXPECT_EQ(var(host_var_autopilot_heading_hold), 0);
    EXPECT_EQ(var(host_var_autopilot_altitude_hold), 0);
    panel_.set_variable(host_var_autopilot_heading_hold, 1);
    panel_.key_event(key_autopilot_master_toggle, 0);
    // The master goes 1, 0, 1 within the pass. Looking at the end value alone would miss the
    // moment it was off, so the hold has to be released as the first toggle is performed.
    panel_.key_event(key_autopilot_master_toggle, 0);
    update();
    EXPECT_EQ(var(host_var_autopilot_master), 1);
    EXPECT_EQ(var(host_var_autopilot_heading_hold), 0) << "off and on again in one pass: released all the same";
}

TEST_F(SimTest, FlapsRunThroughTheirDetents) {
    const double full = 16384;
    send(key_flaps_extend);
    // The travel is divided into six equal parts, with detents at 0, 2, 4, 5 and 6 of them. The
    // first extend selects 2/6, about 5461 of 16384. The selected value jumps at once; the flaps
    // follow pass by pass.
    EXPECT_DOUBLE_EQ(var(host_var_flaps_selected_x16384), full * 2 / 6) << "the 10 mark";
    // The whole travel takes 8 * 18 = 144 passes, so 2/6 of it takes 48 and 200 are more than
    // enough.
    update(200);
    EXPECT_DOUBLE_EQ(var(host_var_left_flap_x16384), full * 2 / 6);
    EXPECT_DOUBLE_EQ(var(host_var_right_flap_x16384), full * 2 / 6);
    // Three of the four events reach the last detent, and the fourth must change nothing.
    for (int i = 0; i < 4; ++i) panel_.key_event(key_flaps_extend, 0);
    update();
    EXPECT_DOUBLE_EQ(var(host_var_flaps_selected_x16384), full) << "20, 30, 35, and no further";
    // The flaps take 8 s of 18 passes for the whole travel, so 96 passes from 10 to 35.
    update(94);
    EXPECT_LT(var(host_var_left_flap_x16384), full);
    update(1);
    // The position is reached by adding up many small steps, so it is compared with a tolerance.
    EXPECT_NEAR(var(host_var_left_flap_x16384), full, 1e-9);
    // The second 0 is for a retract with the flaps already selected up, which must not go below
    // the first detent.
    const double expected_up[] = {full * 5 / 6, full * 4 / 6, full * 2 / 6, 0, 0};
    for (double detent : expected_up) {
        send(key_flaps_retract);
        EXPECT_DOUBLE_EQ(var(host_var_flaps_selected_x16384), detent);
    }
}

TEST_F(SimTest, FlapsSetByHandStandUntilAFlapEvent) {
    panel_.set_variable(host_var_left_flap_x16384, 8192);
    // The variable for the selected position is not touched. If the simulation drew the flaps
    // towards it without an event, ten passes of 16384 / 144, about 114 each, would move them well
    // away from 8192.
    update(10);
    EXPECT_EQ(var(host_var_left_flap_x16384), 8192);
}

TEST_F(SimTest, DirectionFinderHearsATunedStationInRange) {
    // A station is a name, a frequency in kHz, and its distances east and north in metres.
    simulation_.stations = {{"NDB", 414, 0, 30000}, {"far", 520, 0, 200000}};
    panel_.set_variable(host_var_adf_frequency_khz, 414);
    panel_.set_variable(host_var_gyro_heading_deg, 90);   // east; the station is north
    update();
    // The signal falls in a straight line from 1800 at the station to 0 at 150 km. At 30 km it is
    // 1800 * 0.8 = 1440.
    EXPECT_DOUBLE_EQ(var(host_var_adf_signal_strength), 1800 * (1 - 30.0 / 150));
    // The bearing is taken from the nose: direction 0 less heading 90 is -90, brought into the
    // circle as 270.
    EXPECT_DOUBLE_EQ(var(host_var_adf_relative_bearing_deg), 270);
    // With the aircraft 30 km east, the station lies 30 km west and 30 km north of it, in
    // direction 315. The heading of 0 leaves that as the relative bearing.
    panel_.set_variable(host_var_east_m, 30000);
    panel_.set_variable(host_var_gyro_heading_deg, 0);
    update();
    EXPECT_NEAR(var(host_var_adf_relative_bearing_deg), 315, 1e-9) << "north-west of the aircraft";

    panel_.set_variable(host_var_adf_frequency_khz, 415);
    update();
    EXPECT_EQ(var(host_var_adf_signal_strength), 0) << "another frequency";
    // This frequency matches the second station, but that one is about 202 km away. The straight
    // line would give a negative signal there, and 0 is expected.
    panel_.set_variable(host_var_adf_frequency_khz, 520);
    update();
    EXPECT_EQ(var(host_var_adf_signal_strength), 0) << "out of range";
}

TEST_F(SimTest, WithoutStationsTheScenarioSignalStands) {
    // With an empty station list the simulation leaves the variable alone. A list with no matching
    // station writes 0 instead, as the test above shows.
    panel_.set_variable(host_var_adf_signal_strength, 50);
    update();
    EXPECT_EQ(var(host_var_adf_signal_strength), 50);
}

TEST_F(SimTest, CompassWindowCommandTogglesItsWindow) {
    std::vector<std::uint32_t> toggled;
    simulation_.toggle_window = [&](std::uint32_t ident) { toggled.push_back(ident); };
    // No update is needed: a panel command is performed during the call and returns its result,
    // whereas key events wait for a pass. The window's line therefore comes before the command's
    // own line, which ends with the result 1.
    EXPECT_EQ(panel_.panel_command(panel_command_compass_window), 1u);
    EXPECT_EQ(toggled, std::vector<std::uint32_t>{62});
    EXPECT_EQ(take_trace(), "sim window 62\ncommand 62 1\n");
}

// The gauges' own clicks and updates through the simulation.

TEST_F(SimTest, FlapIndicatorClicksMoveItsNeedles) {
    auto& flaps = create("flaps", "tessin", "Merovel");
    update();
    // Taken after the first pass, so that the needle's resting angle is the one compared with.
    const double up_angle = element(flaps, 2).needle_angle_deg;
    panel_.click(flaps, 150, 220, 0);   // lower half: extend
    // Sixty passes are more than the 48 that the flaps need to reach the first detent.
    update(60);
    EXPECT_GT(var(host_var_left_flap_x16384), 0);
    EXPECT_NE(element(flaps, 2).needle_angle_deg, up_angle);
}

TEST_F(SimTest, DirectionFinderTunedByTheCompassSystemHearsTheStation) {
    simulation_.stations = {{"NDB", 414, 0, 30000}};   // the main channel's frequency at start
    create("gmk", "Brenholt", "GMK");
    create("adf", "Brenholt", "ADF");
    update(3);   // the ADF forms its codes, the GMK sends them, the simulation performs them
    EXPECT_EQ(var(host_var_adf_frequency_khz), 414);
    EXPECT_GT(var(host_var_adf_signal_strength), 10);
}

// The scenario commands of the simulation: sim on|off, sim station, ramp, and gauges named by
// their gauge's name.
class SimScenarioTest : public SimTest {
protected:
    // Runs after the constructor of SimTest and takes back the connection made there. From then on
    // the scenario's own sim on and sim off decide, using the simulation handed to run().
    SimScenarioTest() { panel_.simulator = nullptr; }   // as a scenario starts: off
    host::ScenarioStatus run(const std::string& text, host::ScenarioSimulation* simulator) {
        return run_scenario(text, errors_, simulator);
    }
    std::ostringstream errors_;
};

TEST_F(SimScenarioTest, ClicksActOnlyWhileTheSimulationIsOn) {
    // The instance is called flaps but is clicked as Merovel, the name of its gauge, which works
    // while a single instance has that gauge.
    ASSERT_EQ(run("gauge flaps tessin!Merovel\nclick Merovel 150 220\nupdate 20\n", &simulation_), host::scenario_ok)
        << errors_.str();
    EXPECT_EQ(var(host_var_left_flap_x16384), 0) << "off until sim on";
    // The panel keeps the gauge from the first run, so this text can click it without creating it
    // again.
    ASSERT_EQ(run("sim on\nclick Merovel 150 220\nupdate 20\n", &simulation_), host::scenario_ok) << errors_.str();
    EXPECT_GT(var(host_var_left_flap_x16384), 0);
    ASSERT_EQ(run("sim off\nclick flaps 150 220\nupdate 200\n", &simulation_), host::scenario_ok) << errors_.str();
    // Three clicks were made and one counts. Had the click before sim on been kept for later, or
    // the one after sim off been performed, the selection would be past 2/6.
    EXPECT_EQ(var(host_var_flaps_selected_x16384), 16384 * 2 / 6.0) << "the click after sim off did nothing";
}

TEST_F(SimScenarioTest, StationsComeFromTheScenario) {
    ASSERT_EQ(run("sim on\nsim station NDB 414 0 30000\nset adf_frequency_khz 414\nupdate\n", &simulation_),
              host::scenario_ok)
        << errors_.str();
    // 1800 * (1 - 30 / 150), the same strength as for a station put into the list directly.
    EXPECT_DOUBLE_EQ(var(host_var_adf_signal_strength), 1440);
}

TEST_F(SimScenarioTest, RampMovesInAStraightLineToItsValues) {
    std::vector<std::pair<double, double>> seen;
    // Notes the values after each pass. The set commands run no pass, so the list holds the ramp's
    // four and nothing else.
    panel_.after_pass = [&] { seen.emplace_back(var(host_var_airspeed_kt), var(host_var_bank_deg)); };
    ASSERT_EQ(run("set airspeed_kt 100\nset bank_deg 30\nramp 4 airspeed_kt 140 bank_deg 0\n", nullptr),
              host::scenario_ok)
        << errors_.str();
    // Airspeed moves by (140 - 100) / 4 = 10 and bank by (0 - 30) / 4 = -7.5 each pass. The first
    // pass already shows one step, and the last lands on the target. These values are exact in
    // binary, so plain equality works.
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{110, 22.5}, {120, 15}, {130, 7.5}, {140, 0}}));
}

TEST_F(SimScenarioTest, BadLinesNameTheirLine) {
    const struct {
        const char* text;
        const char* complaint;
    } cases[] = {
        {"ramp 4 airspeed_kt\n", "s.scn:1: ramp takes: ramp N VAR VALUE [VAR VALUE]..."},
        {"ramp 4 airspeed_kt 3 bank_deg\n", "s.scn:1: ramp takes N, then pairs of VAR and VALUE"},
        {"ramp 4 airspeed 3\n", "s.scn:1: no host variable called 'airspeed'"},
        {"sim maybe\n", "s.scn:1: sim takes: sim on|off, or sim station NAME FREQUENCY_KHZ EAST_M NORTH_M"},
        {"sim station NDB 41x 0 0\n", "s.scn:1: bad number '41x' for FREQUENCY_KHZ"},
        {"gauge a tessin!Merovel\ngauge b tessin!Merovel\nclick Merovel 1 1\n",
         "s.scn:3: more than one gauge instance is a Merovel; name the instance"},
    };
    for (const auto& c : cases) {
        errors_.str("");
        EXPECT_EQ(run(c.text, &simulation_), host::scenario_bad_input) << c.text;
        // Searching backwards from position 0 can match at the very start alone, so the complaint
        // has to open the error text, line number included.
        EXPECT_EQ(errors_.str().rfind(c.complaint, 0), 0u) << errors_.str();
    }
    errors_.str("");
    // A ramp runs without a simulation, as an earlier test does, but sim on needs one and is
    // refused as bad input.
    EXPECT_EQ(run("sim on\n", nullptr), host::scenario_bad_input);
    EXPECT_EQ(errors_.str(), "s.scn:1: sim: this host runs no simulation\n");
}

}  // namespace
