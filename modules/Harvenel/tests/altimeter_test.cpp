// The barometric altimeter through the host: the pressure disc and the two indexes from the
// setting in inches of mercury, the two hands from the altitude in the host's and the gauge's
// unit, the click that changes the unit, the knob's key events and the failures.
#include <cmath>

#include "framework/vocabulary.h"
#include "gauge_checks.h"
#include "host_fixture.h"

namespace {

using namespace ::gauge;

// Elements in drawing order.
constexpr int case_element = 1, disc = 2, dial = 3, outer_index = 4, inner_index = 5, short_hand = 6,
              long_hand = 7;
constexpr std::int32_t dial_centre_x = 150, dial_centre_y = 150;

class AltimeterTest : public HostTest {
protected:
    void SetUp() override { gauge_ = &create("alt", "Harvenel", "Zelk_98_Altimetr_Metric"); }
    host::GaugeInstance& altimeter() { return *gauge_; }
    void toggle_units() { EXPECT_TRUE(panel_.click(altimeter(), dial_centre_x, dial_centre_y, 0)); }

    host::GaugeInstance* gauge_ = nullptr;
};

// Setting in inHg; the disc's input in mm Hg and its angle (the mark of the value stands at the
// bottom when the disc has turned to it: 760 at 0, 750 at 330 degrees); the indexes' inputs in
// metres and tens of metres of correction, 1000 to the turn, clockwise from the top.
struct PressureCase {
    const char* name;
    double setting_inhg;
    double disc_mmhg, disc_deg;
    double outer_index, outer_deg;
    double inner_index, inner_deg;
};

void PrintTo(const PressureCase& c, std::ostream* out) { *out << c.name; }

const PressureCase pressure_cases[] = {
    {"standard_760_in_the_window", 29.92, 759.968, 359.904, 0.3543, 0.1276, 0.03543, 0.0128},
    {"low_750_index_40_degrees_clockwise", 29.53, 750.062, 330.186, 110.04, 39.61, 11.004, 3.961},
    // 660.4 mm Hg: the disc stops at 700; the outer index's 1102.8 lies beyond the table's 1000.
    {"very_low_disc_stops_at_700", 26, 700, 180, 1102.83, 0, 110.283, 39.70},
    // 914.4 mm Hg: the disc stops at 900, beyond the table's 820; the outer index's -1709.6
    // lies below the table's -750.
    {"very_high_disc_stops_at_900", 36, 900, 180, -1709.61, 90, -170.961, 298.45},
};

class PressureTest : public AltimeterTest, public ::testing::WithParamInterface<PressureCase> {};

TEST_P(PressureTest, DiscAndIndexesFollowTheSetting) {
    const PressureCase& c = GetParam();
    panel_.set_variable(host_var_unit_system, 1);
    panel_.set_variable(host_var_pressure_setting_inhg, c.setting_inhg);
    update();
    EXPECT_NEAR(element(altimeter(), disc).input, c.disc_mmhg, 0.001);
    EXPECT_ANGLE_NEAR(element(altimeter(), disc).needle_angle_deg, c.disc_deg, 0.01);
    EXPECT_NEAR(element(altimeter(), outer_index).input, c.outer_index, 0.01);
    EXPECT_ANGLE_NEAR(element(altimeter(), outer_index).needle_angle_deg, c.outer_deg, 0.01);
    EXPECT_NEAR(element(altimeter(), inner_index).input, c.inner_index, 0.001);
    EXPECT_ANGLE_NEAR(element(altimeter(), inner_index).needle_angle_deg, c.inner_deg, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Settings, PressureTest, ::testing::ValuesIn(pressure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's altitude (variable 74) in the host's unit; the hands in the gauge's unit, the long
// hand 1000 to the turn, the short hand 10 000.
struct AltitudeCase {
    const char* name;
    double altitude;
    bool host_in_feet;
    bool gauge_in_feet;
    double short_hand, short_deg;
    double long_hand, long_deg;
};

void PrintTo(const AltitudeCase& c, std::ostream* out) { *out << c.name; }

const AltitudeCase altitude_cases[] = {
    {"metres_read_in_metres", 3456, false, false, 3456, 124.416, 456, 164.16},
    {"metres_read_in_feet", 3456, false, true, 11338, 0, 338, 121.68},
    {"feet_read_in_metres", 10000, true, false, 3048, 109.728, 48, 17.28},
    {"feet_read_in_feet", 3456, true, true, 3456, 124.416, 456, 164.16},
    {"fraction_cut_towards_zero", 3456.9, false, false, 3456, 124.416, 456, 164.16},
    {"below_sea_level", -1250, false, false, -1250, 315, -250, 270},
    {"negative_fraction_cut_towards_zero", -1250.7, false, false, -1250, 315, -250, 270},
    // -900 lies below the long hand's table; the gauge stops it at -750, which points right.
    {"far_below_long_hand_stops_at_minus_750", -1900, false, false, -1900, 291.6, -750, 90},
    {"short_hand_stops_at_minus_2500", -3100, false, false, -3100, 270, -100, 324},
    {"ground", 0, false, false, 0, 0, 0, 0},
    // A host variable may hold anything: no number reads as the ground, and an altitude beyond
    // the integer's range stops at its limit (2147483647, long hand 647).
    {"not_a_number_reads_the_ground", std::nan(""), false, false, 0, 0, 0, 0},
    {"beyond_the_integer_range_saturates", 1e12, false, true, 2147483647, 0, 647, 232.92},
};

class AltitudeTest : public AltimeterTest, public ::testing::WithParamInterface<AltitudeCase> {};

TEST_P(AltitudeTest, HandsReadTheAltitudeInTheGaugesUnit) {
    const AltitudeCase& c = GetParam();
    if (c.gauge_in_feet) toggle_units();
    panel_.set_variable(host_var_unit_system, c.host_in_feet ? 0 : 1);
    panel_.set_variable(host_var_altitude_ft_or_m, c.altitude);
    panel_.set_variable(host_var_pressure_setting_inhg, 29.92);
    update();
    EXPECT_EQ(element(altimeter(), short_hand).input, c.short_hand);
    EXPECT_ANGLE_NEAR(element(altimeter(), short_hand).needle_angle_deg, c.short_deg, 0.01);
    EXPECT_EQ(element(altimeter(), long_hand).input, c.long_hand);
    EXPECT_ANGLE_NEAR(element(altimeter(), long_hand).needle_angle_deg, c.long_deg, 0.01);
    EXPECT_EQ(element(altimeter(), dial).icon_index, c.gauge_in_feet ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Altitudes, AltitudeTest, ::testing::ValuesIn(altitude_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's unit reaches the short hand through the dial's callback earlier in the same pass:
// changing it changes the reading at once.
TEST_F(AltimeterTest, HostUnitChangeTakesEffectInTheSamePass) {
    panel_.set_variable(host_var_altitude_ft_or_m, 10000);
    panel_.set_variable(host_var_unit_system, 1);
    update();
    EXPECT_EQ(element(altimeter(), short_hand).input, 10000);
    EXPECT_EQ(element(altimeter(), long_hand).input, 0);
    panel_.set_variable(host_var_unit_system, 0);
    update();
    EXPECT_EQ(element(altimeter(), short_hand).input, 3048);
    EXPECT_EQ(element(altimeter(), long_hand).input, 48);
}

TEST_F(AltimeterTest, DialClickSwitchesToFeetAndASecondClickBack) {
    panel_.set_variable(host_var_unit_system, 1);
    panel_.set_variable(host_var_altitude_ft_or_m, 3456);
    panel_.set_variable(host_var_pressure_setting_inhg, 29.53);
    update();
    const host::ElementState& face = element(altimeter(), dial);
    EXPECT_EQ(face.icon_index, 0);
    ASSERT_NE(face.icon_image(), nullptr);
    EXPECT_EQ(face.icon_image(), face.icon_images.at(0));

    toggle_units();
    // Nothing changes until the next pass.
    EXPECT_EQ(element(altimeter(), short_hand).input, 3456);
    update();
    EXPECT_EQ(face.icon_index, 1);
    EXPECT_EQ(face.icon_image(), face.icon_images.at(1));
    EXPECT_EQ(element(altimeter(), short_hand).input, 11338);
    EXPECT_EQ(element(altimeter(), long_hand).input, 338);
    // In feet the indexes rest at the top.
    EXPECT_EQ(element(altimeter(), outer_index).input, 0);
    EXPECT_EQ(element(altimeter(), inner_index).input, 0);

    toggle_units();
    update();
    EXPECT_EQ(face.icon_index, 0);
    EXPECT_EQ(element(altimeter(), short_hand).input, 3456);
    EXPECT_NEAR(element(altimeter(), outer_index).input, 110.04, 0.01);
    EXPECT_EQ(take_trace(), "");
}

// The unit is the module's, shared by every altimeter on the panel and kept when one is killed.
TEST_F(AltimeterTest, UnitIsSharedByEveryInstance) {
    auto& second = create("alt2", "Harvenel", "Zelk_98_Altimetr_Metric");
    toggle_units();
    update();
    EXPECT_EQ(element(second, dial).icon_index, 1);
    panel_.kill_instance(altimeter());
    auto& third = create("alt3", "Harvenel", "Zelk_98_Altimetr_Metric");
    update();
    EXPECT_EQ(element(third, dial).icon_index, 1);
}

TEST_F(AltimeterTest, KnobHalvesStepThePressureSetting) {
    update();
    EXPECT_THAT(mouse_records(altimeter()),
                ::testing::ElementsAre(MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
                                       MouseRecord{2, {100, 285, 50, 80}, 2, 0, 0x20200000, 65884, false},
                                       MouseRecord{2, {150, 285, 50, 80}, 1, 0, 0x20200000, 65883, false},
                                       MouseRecord{2, {100, 100, 100, 100}, 1, 0, 0x20000000, 0, true},
                                       MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
                                       MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(panel_.click(altimeter(), 100, 300, 0));
    EXPECT_EQ(take_trace(), "event 65884 0\n");
    // Held: the press and two repeats.
    EXPECT_TRUE(panel_.click(altimeter(), 199, 364, 2));
    EXPECT_EQ(take_trace(), "event 65883 0\nevent 65883 0\nevent 65883 0\n");
    for (auto [x, y] : {std::pair{99, 300}, {200, 300}, {150, 284}, {150, 365}, {20, 20}})
        EXPECT_FALSE(panel_.click(altimeter(), x, y, 0)) << x << "," << y;
    EXPECT_EQ(take_trace(), "");
}

// Failure 3 sends the four needles on the dial to 0, failure 7 freezes them; the disc and the
// dial carry no failures.
TEST_F(AltimeterTest, FailuresActOnTheFourNeedlesOnTheDial) {
    panel_.set_variable(host_var_unit_system, 1);
    panel_.set_variable(host_var_altitude_ft_or_m, 3456);
    panel_.set_variable(host_var_pressure_setting_inhg, 29.53);
    update();

    panel_.set_failure(failure_pitot_static, true);
    update();
    for (int needle : {outer_index, inner_index, short_hand, long_hand}) {
        EXPECT_EQ(element(altimeter(), needle).failure_action, 2u) << needle;
        EXPECT_EQ(element(altimeter(), needle).input, 0) << needle;
    }
    for (int unfailing : {case_element, disc, dial}) EXPECT_EQ(element(altimeter(), unfailing).failure_action, 0u);
    EXPECT_NEAR(element(altimeter(), disc).input, 750.062, 0.001);
    panel_.set_failure(failure_pitot_static, false);
    update();
    EXPECT_EQ(element(altimeter(), short_hand).input, 3456);

    panel_.set_failure(failure_altimeter, true);
    panel_.set_variable(host_var_altitude_ft_or_m, 1200);
    panel_.set_variable(host_var_pressure_setting_inhg, 29.92);
    update(3);
    for (int needle : {outer_index, inner_index, short_hand, long_hand})
        EXPECT_EQ(element(altimeter(), needle).failure_action, 1u) << needle;
    EXPECT_EQ(element(altimeter(), short_hand).input, 3456);
    EXPECT_EQ(element(altimeter(), long_hand).input, 456);
    EXPECT_NEAR(element(altimeter(), outer_index).input, 110.04, 0.01);
    EXPECT_NEAR(element(altimeter(), disc).input, 759.968, 0.001);
    panel_.set_failure(failure_altimeter, false);
    update();
    EXPECT_EQ(element(altimeter(), short_hand).input, 1200);
    EXPECT_EQ(element(altimeter(), long_hand).input, 200);
}

TEST_F(AltimeterTest, GaugeRecordAndBitmaps) {
    update();
    EXPECT_EQ(altimeter().record->version, 610u);
    EXPECT_EQ(altimeter().record->default_size, 83u);
    ASSERT_EQ(altimeter().elements.size(), 7u);
    // Resource, depth in the tree (the long hand hangs under the short hand, under the inner
    // index), bitmap size.
    const struct {
        std::uint32_t resource;
        int depth, width, height;
    } expected[] = {{4096, 0, 300, 365}, {8192, 1, 256, 256},  {12288, 2, 300, 365}, {16384, 3, 137, 20},
                    {20480, 3, 84, 20},  {28672, 4, 130, 29}, {24576, 5, 174, 30}};
    for (int k = 0; k < 7; ++k) {
        const host::ElementState& e = element(altimeter(), k + 1);
        EXPECT_EQ(e.element->resource_id, expected[k].resource) << k + 1;
        EXPECT_EQ(e.depth, expected[k].depth) << k + 1;
        const host::Bitmap* image = e.image != nullptr ? e.image : e.icon_images.at(0);
        EXPECT_EQ(image->width_px(), expected[k].width) << k + 1;
        EXPECT_EQ(image->height_px(), expected[k].height) << k + 1;
    }
    EXPECT_EQ(element(altimeter(), dial).icon_images.size(), 2u);
    EXPECT_EQ(element(altimeter(), dial).icon_images.at(1)->width_px(), 300);
}

}  // namespace
