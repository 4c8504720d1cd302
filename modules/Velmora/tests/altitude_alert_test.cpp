// The altitude alert through the host: the pre-select window and its stepping areas, the lamp
// column's bands on both sides of the pre-select, its blink cycles, and the wrong-way lamp.
#include <vector>

#include "velmora_fixture.h"

namespace velmora_test {
namespace {

constexpr std::int32_t dark = -1, green = 0, orange = 1, red = 2;

const PixelBox preselect_down = velmora::preselect_down_box;
const PixelBox preselect_up = velmora::preselect_up_box;

class AlertTest : public PanelTest {
protected:
    // One update with the aircraft at `feet`, climbing (or level) or descending; the lamp
    // column's image index.
    std::int32_t lamp_at(int feet, double vertical_speed) {
        set(host_var_altitude_m, metres_for_ft(feet));
        set(host_var_vertical_speed_mps_x256, vertical_speed);
        update();
        return index(lamp_column);
    }

    // The lamp column's indexes over `passes` updates.
    std::vector<std::int32_t> lamp_over(int passes) {
        std::vector<std::int32_t> seen;
        for (int i = 0; i < passes; ++i) {
            update();
            seen.push_back(index(lamp_column));
        }
        return seen;
    }
};

// ---------------------------------------------------------------------------------------------
// The window and its areas.

TEST_F(AlertTest, UpAreaSends65892AndTheWindowShowsTheHostsPreselectAtTheNextPass) {
    set(host_var_autopilot_altitude_preselect_ft, 4900);
    update();
    EXPECT_EQ(text(preselect_text), "04900");
    EXPECT_EQ(click(preselect_up), "event 65892 0\n");
    set(host_var_autopilot_altitude_preselect_ft, 5000);   // the host follows
    update();
    EXPECT_EQ(text(preselect_text), "05000");
    EXPECT_EQ(click(preselect_down), "event 65893 0\n");
}

TEST_F(AlertTest, PreselectTextFormats) {
    const std::pair<double, const char*> cases[] = {
        {0, "00000"}, {700, "00700"}, {-500, "-0500"}, {35000.9, "35000"},
        {99999, "99999"}, {123456, "99999"}, {-20000, "-9999"}, {2e10, "99999"},
    };
    for (const auto& [feet, shown] : cases) {
        set(host_var_autopilot_altitude_preselect_ft, feet);
        update();
        EXPECT_EQ(text(preselect_text), shown) << feet;
        // Within the host's buffer of five characters and the terminator.
        const auto& buffer = element(panel(), preselect_text).text_buffer;
        EXPECT_EQ(buffer.at(5), '\0');
        for (std::size_t i = 6; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\0') << feet << " byte " << i;
    }
}

TEST_F(AlertTest, AreaHeldRepeats) {
    panel();
    EXPECT_EQ(click(preselect_down, 2), "event 65893 0\nevent 65893 0\nevent 65893 0\n");
    // The two halves of the ALTITUDE window meet between columns 81 and 83.
    take_trace();
    EXPECT_TRUE(panel_.click(panel(), 81, 32, 0));
    EXPECT_FALSE(panel_.click(panel(), 82, 20, 0));
    EXPECT_TRUE(panel_.click(panel(), 83, 17, 0));
    EXPECT_TRUE(panel_.click(panel(), 105, 32, 0));
    EXPECT_FALSE(panel_.click(panel(), 106, 20, 0));
    EXPECT_EQ(take_trace(), "event 65893 0\nevent 65892 0\nevent 65892 0\n");
}

// ---------------------------------------------------------------------------------------------
// The bands, at a pre-select of 5000 set by clicks. Each case starts a fresh module, so the
// band's counter is 0 and its first pass is lit.

struct BandCase {
    int altitude_ft;
    double vertical_speed;
    std::int32_t lamp;
};
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.altitude_ft << " ft, vertical speed " << c.vertical_speed;
}

const BandCase bands_at_5000[] = {
    // Climbing: each band includes its lower edge.
    {3999, 500, dark},  {4000, 500, green},  {4499, 500, green}, {4500, 500, orange},
    {4799, 500, orange}, {4800, 500, red},   {4979, 500, red},   {4980, 500, dark},
    {5000, 500, dark},  {6000, 500, dark},   {-100, 500, dark},  {0, 500, dark},
    // Level flight uses the climbing side.
    {4000, 0, green},   {4980, 0, dark},
    // Descending: each band includes its upper edge.
    {6001, -500, dark}, {6000, -500, green}, {5501, -500, green}, {5500, -500, orange},
    {5201, -500, orange}, {5200, -500, red}, {5021, -500, red},  {5020, -500, dark},
    {5000, -500, dark}, {4000, -500, dark},
    // A negative altitude compares unsigned as a very large number: above every band.
    {-100, -500, dark},
};

class BandTest : public AlertTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandTest, PreselectOf5000) {
    preselect_by_clicks(5000);
    EXPECT_EQ(lamp_at(GetParam().altitude_ft, GetParam().vertical_speed), GetParam().lamp);
}

INSTANTIATE_TEST_SUITE_P(Edges, BandTest, ::testing::ValuesIn(bands_at_5000));

// At 300 the lower limits clamp to 0, 0 and 100: no green band, orange from 0 to 99 and red
// from 100 to 279.
const BandCase bands_at_300[] = {
    {0, 500, orange}, {99, 500, orange}, {100, 500, red}, {279, 500, red}, {280, 500, dark},
    {1301, -500, dark}, {1300, -500, green}, {800, -500, orange}, {500, -500, red}, {321, -500, red},
    {320, -500, dark},
};

class BandAt300Test : public AlertTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandAt300Test, LowerLimitsClamped) {
    preselect_by_clicks(300);
    EXPECT_EQ(lamp_at(GetParam().altitude_ft, GetParam().vertical_speed), GetParam().lamp);
}

