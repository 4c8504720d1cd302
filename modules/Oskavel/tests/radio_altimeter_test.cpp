// The radio altimeter through the host: the slant correction with its limits, where the needle
// points on the dial, and the failure. Readings are the instrument's, worked out from its
// rule (bank and pitch turned to radians by 1/57.3, cosines floored at 0.01).
#include <iomanip>

#include "framework/needle_angle.h"
#include "host_fixture.h"

namespace {

using namespace gauge;

struct RadioCase {
    // Bank counts from 0 to 360, so 30 degrees the other way is written 330.
    double height_m, bank_deg, pitch_deg;
    double reading_m;
};

// Nine digits keep neighbouring cases apart in a failure message: at the stream's default six,
// 270.9999 would print as 271, which is another case.
void PrintTo(const RadioCase& c, std::ostream* out) {
    *out << std::setprecision(9) << c.height_m << " m bank " << c.bank_deg << " pitch " << c.pitch_deg;
}

class RadioAltimeterTest : public HostTest, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(RadioAltimeterTest, ReadsTheSlantHeight) {
    const RadioCase& c = GetParam();
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(host_var_radio_height_m, c.height_m);
    panel_.set_variable(host_var_bank_deg, c.bank_deg);
    panel_.set_variable(host_var_pitch_deg, c.pitch_deg);
    update();
    // The expected readings are rounded to two decimals, so the tolerance is half of the last one.
    EXPECT_NEAR(element(gauge, 3).input, c.reading_m, 0.005);
}

// Readings are held to 0..600: 700 m gives 600 and -5 gives 0. Banks 89 and 271 mirror each other
// yet read 569.26 and 584.66, because 1/57.3 is not exactly pi/180. At pitch 100 the negative
// cosine becomes 0.01, so 5 m reads 5 / 0.01 = 500, while 7 m at pitch 180 would read 700 and is
// cut to 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioAltimeterTest,
    ::testing::Values(RadioCase{123, 0, 0, 123},
                      RadioCase{100, 60, 0, 199.97},   // cos(60 / 57.3) = 0.50007
                      // Inverted: above 89 and below 271 the needle goes to full scale.
                      RadioCase{10, 89, 0, 569.26}, RadioCase{10, 89.0001, 0, 600},
                      RadioCase{10, 180, 0, 600}, RadioCase{10, 270.9999, 0, 600},
                      RadioCase{10, 271, 0, 584.66}, RadioCase{100, 330, 0, 115.50},
                      RadioCase{700, 0, 0, 600}, RadioCase{-5, 0, 0, 0},
                      // Pitch has no inverted test: its cosine only floors at 0.01.
                      RadioCase{50, 0, 30, 57.73}, RadioCase{5, 0, 100, 500}, RadioCase{7, 0, 180, 600}));

// The dial's calibration: height (m) and the background pixel the needle points at from its
// pivot (75, 75).
struct Mark {
    double height_m;
    gauge::PixelPoint at;
};
constexpr gauge::PixelPoint pivot{75, 75};
// Only the direction from the pivot counts, not the distance: 80 m at (75, 10) is straight up.
constexpr Mark marks[] = {
    {0, {16, 101}},   {10, {10, 74}},   {20, {14, 53}},   {30, {22, 37}},   {40, {32, 26}},
    {50, {44, 18}},   {60, {55, 13}},   {70, {66, 11}},   {80, {75, 10}},   {90, {84, 11}},
    {100, {91, 12}},  {150, {117, 26}}, {200, {130, 41}}, {250, {136, 55}}, {300, {139, 66}},
    {400, {138, 83}}, {500, {135, 87}}, {600, {131, 106}},
};

TEST_F(HostTest, RadioAltimeterNeedlePointsAtEachMarkOfTheDial) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    for (const Mark& mark : marks) {
        panel_.set_variable(host_var_radio_height_m, mark.height_m);
        update();
        // One update() per height must bring the angle onto the mark, with the same gauge carried
        // from mark to mark.
        EXPECT_NEAR(element(gauge, 3).needle_angle_deg, gauge::screen_direction_deg(pivot, mark.at), 1e-9)
            << mark.height_m << " m";
    }
}

TEST_F(HostTest, RadioAltimeterAtSixtyDegreesBankPointsJustShortOfTheTwoHundredMark) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(host_var_radio_height_m, 100);
    panel_.set_variable(host_var_bank_deg, 60);
    update();
    const double at_150 = gauge::screen_direction_deg(pivot, {117, 26});
    const double at_200 = gauge::screen_direction_deg(pivot, {130, 41});
    const double angle = element(gauge, 3).needle_angle_deg;
    EXPECT_GT(angle, at_150);
    EXPECT_LT(angle, at_200);
    // The reading of 199.97 is about 0.03 m short of 200 in a 50 m step that spans some 18
    // degrees, so the needle stops roughly 0.009 degree short, only just within this tolerance.
    EXPECT_NEAR(angle, at_200, 0.01);
}

TEST_F(HostTest, RadioAltimeterFailureDropsTheNeedleToZero) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(host_var_radio_height_m, 300);
    panel_.set_failure(failure_electrical, true);
    update();
    // Held by reference, so the last check sees what the second update() wrote.
    const host::ElementState& needle = element(gauge, 3);
    EXPECT_EQ(needle.failure_action, failure_action_zero);
    EXPECT_EQ(needle.input, 0);
    // Zero input means the dial's 0 m mark, not an angle of zero.
    EXPECT_NEAR(needle.needle_angle_deg, gauge::screen_direction_deg(pivot, {16, 101}), 1e-9);
    panel_.set_failure(failure_electrical, false);
    update();
    // The height was not set again: clearing the failure alone brings the reading back.
    EXPECT_EQ(needle.input, 300);
}

TEST_F(HostTest, RadioAltimeterElements) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    update();
    // The other tests take the needle as element 3, so the count and order matter.
    ASSERT_EQ(gauge.elements.size(), 3u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "ra #1 static_image res=4096 size=150x150");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 2)), "ra #2 icon res=4352 index=0 image=4352");
    EXPECT_EQ(element(gauge, 3).image->width_px(), 85);
    EXPECT_EQ(element(gauge, 3).image->height_px(), 49);
    EXPECT_TRUE(gauge.mouse.registered);
    EXPECT_FALSE(panel_.click(gauge, 75, 75, 0));
}

}  // namespace
