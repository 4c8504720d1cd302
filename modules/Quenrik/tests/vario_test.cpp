// The variometer through the host: where the needle points for each vertical speed, its end
// stops, its slew limit, its failures and its help-only mouse list.
#include <cmath>
#include <limits>

#include "framework/vocabulary.h"
#include "host_fixture.h"
#include "gauge_checks.h"

namespace {

// Vertical speed in 1/256 m/s (1280 = 5 m/s); angles clockwise from straight up.
struct VarioCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    double vertical_speed;
    // The value the needle is left with after limiting: a speed of 10241 gives 10240, while 3840
    // comes through unchanged.
    double needle_input;
    // Follows from the pivot and the calibration point: +5 m/s lies at (42,95), 115 pixels left of
    // (157,157) and 62 above it, so 270 + atan(62/115) = 298.3.
    double angle_deg;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VarioCase; without it a failing case is printed as raw bytes.
void PrintTo(const VarioCase& c, std::ostream* out) { *out << c.name; }

constexpr double infinity = std::numeric_limits<double>::infinity();

// The marks' angles as the dial's calibration gives them, to 0.1 degree.
const VarioCase vario_cases[] = {
    {"zero_at_nine_o_clock", 0, 0, 270.0},
    {"climb_5", 1280, 1280, 298.3},
    {"descent_5", -1280, -1280, 241.7},
    {"climb_10", 2560, 2560, 325.6},
    {"descent_10", -2560, -2560, 213.7},
    {"climb_20", 5120, 5120, 353.4},
    {"descent_20", -5120, -5120, 185.8},
    {"climb_30", 7680, 7680, 22.0},
    {"descent_30", -7680, -7680, 158.6},
    {"climb_40_end_stop", 10240, 10240, 50.0},
    {"descent_40_end_stop", -10240, -10240, 130.3},
    // 15 m/s: on the short mark midway between the 10 and 20 marks.
    {"climb_15_midway", 3840, 3840, (325.6 + 353.4) / 2},
    // 25 m/s: the needle crosses straight up clockwise between 20 and 30.
    {"climb_25_across_the_top", 6400, 6400, (353.4 + 22.0 + 360) / 2 - 360},
    {"climb_beyond_the_stop", 10241, 10240, 50.0},
    {"climb_far_beyond_the_stop", 1e9, 10240, 50.0},
    {"climb_infinite", infinity, 10240, 50.0},
    {"descent_beyond_the_stop", -10240.5, -10240, 130.3},
    {"descent_far_beyond_the_stop", -40000, -10240, 130.3},
};

// Adding the parameter interface to HostTest lets the table-driven test share the panel fixture,
// while the single scenarios below use HostTest directly.
class VarioTest : public HostTest, public ::testing::WithParamInterface<VarioCase> {};

TEST_P(VarioTest, NeedlePointsAtTheMarkForTheVerticalSpeed) {
    const VarioCase& c = GetParam();
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, c.vertical_speed);
    // One pass is enough because a new needle goes straight to its first reading; the slew limit
    // counts from the second pass on.
    update();
    const host::ElementState& needle = element(gauge, 2);
    EXPECT_EQ(needle.input, c.needle_input);
    // The table's angles are rounded to 0.1 degree, an error of up to 0.05, which the tolerance of
    // 0.06 just covers.
    EXPECT_ANGLE_NEAR(needle.needle_angle_deg, c.angle_deg, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Readings, VarioTest, ::testing::ValuesIn(vario_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, VarioIgnoresTheNeedlesOwnSourceVariable) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, -1280);
    // Apart from 0.0, which would pull towards 270, these would send the needle to 353.4 or an end
    // stop if they were read; even one slewed pass would exceed the tolerance.
    for (double tick : {0.0, 5120.0, -99999.0, 1e12}) {
        panel_.set_variable(::gauge::host_var_tick_count, tick);
        update();
        EXPECT_EQ(element(gauge, 2).input, -1280) << "variable 1 at " << tick;
        EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 241.7, 0.06);
    }
}

TEST_F(HostTest, VarioNeedleTurnsAtMostSixDegreesAPass) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    // Settles the needle at 270 for zero speed and uses up its unlimited first move; without this
    // pass the next one would jump straight to 50.
    update();
    // 140 degrees clockwise, over the top
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, 10240);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 276.0, 1e-6);
    // 22 passes of 6 degrees add 132 to 276, giving 408, or 48 past the top; the pass after it has
    // only 2 degrees left and must not overshoot.
    update(22);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 48.0, 0.06);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 50.0, 0.06);
    // back anticlockwise the way it came
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, -10240);
    update();
    // The descent stop at 130.3 is only 80.3 degrees away clockwise, but that way crosses the gap
    // between the end stops, so the needle must go back 279.7 degrees over the top.
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 44.0, 0.06);
}

TEST_F(HostTest, VarioFailure19FreezesFaceAndNeedle) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, 2560);
    update();
    panel_.set_failure(19, true);
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, -2560);
    // The new reading is 111.9 degrees away, 19 passes at 6 degrees each, so after 40 passes a
    // needle still at 325.6 is frozen and not merely slow.
    update(40);
    EXPECT_EQ(element(gauge, 1).failure_action, 1u);
    EXPECT_EQ(element(gauge, 2).failure_action, 1u);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 325.6, 0.06);
    // Clearing the failure must let the needle catch up with the speed set meanwhile, without the
    // variable being written again.
    panel_.set_failure(19, false);
    update(40);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 213.7, 0.06);
}

TEST_F(HostTest, VarioFailure3DropsTheNeedleToZero) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    panel_.set_variable(::gauge::host_var_vertical_speed_mps_x256, -7680);
    update();
    panel_.set_failure(3, true);
    update(40);
    EXPECT_EQ(element(gauge, 1).failure_action, 2u);
    // Unlike failure 19, which holds the last reading, this one replaces the input with 0, and the
    // needle then slews 111.4 degrees from 158.6 to its rest.
    EXPECT_EQ(element(gauge, 2).input, 0);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 270.0, 0.06);
}

TEST_F(HostTest, VarioHasOnlyAHelpId) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    update();
    // The list is a group opening that carries the help id, a group end and the terminator, with
    // no clickable area between them.
    EXPECT_THAT(mouse_records(gauge), ::testing::ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0xA306, 0, 0, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(gauge.mouse.registered);
    // Tries the pivot, two opposite corners of the 315-pixel face and the zero mark. Only the
    // first entry names std::pair; the others take their type from it.
    for (auto [x, y] : {std::pair{157, 157}, {0, 0}, {314, 314}, {27, 157}})
        EXPECT_FALSE(panel_.click(gauge, x, y, 3)) << x << "," << y;
    EXPECT_EQ(take_trace(), "");
}

TEST_F(HostTest, VarioGaugeAndBitmaps) {
    auto& gauge = create("vsi", "Quenrik", "Ostrelle");
    update();
    EXPECT_EQ(gauge.record->default_size, 80u);
    // An assertion that stops the test, because the checks below look up elements 1 and 2.
    ASSERT_EQ(gauge.elements.size(), 2u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "vsi #1 static_image res=4096 size=315x315");
    EXPECT_EQ(element(gauge, 2).element->resource_id, 8192u);
    EXPECT_EQ(element(gauge, 2).image->width_px(), 132);
    EXPECT_EQ(element(gauge, 2).image->height_px(), 25);
}

}  // namespace