INSTANTIATE_TEST_SUITE_P(Edges, BandAt300Test, ::testing::ValuesIn(bands_at_300));

// Reached by clicking down, 0 puts every lower limit at 0 and P - 20 wraps to a very large
// number: climbing or level, the red lamp blinks at every altitude of 0 feet or more.
const BandCase bands_at_0[] = {
    {0, 0, red}, {19, 500, red}, {5000, 500, red}, {600000, 0, red},
    {1000, -500, green}, {1001, -500, dark}, {20, -500, dark}, {21, -500, red},
};

class BandAt0Test : public AlertTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandAt0Test, RedEverywhereClimbing) {
    set(host_var_autopilot_altitude_preselect_ft, 100);
    update();
    EXPECT_EQ(click(preselect_down), "event 65893 0\n");
    set(host_var_autopilot_altitude_preselect_ft, 0);
    EXPECT_EQ(lamp_at(GetParam().altitude_ft, GetParam().vertical_speed), GetParam().lamp);
}

INSTANTIATE_TEST_SUITE_P(Edges, BandAt0Test, ::testing::ValuesIn(bands_at_0));

TEST_F(AlertTest, ClickDownAtZeroStaysAtZeroAndStillSends) {
    set(host_var_autopilot_altitude_preselect_ft, 0);
    update();
    EXPECT_EQ(click(preselect_down, 1), "event 65893 0\nevent 65893 0\n");
    // Still 0: the limits are those of 0, so one click up gives those of 100: red from 0 to 79.
    EXPECT_EQ(click(preselect_up), "event 65892 0\n");
    set(host_var_autopilot_altitude_preselect_ft, 100);
    EXPECT_EQ(lamp_at(79, 0), red);
    EXPECT_EQ(lamp_at(80, 0), dark);
    EXPECT_EQ(lamp_at(1100, -500), green);
    EXPECT_EQ(lamp_at(1101, -500), dark);
}

// A pre-select at the end of the 32-bit range steps on with 32-bit wrapping, never beyond it;
// the window shows the largest value it holds.
TEST_F(AlertTest, PreselectAtTheEndOfTheRange) {
    set(host_var_autopilot_altitude_preselect_ft, 3e9);
    set(host_var_vertical_speed_mps_x256, -500);
    update();
    EXPECT_EQ(click(preselect_up, 1), "event 65892 0\nevent 65892 0\n");
    update();
    EXPECT_EQ(text(preselect_text), "99999");
    set(host_var_autopilot_altitude_preselect_ft, -3e9);
    update();
    EXPECT_EQ(click(preselect_down), "event 65893 0\n");
    update();
    EXPECT_EQ(text(preselect_text), "-9999");
}

