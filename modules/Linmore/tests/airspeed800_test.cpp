// The 800 km/h airspeed indicator through the host: the airspeed in knots rescaled for the dial
// shown onto the one table in km/h, the click that steps through the three dials, the failure.
#include "framework/vocabulary.h"
#include "gauge_checks.h"
#include "host_fixture.h"

namespace {

using namespace ::gauge;

// Drives the indicator through the host fixture: tests set panel variables or click, call
// update(), then read the resulting element states. The dial's icon index and the needle's input
// both follow the module's one dial_mode, so a click changes the picture and the rescaling
// together. Tests expect to begin on the km/h dial and reach another only by clicking. The case is
// element 1, so its children, in face_children order, are 2 and 3.
constexpr int dial = 2, needle = 3;
constexpr std::int32_t dial_centre_x = 75, dial_centre_y = 75;

class Airspeed800Test : public HostTest {
protected:
    void SetUp() override { gauge_ = &create("asi", "Linmore", "Linmore"); }
    host::GaugeInstance& asi() { return *gauge_; }
    void next_dial() { EXPECT_TRUE(panel_.click(asi(), dial_centre_x, dial_centre_y, 0)); }

    // Set again by SetUp for each test; once a test kills this instance, asi() must not be used in
    // it.
    host::GaugeInstance* gauge_ = nullptr;
};

// Airspeed in knots on dial 0 (km/h), 1 (knots) or 2 (mph); the needle's input on the table in
// km/h, and its angle clockwise from the top.
struct ReadingCase {
    const char* name;
    int dial;
    double airspeed_kt;
    double input, angle_deg;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

// The table's directions from the pivot (75,75): 150 at 105.33 degrees, 200 at 132.46, 300 at
// 180, 400 at 221.86, 800 at 333.83.
const ReadingCase reading_cases[] = {
    {"kmh_100_knots_reads_185", 0, 100, 185.2, 105.3333 + 0.704 * (132.4552 - 105.3333)},
    {"knots_100_knots_on_the_100_label", 1, 100, 200, 132.4552},
    {"mph_100_knots_reads_115_mph", 2, 100, 184.1252, 105.3333 + 0.682504 * (132.4552 - 105.3333)},
    {"kmh_500_knots_stops_at_800", 0, 500, 800, 333.8385},
    {"knots_500_knots_stops_at_400", 1, 500, 800, 333.8385},
    {"mph_500_knots_stops_at_500_mph", 2, 500, 800, 333.8385},
    {"knots_400_on_the_last_mark", 1, 400, 800, 333.8385},
    {"kmh_standing_still", 0, 0, 0, 0},
    {"kmh_negative_reads_0", 0, -20, 0, 0},
    {"knots_negative_reads_0", 1, -20, 0, 0},
    {"mph_negative_reads_0", 2, -20, 0, 0},
    {"knots_150_at_the_bottom", 1, 150, 300, 180},
};

class ReadingTest : public Airspeed800Test, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingTest, NeedleReadsTheAirspeedOnTheDialShown) {
    const ReadingCase& c = GetParam();
    for (int k = 0; k < c.dial; ++k) next_dial();
    panel_.set_variable(host_var_airspeed_kt, c.airspeed_kt);
    update();
    EXPECT_EQ(element(asi(), dial).icon_index, c.dial);
    // The input is the callback's result after clamping: 500 knots on the km/h dial makes 926 and
    // is held to 800, while -20 knots is held to 0.
    EXPECT_NEAR(element(asi(), needle).input, c.input, 1e-9);
    // Between table points the angle is interpolated: 185.2 lies 35.2 / 50 = 0.704 of the way from
    // 150 to 200.
    EXPECT_ANGLE_NEAR(element(asi(), needle).needle_angle_deg, c.angle_deg, 0.01);
}

// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Readings, ReadingTest, ::testing::ValuesIn(reading_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Airspeed800Test, ThreeClicksReturnToTheKmhDial) {
    panel_.set_variable(host_var_airspeed_kt, 100);
    const int expected_dials[] = {0, 1, 2, 0, 1};
    const double expected_inputs[] = {185.2, 200, 184.1252, 185.2, 200};
    for (int click = 0; click < 5; ++click) {
        // The first pass checks the dial before any click. The third click takes dial_mode to 3,
        // past last_dial, so it wraps to 0 and the km/h input returns.
        if (click > 0) next_dial();
        update();
        const host::ElementState& face = element(asi(), dial);
        EXPECT_EQ(face.icon_index, expected_dials[click]) << click;
        EXPECT_EQ(face.icon_image(), face.icon_images.at(expected_dials[click])) << click;
        EXPECT_NEAR(element(asi(), needle).input, expected_inputs[click], 1e-9) << click;
    }
    EXPECT_EQ(take_trace(), "");
}

