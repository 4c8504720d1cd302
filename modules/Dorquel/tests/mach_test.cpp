// The Mach meter through the host: once round the dial clockwise from the top, 0.1 Mach every
// 36 degrees, resting at 0 below Mach 0; its slew limit, failure and help-only mouse list.
#include "framework/vocabulary.h"
#include "host_fixture.h"
#include "gauge_checks.h"

namespace {

// Mach, host variable 64, in 1/20480 (20480 = Mach 1); the needle's input is hundredths of
// Mach. Angles clockwise from straight up: 0 at 359.0, 97.5 at 350.3 after 351.3 degrees.
struct MachCase {
    // Becomes the test's name suffix through the generator below, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    double mach;
    double needle_input;
    double angle_deg;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const MachCase& c, std::ostream* out) { *out << c.name; }

// The whole sweep over the scale's last input, about 3.603 degrees: Mach 0.1 (input 10) lies at
// 359.0 + 36.03 - 360 = 35.03.
constexpr double per_hundredth_deg = 351.3 / 97.5;

// Taking off 360 brings angles past the top back into one turn. Half the sweep is the case that
// tells the direction: clockwise it ends at 174.65, while the short way back would give 354.65.
const MachCase mach_cases[] = {
    {"zero_just_left_of_the_0_label", 0, 0, 359.0},
    {"mach_0_1", 2048, 10, 359.0 + 10 * per_hundredth_deg - 360},
    {"half_the_sweep_the_long_way", 9984, 48.75, 359.0 + 175.65 - 360},
    {"mach_0_5_points_down", 10240, 50, 359.0 + 50 * per_hundredth_deg - 360},
    {"mach_0_975_end_of_the_scale", 19968, 97.5, 350.3},
    {"negative_rests_at_zero", -4096, 0, 359.0},
    {"far_negative_rests_at_zero", -1e9, 0, 359.0},
};

class MachTest : public HostTest, public ::testing::WithParamInterface<MachCase> {};

TEST_P(MachTest, NeedlePointsAtTheMach) {
    const MachCase& c = GetParam();
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    panel_.set_variable(::gauge::host_var_mach_x20480, c.mach);
    // One pass is enough although the needle has a slew limit: the limit holds from the second
    // pass on, so the value must be set before the first.
    update();
    EXPECT_DOUBLE_EQ(element(gauge, 2).input, c.needle_input);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, c.angle_deg, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Readings, MachTest, ::testing::ValuesIn(mach_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both inputs lie past the table's last entry, 97.5. Only the callback's result is checked, not
// where the needle then points.
TEST_F(HostTest, MachBeyondTheScaleIsNotLimitedByTheGauge) {
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    panel_.set_variable(::gauge::host_var_mach_x20480, 20480);
    update();
    EXPECT_EQ(element(gauge, 2).input, 100);
    panel_.set_variable(::gauge::host_var_mach_x20480, 30720);
    update();
    EXPECT_EQ(element(gauge, 2).input, 150);
}

TEST_F(HostTest, MachNeedleTurnsAtMostSixDegreesAPass) {
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    // This first pass settles the needle at 359.0, so that the next one has a position to step
    // from.
    update();
    panel_.set_variable(::gauge::host_var_mach_x20480, 10240);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 5.0, 0.06);
    // From 5.0 to 179.15 is 174.15 degrees, which takes 30 steps of at most 6.
    update(30);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 179.15, 0.06);
}

TEST_F(HostTest, MachFailure6FreezesTheNeedle) {
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    panel_.set_variable(::gauge::host_var_mach_x20480, 2048);
    update();
    panel_.set_failure(6, true);
    panel_.set_variable(::gauge::host_var_mach_x20480, 19968);
    // Long enough for a free needle to cover the 315.27 degrees from Mach 0.1 to 0.975 in 53
    // steps, so standing still proves the freeze.
    update(80);
    // The face has no failure list; only the needle reacts.
    EXPECT_EQ(element(gauge, 1).failure_action, 0u);
    EXPECT_EQ(element(gauge, 2).failure_action, 1u);
    EXPECT_EQ(element(gauge, 2).input, 10);
    panel_.set_failure(6, false);
    update(80);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 350.3, 0.06);
}

TEST_F(HostTest, MachHasOnlyAHelpIdOnTheWholeDial) {
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    update();
    EXPECT_THAT(mouse_records(gauge), ::testing::ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{1, {0, 0, 296, 302}, -1, 0xA1E1, 0, 0, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(gauge.mouse.registered);
    // The pivot, two opposite corner pixels of the box and a point near the top: the groups carry
    // no handler, so no click is taken.
    for (auto [x, y] : {std::pair{148, 151}, {0, 0}, {295, 301}, {148, 40}})
        EXPECT_FALSE(panel_.click(gauge, x, y, 3)) << x << "," << y;
    EXPECT_EQ(take_trace(), "");
}

TEST_F(HostTest, MachGaugeAndBitmaps) {
    auto& gauge = create("mach", "Dorquel", "Dorquel");
    update();
    EXPECT_EQ(gauge.record->default_size, 100u);
    ASSERT_EQ(gauge.elements.size(), 2u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "mach #1 static_image res=12500 size=296x302");
    EXPECT_EQ(element(gauge, 2).element->resource_id, 12501u);
    EXPECT_EQ(element(gauge, 2).image->width_px(), 123);
    EXPECT_EQ(element(gauge, 2).image->height_px(), 10);
}

}  // namespace