// Before any click the lower limits are -1000, -500 and -200: climbing stays dark; descending
// uses the bands of a pre-select of 0 with the inner bound from the host's pre-select.
TEST_F(AlertTest, BeforeAnyClick) {
    set(host_var_autopilot_altitude_preselect_ft, 5000);
    update();
    for (int feet : {0, 1000, 4000, 4800, 4990, 100000}) EXPECT_EQ(lamp_at(feet, 500), dark) << feet;
    EXPECT_EQ(lamp_at(1001, -500), dark);
    EXPECT_EQ(lamp_at(1000, -500), green);
    EXPECT_EQ(lamp_at(300, -500), orange);
    EXPECT_EQ(lamp_at(200, -500), dark);   // red from above 5020 to 200: empty
    set(host_var_autopilot_altitude_preselect_ft, 100);
    update();
    EXPECT_EQ(lamp_at(200, -500), red);
    EXPECT_EQ(lamp_at(121, -500), red);
    EXPECT_EQ(lamp_at(120, -500), dark);
}

// The limits stay where the last click put them when the host's pre-select moves by other
// means; only the inner bound follows it.
TEST_F(AlertTest, LimitsMoveOnlyOnClicks) {
    preselect_by_clicks(5000);
    set(host_var_autopilot_altitude_preselect_ft, 8000);
    update();
    EXPECT_EQ(text(preselect_text), "08000");
    EXPECT_EQ(lamp_at(4000, 500), green);
    EXPECT_EQ(lamp_at(7000, 500), red);   // from 4800 up to 8000 - 20
    EXPECT_EQ(lamp_at(7980, 500), dark);
}

TEST_F(AlertTest, BlankingDarkensWithoutAdvancingTheCounter) {
    preselect_by_clicks(5000);
    set(host_var_altitude_m, metres_for_ft(4000));
    set(host_var_vertical_speed_mps_x256, 500);
    EXPECT_EQ(lamp_over(20), std::vector<std::int32_t>(20, green));   // counter now 20
    set(host_var_autopilot_blank, 1);
    EXPECT_EQ(lamp_over(50), std::vector<std::int32_t>(50, dark));
    set(host_var_autopilot_blank, 0);
    // Resumes at 21: lit to 24, dark 25 to 29.
    EXPECT_EQ(lamp_over(6), (std::vector<std::int32_t>{green, green, green, green, dark, dark}));
}

// ---------------------------------------------------------------------------------------------
// Blink cycles, from a counter at -1: each band is entered once to run its first cycle (which
// starts from 0), then held for 60 passes.

struct BlinkCase {
    const char* name;
    int altitude_ft;
    std::int32_t lamp;
    std::vector<std::pair<int, bool>> cycle;   // runs of (passes, lit) from -1
};
void PrintTo(const BlinkCase& c, std::ostream* out) { *out << c.name; }

const BlinkCase blink_cases[] = {
    {"green", 4000, green, {{25, true}, {5, false}, {5, true}, {4, false}}},
    {"orange", 4500, orange, {{15, true}, {12, false}}},
    {"red", 4800, red, {{5, true}, {5, false}}},
};

// The expected lamp over `passes` from a counter at -1.
std::vector<std::int32_t> cycle_over(const BlinkCase& c, int passes) {
    std::vector<std::int32_t> out;
    while (static_cast<int>(out.size()) < passes)
        for (const auto& [count, lit] : c.cycle)
            for (int i = 0; i < count; ++i) out.push_back(lit ? c.lamp : dark);
    out.resize(passes);
    return out;
}

int cycle_length(const BlinkCase& c) {
    int total = 0;
    for (const auto& run : c.cycle) total += run.first;
    return total;
}

class BlinkTest : public AlertTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkTest, CyclesOver60Passes) {
    const BlinkCase& c = GetParam();
    preselect_by_clicks(5000);
    set(host_var_altitude_m, metres_for_ft(c.altitude_ft));
    set(host_var_vertical_speed_mps_x256, 500);
    // The first cycle starts from 0 and so loses one lit pass; it ends with the counter at -1.
    const std::vector<std::int32_t> first = lamp_over(cycle_length(c) - 1);
    std::vector<std::int32_t> expected_first = cycle_over(c, cycle_length(c));
    expected_first.erase(expected_first.begin());
    EXPECT_EQ(first, expected_first);
    EXPECT_EQ(lamp_over(60), cycle_over(c, 60));
}