// The dial is the module's, shared by every indicator on the panel and kept when one is killed;
// the host's unit system does not choose it.
TEST_F(Airspeed800Test, DialIsSharedAndIgnoresTheHostUnit) {
    auto& second = create("asi2", "Linmore", "Linmore");
    next_dial();
    // The unit system is the icon's source variable, but dial_select_callback returns dial_mode
    // whatever its value.
    for (double unit_system : {0.0, 1.0, 2.0}) {
        panel_.set_variable(host_var_unit_system, unit_system);
        update();
        EXPECT_EQ(element(asi(), dial).icon_index, 1);
        EXPECT_EQ(element(second, dial).icon_index, 1);
    }
    // The second indicator stays on the panel, so the third joins a module still in use and must
    // show knots, not start again at km/h.
    panel_.kill_instance(asi());
    auto& third = create("asi3", "Linmore", "Linmore");
    update();
    EXPECT_EQ(element(third, dial).icon_index, 1);
}

TEST_F(Airspeed800Test, OnlyTheDialTakesClicks) {
    update();
    EXPECT_THAT(mouse_records(asi()),
                ::testing::ElementsAre(MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
                                       MouseRecord{2, {25, 25, 100, 100}, 1, 0, 0x20000000, 0, true},
                                       MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
                                       MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    // The box starts at 25 and is 100 wide and high, so it covers 25 to 124: 24 and 125 just miss
    // on either axis, and (25,124) below is a corner that hits.
    for (auto [x, y] : {std::pair{24, 75}, {125, 75}, {75, 24}, {75, 125}, {5, 5}})
        EXPECT_FALSE(panel_.click(asi(), x, y, 0)) << x << "," << y;
    // A held click steps once.
    EXPECT_TRUE(panel_.click(asi(), 25, 124, 3));
    update();
    EXPECT_EQ(element(asi(), dial).icon_index, 1);
    EXPECT_EQ(take_trace(), "");
}

TEST_F(Airspeed800Test, Failure6FreezesTheNeedle) {
    panel_.set_variable(host_var_airspeed_kt, 100);
    // This update gives the needle a reading to freeze, 100 x 1.852 = 185.2, before the failure is
    // set.
    update();
    panel_.set_failure(failure_pitot, true);
    panel_.set_variable(host_var_airspeed_kt, 300);
    update(5);
    EXPECT_EQ(element(asi(), needle).failure_action, 1u);
    EXPECT_NEAR(element(asi(), needle).input, 185.2, 1e-9);
    EXPECT_EQ(element(asi(), dial).failure_action, 0u);
    // The dial still changes.
    next_dial();
    update();
    EXPECT_EQ(element(asi(), dial).icon_index, 1);
    panel_.set_failure(failure_pitot, false);
    update();
    // With the failure cleared the needle takes up both changes made meanwhile: 300 knots, now on
    // the knots dial, gives 300 x 2 = 600.
    EXPECT_NEAR(element(asi(), needle).input, 600, 1e-9);
}

TEST_F(Airspeed800Test, GaugeRecordAndBitmaps) {
    update();
    EXPECT_EQ(asi().record->version, 610u);
    EXPECT_EQ(asi().record->default_size, 100u);
    ASSERT_EQ(asi().elements.size(), 3u);
    EXPECT_EQ(element(asi(), 1).element->resource_id, 4096u);
    const host::ElementState& face = element(asi(), dial);
    ASSERT_EQ(face.icon_images.size(), 3u);
    for (const host::Bitmap* image : face.icon_images) {
        EXPECT_EQ(image->width_px(), 150);
        EXPECT_EQ(image->height_px(), 150);
    }
    EXPECT_EQ(element(asi(), needle).element->resource_id, 4608u);
    // The painter's needle_length depends on this width: 87 - 27 (the pivot's x) - 0.5 = 59.5.
    EXPECT_EQ(element(asi(), needle).image->width_px(), 87);
    EXPECT_EQ(element(asi(), needle).image->height_px(), 9);
}

}  // namespace
