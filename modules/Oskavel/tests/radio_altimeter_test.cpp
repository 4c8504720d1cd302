// The radio altimeter through the host: the slant correction, its limits and the failure.
#include <cmath>

#include "host_fixture.h"
#include "host/core/needle_angle.h"
#include "modules/Oskavel/Oskavel_scale.h"

namespace {

struct RadioCase {
    double height_m, bank_deg, pitch_deg;
    double reading_m;
};

void PrintTo(const RadioCase& c, std::ostream* out) {
    *out << c.height_m << " m bank " << c.bank_deg << " pitch " << c.pitch_deg;
}

class RadioAltimeterTest : public HostTest, public ::testing::WithParamInterface<RadioCase> {};

constexpr double factor = 0.017452006980802792;

TEST_P(RadioAltimeterTest, ReadsTheSlantHeight) {
    const RadioCase& c = GetParam();
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(614, c.height_m);
    panel_.set_variable(79, c.bank_deg);
    panel_.set_variable(77, c.pitch_deg);
    update();
    EXPECT_NEAR(element(gauge, 3).input, c.reading_m, 1e-9)
        << c.height_m << " m, bank " << c.bank_deg << ", pitch " << c.pitch_deg;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioAltimeterTest,
    ::testing::Values(RadioCase{123, 0, 0, 123},
                      RadioCase{100, 60, 0, 100 / std::cos(60 * factor)},
                      RadioCase{10, 89, 0, 10 / std::cos(89 * factor)},
                      RadioCase{10, 89.0001, 0, 600}, RadioCase{10, 180, 0, 600},
                      RadioCase{10, 270.9999, 0, 600},
                      RadioCase{10, 271, 0, 10 / std::cos(271 * factor)},
                      RadioCase{100, 330, 0, 100 / std::cos(330 * factor)},
                      RadioCase{700, 0, 0, 600}, RadioCase{-5, 0, 0, 0},
                      // Pitch has no inverted test: its cosine only floors at 0.01.
                      RadioCase{5, 0, 100, 500}, RadioCase{7, 0, 180, 600},
                      RadioCase{50, 0, 30, 50 / std::cos(30 * factor)}));

TEST_F(HostTest, RadioAltimeterAtSixtyDegreesBankPointsBetween150And200) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(614, 100);
    panel_.set_variable(79, 60);
    update();
    const host::ElementState& needle = element(gauge, 3);
    EXPECT_NEAR(needle.input, 199.97, 0.005);
    const auto& scale = oskavel::radio_height_scale;
    const double at_150 = host::screen_direction_deg(oskavel::needle_pivot, {scale[11].x, scale[11].y});
    const double at_200 = host::screen_direction_deg(oskavel::needle_pivot, {scale[12].x, scale[12].y});
    EXPECT_GT(needle.needle_angle_deg, at_150);
    EXPECT_LE(needle.needle_angle_deg, at_200);
    EXPECT_NEAR(needle.needle_angle_deg, at_200, 0.01);
}

TEST_F(HostTest, RadioAltimeterNeedleAtEachTableValuePointsAtItsMark) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    for (const auto& entry : oskavel::radio_height_scale) {
        panel_.set_variable(614, entry.value);
        update();
        EXPECT_NEAR(element(gauge, 3).needle_angle_deg,
                    host::screen_direction_deg(oskavel::needle_pivot, {entry.x, entry.y}), 1e-9)
            << entry.value << " m";
    }
}

TEST_F(HostTest, RadioAltimeterFailureDropsTheNeedleToZero) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(614, 300);
    panel_.set_failure(1, true);
    update();
    const host::ElementState& needle = element(gauge, 3);
    EXPECT_EQ(needle.failure_action, 2u);
    EXPECT_EQ(needle.input, 0);
    EXPECT_NEAR(needle.needle_angle_deg, host::screen_direction_deg({75, 75}, {16, 101}), 1e-9);
    panel_.set_failure(1, false);
    update();
    EXPECT_EQ(needle.input, 300);
}

TEST_F(HostTest, RadioAltimeterElements) {
    auto& gauge = create("ra", "Oskavel", "Oskavel");
    update();
    ASSERT_EQ(gauge.elements.size(), 3u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "ra #1 static_image res=4096 size=150x150");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 2)), "ra #2 icon res=4352 index=0 image=4352");
    EXPECT_EQ(element(gauge, 3).image->width_px(), 85);
    EXPECT_EQ(element(gauge, 3).image->height_px(), 49);
    EXPECT_TRUE(gauge.mouse.registered);
    EXPECT_FALSE(panel_.click(gauge, 75, 75, 0));
}

}  // namespace