INSTANTIATE_TEST_SUITE_P(Bands, BlinkTest, ::testing::ValuesIn(blink_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, GreenHeld60PassesFromMinusOne) {
    preselect_by_clicks(5000);
    set(host_var_altitude_m, metres_for_ft(4200));
    set(host_var_vertical_speed_mps_x256, 0);
    lamp_over(38);   // the first cycle, from 0
    const std::vector<std::int32_t> seen = lamp_over(60);
    for (int pass = 1; pass <= 60; ++pass) {
        const bool lit = pass <= 25 || (pass >= 31 && pass <= 35) || pass >= 40;
        EXPECT_EQ(seen[pass - 1], lit ? green : dark) << "pass " << pass;
    }
}

// A counter is not reset when the aircraft leaves its band, when the vertical speed changes
// sign (the same counter serves both sides) or when the pre-select changes.
TEST_F(AlertTest, LeavingTheBandAndComingBackResumes) {
    preselect_by_clicks(5000);
    set(host_var_altitude_m, metres_for_ft(4100));
    set(host_var_vertical_speed_mps_x256, 500);
    lamp_over(38);   // counter at -1
    EXPECT_EQ(lamp_over(10), std::vector<std::int32_t>(10, green));
    // Away: below the bands, then in the orange band, then the green band seen from above.
    EXPECT_EQ(lamp_at(1000, 500), dark);
    EXPECT_EQ(lamp_at(4600, 500), orange);
    set(host_var_altitude_m, metres_for_ft(5800));
    set(host_var_vertical_speed_mps_x256, -500);
    // The 11th to 25th lit, then dark.
    EXPECT_EQ(lamp_over(16), (std::vector<std::int32_t>{green, green, green, green, green, green,
                                                       green, green, green, green, green, green,
                                                       green, green, green, dark}));
}

// ---------------------------------------------------------------------------------------------
// The wrong-way lamp: master on, Alt on, and a vertical-speed setting leading away from the
// pre-select.

struct WrongWayCase {
    const char* name;
    bool master, alt;
    int altitude_ft;
    double setting;
    int lit_of_first_18;
};
void PrintTo(const WrongWayCase& c, std::ostream* out) { *out << c.name; }

// From 0 the first cycle is 4 lit and 4 dark; then 5 lit and 4 dark: 4 + 5 + 1 in 18 passes.
const WrongWayCase wrong_way_cases[] = {
    {"below_descending", true, true, 4000, -500, 10},
    {"above_climbing", true, true, 6000, 500, 10},
    {"below_setting_0", true, true, 4000, 0, 0},
    {"below_climbing", true, true, 4000, 500, 0},
    {"above_setting_0", true, true, 6000, 0, 0},
    {"above_descending", true, true, 6000, -500, 0},
    {"at_preselect", true, true, 5000, -500, 0},
    {"alt_off", true, false, 4000, -500, 0},
    {"master_off", false, false, 4000, -500, 0},
    // A negative altitude compares as a very large number: above the pre-select.
    {"negative_altitude_climbing", true, true, -100, 500, 10},
    {"negative_altitude_descending", true, true, -100, -500, 0},
};

class WrongWayTest : public AlertTest, public ::testing::WithParamInterface<WrongWayCase> {};

TEST_P(WrongWayTest, Blinks) {
    const WrongWayCase& c = GetParam();
    set(host_var_autopilot_altitude_preselect_ft, 5000);
    if (c.master) master_on();
    if (c.alt) click(velmora::alt_button_box);
    set(host_var_altitude_m, metres_for_ft(c.altitude_ft));
    set(host_var_autopilot_vertical_speed, c.setting);
    set(host_var_autopilot_blank, 1);   // not looked at
    std::vector<std::int32_t> seen;
    for (int pass = 0; pass < 18; ++pass) {
        update();
        seen.push_back(index(wrong_way_lamp));
    }
    int lit = 0;
    for (std::int32_t i : seen) lit += i == 0;
    EXPECT_EQ(lit, c.lit_of_first_18);
    if (c.lit_of_first_18 > 0) {
        const std::vector<std::int32_t> expected{0,  0,  0,  0,  -1, -1, -1, -1, 0,
                                                 0,  0,  0,  0,  -1, -1, -1, -1, 0};
        EXPECT_EQ(seen, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongWayTest, ::testing::ValuesIn(wrong_way_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, WrongWayFiveOfEveryNine) {
    set(host_var_autopilot_altitude_preselect_ft, 5000);
    master_on();
    click(velmora::alt_button_box);
    set(host_var_altitude_m, metres_for_ft(4000));
    set(host_var_autopilot_vertical_speed, -500);
    for (int pass = 0; pass < 8; ++pass) update();   // the first cycle, from 0
    int lit = 0;
    for (int pass = 0; pass < 27; ++pass) {
        update();
        lit += index(wrong_way_lamp) == 0;
    }
    EXPECT_EQ(lit, 15);
}

}  // namespace
}  // namespace velmora_test
