// The 300 km/h airspeed needle through the host: once round clockwise from the top for 188
// units and no further, its slew limit, its failures, its black face and its help id.
#include "framework/vocabulary.h"
#include "host/render/renderer.h"
#include "host_fixture.h"
#include "gauge_checks.h"

namespace {

// Airspeed, host variable 61, in the host's unit; angles clockwise from straight up.
struct AirspeedCase {
    const char* name;
    double airspeed;
    // Equals the airspeed up to 188 and stays at 188 above it; there is no lower limit, so -20
    // remains -20.
    double needle_input;
    // The top is written as 0 at the start of the scale and as 360 at its end. The quarter is 90.4
    // because (285,157) lies one pixel below the pivot's row, 130 pixels out.
    double angle_deg;
};

// Makes GoogleTest name the failing case instead of dumping the bytes of the structure.
void PrintTo(const AirspeedCase& c, std::ostream* out) { *out << c.name; }

// The halfway cases check interpolation along the arc: 164.5 is midway between 141 and 188, so the
// angle is (269.6 + 360) / 2 = 314.8, still going clockwise.
const AirspeedCase airspeed_cases[] = {
    {"standing_still_points_up", 0, 0, 0.0},
    {"quarter_turn_points_right", 47, 47, 90.4},
    {"half_turn_points_down", 94, 94, 179.6},
    {"three_quarters_point_left", 141, 141, 269.6},
    {"once_round_back_at_the_top", 188, 188, 360.0},
    {"midway_to_the_first_quarter", 23.5, 23.5, 90.4 / 2},
    {"last_quarter_goes_on_clockwise", 164.5, 164.5, (269.6 + 360.0) / 2},
    {"faster_stays_at_the_top", 188.5, 188, 360.0},
    {"much_faster_stays_at_the_top", 5000, 188, 360.0},
    // Below the table's first entry: the callback passes it on unchanged.
    {"negative_passes_unchanged", -20, -20, 0.0},
};

class AirspeedTest : public HostTest, public ::testing::WithParamInterface<AirspeedCase> {};

// Input and angle are checked separately because the angle alone can't tell 188 from 0, or show
// that a negative airspeed was passed on.
TEST_P(AirspeedTest, NeedleGoesOnceRoundFor188Units) {
    const AirspeedCase& c = GetParam();
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    panel_.set_variable(::gauge::host_var_airspeed_kt, c.airspeed);
    update();
    const host::ElementState& needle = element(gauge, 2);
    EXPECT_EQ(needle.input, c.needle_input);
    EXPECT_ANGLE_NEAR(needle.needle_angle_deg, c.angle_deg, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Readings, AirspeedTest, ::testing::ValuesIn(airspeed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, AirspeedNeedleTurnsAtMostFiveDegreesAPass) {
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    panel_.set_variable(::gauge::host_var_airspeed_kt, 141);
    // The first pass places the needle at 269.6 without a slew limit, so the steps counted below
    // start from a known angle.
    update();
    // on round to the top: 90.4 degrees clockwise
    panel_.set_variable(::gauge::host_var_airspeed_kt, 400);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 274.6, 0.06);
    // Together with the pass before, this makes 19 passes. 18 of them cover 90 degrees and the
    // last covers the remaining 0.4, stopping exactly at the top.
    update(18);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 0.0, 0.06);
    // Extra passes show that the needle rests at the end of its scale and does not start a second
    // turn.
    update(5);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 0.0, 0.06);
    // Slowing down unwinds the turn anticlockwise.
    panel_.set_variable(::gauge::host_var_airspeed_kt, 0);
    update();
    // 0 and 188 share one point on the dial, so a needle steered by direction alone would stay
    // put. It has to travel the whole turn back, starting with 360 - 5 = 355.
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 355.0, 0.06);
}


// The parameter is the failure key itself, so one test body covers both keys that the face and
// needle share.
class AirspeedFailureTest : public HostTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(AirspeedFailureTest, FreezesFaceAndNeedle) {
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    panel_.set_variable(::gauge::host_var_airspeed_kt, 47);
    update();
    panel_.set_failure(GetParam(), true);
    panel_.set_variable(::gauge::host_var_airspeed_kt, 94);
    // Going from 90.4 to 179.6 takes 18 passes at 5 degrees each, so 40 passes rule out slow
    // movement as the reason for the unchanged angle.
    update(40);
    EXPECT_EQ(element(gauge, 1).failure_action, 1u);
    EXPECT_EQ(element(gauge, 2).failure_action, 1u);
    // The input is held too, not just the drawn angle: 94 must not reach the needle until the
    // failure clears.
    EXPECT_EQ(element(gauge, 2).input, 47);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 90.4, 0.06);
    panel_.set_failure(GetParam(), false);
    update(40);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 179.6, 0.06);
}

// Key 3 freezes this gauge, whereas on the variometer the same key drops the needle to zero.
INSTANTIATE_TEST_SUITE_P(Keys, AirspeedFailureTest, ::testing::Values(6u, 3u),
                         [](const auto& info) { return "key_" + std::to_string(info.param); });

TEST_F(HostTest, AirspeedFaceDrawsNothing) {
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    update();
    // Rendered alone, only the needle (pointing up from the pivot) is opaque.
    const render::Image picture = render::render_gauge(gauge, {});
    int opaque_px = 0, opaque_outside_needle_px = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The top byte of a pixel is its alpha; zero means that nothing was drawn there.
            if ((picture.at(x, y) >> 24) == 0) continue;
            ++opaque_px;
            // The needle stands on column 155 with a bar 11 pixels thick, so columns 140 to 170
            // leave a margin on both sides, and nothing may appear below row 170.
            if (x < 140 || x > 170 || y > 170) ++opaque_outside_needle_px;
        }
    // Guards against an empty picture, which would pass the next check. The bar of 82 by 11 pixels
    // and the tip of 26 by 5 make about 1030.
    EXPECT_GT(opaque_px, 500);
    EXPECT_EQ(opaque_outside_needle_px, 0);
}

TEST_F(HostTest, AirspeedHasOnlyAHelpId) {
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    update();
    EXPECT_THAT(mouse_records(gauge), ::testing::ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0xA302, 0, 0, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(gauge.mouse.registered);
    // The pivot, two opposite corners and the top calibration point must all refuse the click,
    // even though the mouse list is registered.
    for (auto [x, y] : {std::pair{155, 156}, {0, 0}, {314, 314}, {155, 26}})
        EXPECT_FALSE(panel_.click(gauge, x, y, 3)) << x << "," << y;
    EXPECT_EQ(take_trace(), "");
}

TEST_F(HostTest, AirspeedGaugeAndBitmaps) {
    auto& gauge = create("asi", "Sarnby", "Tamsk");
    update();
    EXPECT_EQ(gauge.record->default_size, 80u);
    ASSERT_EQ(gauge.elements.size(), 2u);
    EXPECT_EQ(element(gauge, 1).element->resource_id, 4096u);
    EXPECT_EQ(element(gauge, 2).element->resource_id, 8192u);
    // The width sets the needle's reach: its bar and tip are painted from the pivot at column 12
    // to the right end of the bitmap.
    EXPECT_EQ(element(gauge, 2).image->width_px(), 132);
    EXPECT_EQ(element(gauge, 2).image->height_px(), 25);
}

}  // namespace
