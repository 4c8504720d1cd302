// The compass control panel "PultGMK" through the host: every control, the spring-loaded
// switches and what each does to the compass.
#include <cmath>

#include "compass_fixture.h"

namespace brenholt_test {
namespace {

constexpr int settle_passes = 500;

class ControlPanelTest : public CompassTest {
protected:
    // The compass on the panel, settled on `heading_deg`, and the control panel beside it.
    void start(double heading_deg = 100) {
        fly(heading_deg);
        create_gmk();
        create_pult();
        update(settle_passes);
    }
    host::GaugeInstance& pult() { return *pult_; }
    // Until the tick is even or odd, as asked.
    void run_to_parity(bool even) {
        while ((std::int64_t(tick()) % 2 == 0) != even) update();
    }
};

TEST_F(ControlPanelTest, StartsInGyroModeNorthAtThirtyWithSwitchesCentredAndLampDark) {
    start();
    EXPECT_EQ(icon(pult(), pult_element::hemisphere), 0);
    EXPECT_EQ(icon(pult(), pult_element::test), 1);
    EXPECT_EQ(icon(pult(), pult_element::mode), 2);
    EXPECT_EQ(icon(pult(), pult_element::course), 1);
    EXPECT_EQ(icon(pult(), pult_element::lamp), -1);
    EXPECT_EQ(element(pult(), pult_element::drum).angle, -30 * 3.5);
    EXPECT_EQ(pult().record->default_size, 180u);
    EXPECT_EQ(element(pult(), 1).image->width_px(), 287);
    EXPECT_EQ(element(pult(), pult_element::drum).window->resource_id(), 14086u);
}

// One group; the knobs that turn and the spring-loaded switches repeat while held, the two
// toggles fire once a click.
TEST_F(ControlPanelTest, MouseListAsThePanelHasIt) {
    start();
    EXPECT_THAT(mouse_records(pult()), ::testing::ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{2, {140, 71, 30, 52}, 1, 0, 0x20200000, 0, true},
        MouseRecord{2, {105, 71, 30, 52}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {37, 7, 43, 43}, 5, 0, 0x20000000, 0, true},
        MouseRecord{2, {27, 111, 43, 30}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {57, 111, 43, 30}, 1, 0, 0x20200000, 0, true},
        MouseRecord{2, {201, 9, 43, 43}, 5, 0, 0x20000000, 0, true},
        MouseRecord{2, {191, 113, 43, 30}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {221, 113, 43, 30}, 1, 0, 0x20200000, 0, true},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
}

// ---------------------------------------------------------------------------------------------
// Latitude knob and drum.

struct LatitudeCase {
    bool up;
    std::uint32_t clicks;   // from the start setting 30
    double drum_deg;        // 3.5 degrees of drum per degree of latitude, turned clockwise
};
void PrintTo(const LatitudeCase& c, std::ostream* out) { *out << (c.up ? "up " : "down ") << c.clicks; }

class LatitudeTest : public ControlPanelTest, public ::testing::WithParamInterface<LatitudeCase> {};

TEST_P(LatitudeTest, KnobStepsOneDegreeBetween0And90) {
    const LatitudeCase& c = GetParam();
    start();
    click(pult(), c.up ? pult_click::latitude_up : pult_click::latitude_down, c.clicks - 1);
    update();
    EXPECT_EQ(element(pult(), pult_element::drum).angle, c.drum_deg);
}

INSTANTIATE_TEST_SUITE_P(Clicks, LatitudeTest,
                         ::testing::Values(LatitudeCase{true, 1, -31 * 3.5}, LatitudeCase{true, 59, -89 * 3.5},
                                           LatitudeCase{true, 60, -315}, LatitudeCase{true, 61, -315},
                                           LatitudeCase{false, 1, -29 * 3.5}, LatitudeCase{false, 30, 0},
                                           LatitudeCase{false, 31, 0}));

// ---------------------------------------------------------------------------------------------
// Hemisphere and mode switches.

TEST_F(ControlPanelTest, HemisphereAndModeSwitchesToggleTheirPictures) {
    start();
    click(pult(), pult_click::hemisphere);
    click(pult(), pult_click::mode);
    update();
    EXPECT_EQ(icon(pult(), pult_element::hemisphere), 2);   // ЮЖН
    EXPECT_EQ(icon(pult(), pult_element::mode), 0);         // МК
    click(pult(), pult_click::hemisphere);
    click(pult(), pult_click::mode);
    update();
    EXPECT_EQ(icon(pult(), pult_element::hemisphere), 0);
    EXPECT_EQ(icon(pult(), pult_element::mode), 2);
}

// In ГПК a hand-set offset stays; switching to МК starts a quick agreement.
TEST_F(ControlPanelTest, SwitchingToMagneticModeBringsTheCardToTheMagneticHeading) {
    start(100);
    click(pult(), pult_click::course_left, 19);   // 20 degrees by hand
    update(settle_passes);
    EXPECT_NEAR(turn_deg(card_deg(), 100), 20, 1.0);
    click(pult(), pult_click::mode);
    update(settle_passes);
    EXPECT_LE(std::abs(turn_deg(card_deg(), 100)), 1.0);
}

// Back to ГПК at once: the agreement that entering МК started still runs.
TEST_F(ControlPanelTest, ModeClickedTwiceLeavesTheQuickAgreementRunning) {
    start(100);
    click(pult(), pult_click::course_left, 19);
    update(settle_passes);
    click(pult(), pult_click::mode);
    click(pult(), pult_click::mode);
    update(settle_passes);
    EXPECT_EQ(icon(pult(), pult_element::mode), 2);
    EXPECT_LE(std::abs(turn_deg(card_deg(), 100)), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Course switch.

TEST_F(ControlPanelTest, CourseSwitchInGyroModeSetsTheHeadingByHand) {
    start(100);
    const double settled = card_deg();
    click(pult(), pult_click::course_left, 4);
    update();
    EXPECT_EQ(icon(pult(), pult_element::course), 0);
    EXPECT_NEAR(card_deg(), settled + 5, 1e-9);   // ← raises the heading, 1 degree a firing
    click(pult(), pult_click::course_right, 2);
    update();
    EXPECT_EQ(icon(pult(), pult_element::course), 2);
    EXPECT_NEAR(card_deg(), settled + 2, 1e-9);
}

// The card half a degree right of north: → takes it to 359.5, ← back to 0.5.
TEST_F(ControlPanelTest, CourseSwitchWrapsThroughNorth) {
    start(0);
    ASSERT_EQ(card_deg(), 0);
    // Half a degree of gyro error: hold the card without supply while the heading moves.
    supply(false);
    fly(359.5);
    update();
    supply(true);
    fly(0);
    update();
    ASSERT_EQ(card_deg(), 0.5);

    click(pult(), pult_click::course_right);
    update();
    EXPECT_NEAR(card_deg(), 359.5, 1e-9);
    click(pult(), pult_click::course_left);
    update();
    EXPECT_NEAR(card_deg(), 0.5, 1e-9);
}

// In МК the course switch only asks for a quick agreement.
TEST_F(ControlPanelTest, CourseSwitchInMagneticModeStartsAQuickAgreement) {
    fly(50);
    create_gmk();
    create_pult();
    click(pult(), pult_click::mode);
    update(settle_passes);
    supply(false);
    update();
    fly(90);   // the card stays 40 degrees behind
    update();
    supply(true);
    update();
    run_to_parity(true);   // so that the next pass, on an odd tick, corrects nothing
    const double behind_deg = card_deg();
    click(pult(), pult_click::course_left);
    update();
    EXPECT_NEAR(card_deg(), behind_deg, 1e-9);   // no step by hand
    update(settle_passes);
    EXPECT_LE(std::abs(turn_deg(card_deg(), 90)), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Test switch.

struct TestPosition {
    ClickPoint click;
    int switch_image;
    double heading_deg;
};
void PrintTo(const TestPosition& c, std::ostream* out) { *out << "test to " << c.heading_deg; }

class TestPositionTest : public ControlPanelTest, public ::testing::WithParamInterface<TestPosition> {};

// Held (the repeat moving the return time on), the switch drives the card to its test value
// and lights the lamp.
TEST_P(TestPositionTest, HeldDrivesTheCardToTheTestValue) {
    const TestPosition& c = GetParam();
    start(100);
    for (int held = 0; held < settle_passes; held += 10) {
        click(pult(), c.click);
        update(10);
    }
    EXPECT_EQ(icon(pult(), pult_element::test), c.switch_image);
    EXPECT_EQ(icon(pult(), pult_element::lamp), 0);
    EXPECT_GE(turn_deg(card_deg(), c.heading_deg), 0) << card_deg();
    EXPECT_LT(turn_deg(card_deg(), c.heading_deg), 1) << card_deg();
}

INSTANTIATE_TEST_SUITE_P(Positions, TestPositionTest,
                         ::testing::Values(TestPosition{pult_click::test_zero, 0, 0},
                                           TestPosition{pult_click::test_300, 2, 300}));

// After the release the card returns quickly only if the last update in the test position
// corrected nothing (an odd tick) and so left the quick agreement on. Released at the first
// evaluation past click tick + 12: an even click tick means an odd last tick.
struct ReleaseCase {
    bool click_on_even_tick;
    bool returns;
};
void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << (c.click_on_even_tick ? "clicked on an even tick" : "clicked on an odd tick");
}

class ReleaseTest : public ControlPanelTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, CardReturnsOnlyIfTheQuickAgreementWasStillOn) {
    start(100);
    for (int held = 0; held < settle_passes; held += 10) {
        click(pult(), pult_click::test_300);
        update(10);
    }
    run_to_parity(GetParam().click_on_even_tick);
    click(pult(), pult_click::test_300);
    const double clicked_at = tick();
    while (icon(pult(), pult_element::test) != 1) update();
    EXPECT_EQ(tick(), clicked_at + 13);
    EXPECT_EQ(icon(pult(), pult_element::lamp), -1);
    update(settle_passes);
    if (GetParam().returns) {
        EXPECT_LE(std::abs(turn_deg(card_deg(), 100)), 1.0) << card_deg();
    } else {
        EXPECT_GE(card_deg(), 300);
        EXPECT_LT(card_deg(), 301);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseTest,
                         ::testing::Values(ReleaseCase{true, true}, ReleaseCase{false, false}));

// ---------------------------------------------------------------------------------------------
// The spring-loaded switches share one return time: the latest click on either sets it, 12
// ticks on for the test switch, 16 for the course switch; they spring back at the first
// evaluation after the tick has passed it.

struct SpringCase {
    ClickPoint first, second;
    int ticks_between;
    int return_after;   // ticks from the first click until both have sprung back
};
void PrintTo(const SpringCase& c, std::ostream* out) {
    *out << "second click after " << c.ticks_between << " ticks";
}

class SpringReturnTest : public ControlPanelTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringReturnTest, BothSwitchesReturnAtTheLatestClicksTime) {
    const SpringCase& c = GetParam();
    start();
    const double first_at = tick();
    click(pult(), c.first);
    update(c.ticks_between);
    click(pult(), c.second);
    while (tick() < first_at + c.return_after) {
        update();
        EXPECT_NE(icon(pult(), pult_element::test), 1) << "tick " << tick();
        EXPECT_NE(icon(pult(), pult_element::course), 1) << "tick " << tick();
    }
    update();
    EXPECT_EQ(icon(pult(), pult_element::test), 1);
    EXPECT_EQ(icon(pult(), pult_element::course), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SpringReturnTest,
    ::testing::Values(
        // Test at T (its own return T + 12), course at T + 5: both wait until T + 21.
        SpringCase{pult_click::test_300, pult_click::course_right, 5, 21},
        // Course at T (its own T + 16), test at T + 3: both go back after T + 15.
        SpringCase{pult_click::course_left, pult_click::test_zero, 3, 15}));

TEST_F(ControlPanelTest, TestSwitchAloneReturnsTwelveTicksAfterItsLastRepeat) {
    start();
    const double clicked_at = tick();
    click(pult(), pult_click::test_zero, 3);   // repeats within the same tick
    update(12);
    EXPECT_EQ(icon(pult(), pult_element::test), 0);
    EXPECT_EQ(icon(pult(), pult_element::lamp), 0);
    update();
    EXPECT_EQ(tick(), clicked_at + 13);
    EXPECT_EQ(icon(pult(), pult_element::test), 1);
    EXPECT_EQ(icon(pult(), pult_element::lamp), -1);
}

// Where two areas overlap the first in the list takes the click: the left one of each pair.
TEST_F(ControlPanelTest, OverlappingSwitchAreasGoToTheLeftPosition) {
    start();
    panel_.click(pult(), 63, 125, 0);
    panel_.click(pult(), 227, 125, 0);
    update();
    EXPECT_EQ(icon(pult(), pult_element::test), 0);
    EXPECT_EQ(icon(pult(), pult_element::course), 0);
}

}  // namespace
}  // namespace brenholt_test
