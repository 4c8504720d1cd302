// The gyromagnetic compass "GMK" and its tape repeater "GMK_Ext" through the host: the quick
// agreement, the course index on both, the supply, the drift and the clock-seeded start.
#include <cmath>
#include <limits>

#include "compass_fixture.h"

namespace brenholt_test {
namespace {

// 1/57.3 and 111130 m a degree: the instrument's figures for its drift.
constexpr double instrument_rad_per_deg = 1 / 57.3;
constexpr double drift_deg_per_step = 0.025;   // every 6 s of the host clock: 15 degrees an hour

// Passes enough for the quick agreement to close half a turn: 1.5 degrees every other tick.
constexpr int settle_passes = 500;
constexpr int passes_per_second = 18;

// ---------------------------------------------------------------------------------------------
// Quick agreement from any start, and both indicators agreeing.

struct StartCase {
    double gyro_heading_deg, magnetic_heading_deg;
    double clock_s;   // seeds the card's first offset: 6 degrees a second
};
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << "gyro " << c.gyro_heading_deg << " magnetic " << c.magnetic_heading_deg << " clock "
         << c.clock_s;
}

class QuickAgreementTest : public CompassTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QuickAgreementTest, CardSettlesOnTheMagneticHeadingAndStays) {
    const StartCase& c = GetParam();
    panel_.set_variable(::gauge::host_var_clock_s, c.clock_s);
    panel_.set_variable(::gauge::host_var_gyro_heading_deg, c.gyro_heading_deg);
    panel_.set_variable(::gauge::host_var_magnetic_heading_deg, c.magnetic_heading_deg);
    create_gmk();
    create_tape();
    update(settle_passes);
    EXPECT_LE(std::abs(turn_deg(card_deg(), c.magnetic_heading_deg)), 1.0) << "card at " << card_deg();
    EXPECT_GE(card_deg(), 0);
    EXPECT_LE(card_deg(), 360);
    const double settled_deg = card_deg();

    // The gyro mode leaves it there (no drift at the latitude the panel compensates).
    update(20 * passes_per_second);
    EXPECT_NEAR(card_deg(), settled_deg, 1e-9);
    EXPECT_EQ(tape_deg(), card_deg());
    // The knob's start value puts the course index on north.
    EXPECT_NEAR(turn_deg(course_index_on_card_deg(), 0), 0, 1e-9);
    EXPECT_NEAR(course_triangle_px(), 2.5 * turn_deg(0, card_deg()), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, QuickAgreementTest,
    ::testing::Values(StartCase{0, 0, 0}, StartCase{100, 250, 0}, StartCase{250, 100, 0},
                      StartCase{10, 350, 0}, StartCase{350, 10, 0}, StartCase{359.5, 0, 0},
                      StartCase{180, 0, 37},        // 222 degrees off at the start
                      StartCase{45.3, 312.8, 59},   // 354 off
                      StartCase{200, 215, 0},       // a deviation of 15 degrees
                      StartCase{90, 270, 0}));

// The error 359.5 counts as 359 whole degrees: the short way, at the full rate.
TEST_F(CompassTest, AnErrorOf359AndAHalfCloses1AndAHalfTheShortWay) {
    panel_.set_variable(::gauge::host_var_gyro_heading_deg, 359.5);
    panel_.set_variable(::gauge::host_var_magnetic_heading_deg, 0);
    create_gmk();
    update();   // tick 1: odd ticks correct nothing
    EXPECT_EQ(card_deg(), 359.5);
    update();   // tick 2: the first correction step
    EXPECT_NEAR(card_deg(), 1.0, 1e-9);
    update();
    EXPECT_NEAR(card_deg(), 1.0, 1e-9);
}

// Service 14 (the panel window opening) sets the gyro error to 6 degrees per clock second,
// or 0 if that passes 360.
struct SeedCase {
    double clock_s, card_deg;
};
void PrintTo(const SeedCase& c, std::ostream* out) { *out << "clock " << c.clock_s; }

class ClockSeedTest : public CompassTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(ClockSeedTest, WindowOpeningOffsetsTheCardByTheClock) {
    panel_.set_variable(::gauge::host_var_clock_s, GetParam().clock_s);
    fly(0);
    create_gmk();
    update();
    EXPECT_EQ(card_deg(), GetParam().card_deg);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClockSeedTest,
                         ::testing::Values(SeedCase{0, 0}, SeedCase{1, 6}, SeedCase{37, 222},
                                           SeedCase{60, 360}, SeedCase{61, 0}, SeedCase{59.9, 354}));

TEST_F(CompassTest, ServiceFourteenReseedsARunningCompass) {
    fly(40);
    auto& gmk = create_gmk();
    update(settle_passes);
    panel_.set_variable(::gauge::host_var_clock_s, 15);   // 90 degrees
    panel_.call_service(gmk, 14);
    update();
    EXPECT_EQ(card_deg(), 40 + 90);
}

// ---------------------------------------------------------------------------------------------
// The course knob and the course index on both indicators.

struct KnobCase {
    bool up;
    std::uint32_t clicks;   // from the start value 90
    double course_knob_deg;
};
void PrintTo(const KnobCase& c, std::ostream* out) {
    *out << (c.up ? "up " : "down ") << c.clicks;
}

class CourseKnobTest : public CompassTest, public ::testing::WithParamInterface<KnobCase> {};

// With the card on 0 the course index needle's value is the knob itself.
TEST_P(CourseKnobTest, StepsOneDegreeAndWrapsPast360) {
    const KnobCase& c = GetParam();
    fly(0);
    auto& gmk = create_gmk();
    update(4);
    ASSERT_EQ(card_deg(), 0);
    click(gmk, c.up ? gmk_click::knob_up : gmk_click::knob_down, c.clicks - 1);
    update();
    EXPECT_EQ(element(gmk, gmk_element::course_index).input, c.course_knob_deg);
}

INSTANTIATE_TEST_SUITE_P(Clicks, CourseKnobTest,
                         ::testing::Values(KnobCase{true, 1, 91}, KnobCase{true, 269, 359},
                                           KnobCase{true, 270, 360}, KnobCase{true, 271, 1},
                                           KnobCase{false, 1, 89}, KnobCase{false, 90, 0},
                                           KnobCase{false, 91, 359}, KnobCase{false, 360, 90}));

struct CourseCase {
    double heading_deg;
    int knob_clicks;   // from 90: positive up, negative down
};
void PrintTo(const CourseCase& c, std::ostream* out) {
    *out << "heading " << c.heading_deg << " knob " << 90 + c.knob_clicks;
}

class CourseIndexTest : public CompassTest, public ::testing::WithParamInterface<CourseCase> {};

// The index stands at course_knob - 90 on the card, and the tape's triangle as far from the
// lubber as that course is from the heading under it, 2.5 pixels a degree.
TEST_P(CourseIndexTest, BothIndicatorsShowTheCourseAtKnobMinus90) {
    const CourseCase& c = GetParam();
    fly(c.heading_deg);
    auto& gmk = create_gmk();
    create_tape();
    update(settle_passes);
    const std::uint32_t clicks = std::uint32_t(std::abs(c.knob_clicks));
    if (clicks > 0)
        click(gmk, c.knob_clicks > 0 ? gmk_click::knob_up : gmk_click::knob_down, clicks - 1);
    update();
    const double course_knob_deg = 90 + c.knob_clicks;
    const double course_deg = course_knob_deg - 90;
    EXPECT_NEAR(turn_deg(course_index_on_card_deg(), course_deg), 0, 1e-9);
    EXPECT_EQ(tape_deg(), card_deg());
    EXPECT_LE(std::abs(turn_deg(tape_deg(), c.heading_deg)), 1.0);
    EXPECT_NEAR(course_triangle_px(), 2.5 * turn_deg(course_deg, card_deg()), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseIndexTest,
                         ::testing::Values(CourseCase{0, 0}, CourseCase{30, 30}, CourseCase{300, -45},
                                           CourseCase{90, -80}, CourseCase{200, 150},
                                           CourseCase{359, 10}, CourseCase{45, 200}));

// ---------------------------------------------------------------------------------------------
// Supply.

struct SupplyCase {
    double v363, v364, v753;
    bool powered;
};
void PrintTo(const SupplyCase& c, std::ostream* out) {
    *out << "363=" << c.v363 << " 364=" << c.v364 << " 753=" << c.v753;
}

class SupplyTest : public CompassTest, public ::testing::WithParamInterface<SupplyCase> {};

// A powered card follows a turn at once; an unpowered one holds its reading.
TEST_P(SupplyTest, TruncatedSumTimesTheThirdInput) {
    const SupplyCase& c = GetParam();
    fly(100);
    create_gmk();
    update(settle_passes);
    const double before_deg = card_deg();
    panel_.set_variable(::gauge::host_var_supply_a, c.v363);
    panel_.set_variable(::gauge::host_var_supply_b, c.v364);
    panel_.set_variable(::gauge::host_var_supply_factor, c.v753);
    update();
    fly(130);
    update();
    EXPECT_NEAR(card_deg(), c.powered ? before_deg + 30 : before_deg, 1e-9);
}

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, SupplyTest,
    ::testing::Values(SupplyCase{27, 0, 1, true}, SupplyCase{0, 27, 1, true},
                      SupplyCase{0, 0, 1, false}, SupplyCase{0.9, 0.9, 1, false},
                      SupplyCase{1, -1, 5, false}, SupplyCase{0, 2, 0.5, true},
                      SupplyCase{1, 0, 0, false}, SupplyCase{1, 0, -1, true},
                      SupplyCase{not_a_number, 1, 1, true}, SupplyCase{1, 0, not_a_number, false}));

// The card holds while the supply is off; back on, it continues from the held reading, off by
// the turn made meanwhile, and only a quick agreement brings it back.
TEST_F(CompassTest, SupplyLostWhileTurningHoldsTheCardAndKeepsTheTurnAsError) {
    fly(50);
    create_gmk();
    auto& pult = create_pult();
    update(settle_passes);
    const double held_deg = card_deg();

    supply(false);
    for (double heading = 60; heading <= 140; heading += 10) {
        fly(heading);
        update();
        EXPECT_EQ(card_deg(), held_deg) << "at " << heading;
    }
    supply(true);
    update();
    EXPECT_NEAR(card_deg(), held_deg, 1e-9);
    fly(170);   // 30 more
    update();
    EXPECT_NEAR(card_deg(), held_deg + 30, 1e-9);
    update(settle_passes);   // the gyro mode corrects nothing
    EXPECT_NEAR(card_deg(), held_deg + 30, 1e-9);

    click(pult, pult_click::mode);   // МК: a quick agreement
    update(settle_passes);
    EXPECT_LE(std::abs(turn_deg(card_deg(), 170)), 1.0);
}

// In МК the magnetic correction alone walks the card back, 0.01 degree every second
// correction step (every fourth tick); in ГПК nothing does.
struct CreepCase {
    bool magnetic_mode;
    double moved_deg;   // towards the magnetic heading in 400 passes
};
void PrintTo(const CreepCase& c, std::ostream* out) { *out << (c.magnetic_mode ? "МК" : "ГПК"); }

class CreepTest : public CompassTest, public ::testing::WithParamInterface<CreepCase> {};

TEST_P(CreepTest, AfterASupplyLossOnlyTheMagneticCorrectionMovesTheCard) {
    fly(50);
    create_gmk();
    auto& pult = create_pult();
    if (GetParam().magnetic_mode) click(pult, pult_click::mode);
    update(settle_passes);
    supply(false);
    update();
    fly(90);
    update();
    supply(true);
    update();
    const double off_deg = turn_deg(card_deg(), 90);
    EXPECT_NEAR(off_deg, -40, 1.1);
    update(400);
    EXPECT_NEAR(turn_deg(card_deg(), 90) - off_deg, GetParam().moved_deg, 0.011);
}

INSTANTIATE_TEST_SUITE_P(Modes, CreepTest,
                         ::testing::Values(CreepCase{false, 0}, CreepCase{true, 100 * 0.01}));

// ---------------------------------------------------------------------------------------------
// Drift.

class DriftTest : public CompassTest {
protected:
    void start(double latitude_m) {
        panel_.set_variable(::gauge::host_var_latitude_m, latitude_m);
        fly(0);
        create_gmk();
        pult_ = &create_pult();
        update(settle_passes);
    }
    // The card's turn over whole minutes of the host clock.
    double drift_over_minute() {
        const double before = card_deg();
        update(60 * passes_per_second);
        return turn_deg(card_deg(), before);
    }
    void set_latitude(int from_deg, int to_deg) {
        const int steps = to_deg - from_deg;
        if (steps == 0) return;
        click(*pult_, steps > 0 ? pult_click::latitude_up : pult_click::latitude_down,
              std::uint32_t(std::abs(steps)) - 1);
    }
};

TEST_F(DriftTest, NoDriftAtThirtyNorthWithTheStartSetting) {
    start(latitude_30_north_m);
    EXPECT_NEAR(drift_over_minute(), 0, 1e-9);
}

// Ten drift steps a minute of 15 degrees an hour times the sine of the latitude; set to the
// south, the compensation adds to the Earth's rotation instead of cancelling it.
TEST_F(DriftTest, SouthDoublesTheDriftOfAnUncorrectedGyro) {
    start(latitude_30_north_m);
    set_latitude(30, 0);
    const double uncorrected_deg = drift_over_minute();
    EXPECT_NEAR(uncorrected_deg, -10 * drift_deg_per_step * std::sin(30 * instrument_rad_per_deg), 1e-9);

    set_latitude(0, 30);
    click(*pult_, pult_click::hemisphere);
    EXPECT_NEAR(drift_over_minute(), 2 * uncorrected_deg, 1e-9);

    click(*pult_, pult_click::hemisphere);   // back north: compensated again
    EXPECT_NEAR(drift_over_minute(), 0, 1e-9);
}

TEST_F(DriftTest, AtTheEquatorTheSettingAloneDrifts) {
    start(0);
    set_latitude(30, 90);
    EXPECT_NEAR(drift_over_minute(), 10 * drift_deg_per_step * std::sin(90 * instrument_rad_per_deg),
                1e-9);
}

// The drift steps once per 6 clock seconds, however many passes see each second; a clock
// that stops lets it step at most once more.
TEST_F(DriftTest, AStuckClockDriftsAtMostOneStep) {
    start(0);
    const double step_deg = drift_deg_per_step * std::sin(30 * instrument_rad_per_deg);
    for (double stuck_s : {12.0, 13.0}) {
        const double before = card_deg();
        for (int pass = 0; pass < 60 * passes_per_second; ++pass) {
            panel_.set_variable(::gauge::host_var_clock_s, stuck_s);
            update();
        }
        EXPECT_LE(std::abs(turn_deg(card_deg(), before)), step_deg + 1e-12) << "clock stuck at " << stuck_s;
    }
    // Running again, it steps every 6 seconds.
    EXPECT_NEAR(drift_over_minute(), 10 * step_deg, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// The rest of the compass gauges.

TEST_F(CompassTest, ClickOnTheCompassWindowSendsPanelCommand62) {
    auto& gmk = create_gmk();
    take_trace();
    click(gmk, gmk_click::window);
    EXPECT_EQ(take_trace(), "command 62 1\n");
}

TEST_F(CompassTest, GaugesAndTheirBitmaps) {
    auto& gmk = create_gmk();
    auto& tape = create_tape();
    update();
    ASSERT_EQ(gmk.elements.size(), 6u);
    EXPECT_EQ(gmk.record->version, 700u);
    EXPECT_EQ(gmk.record->default_size, 125u);
    EXPECT_EQ(element(gmk, 1).image->width_px(), 150);
    EXPECT_EQ(element(gmk, gmk_element::card).image->width_px(), 256);
    EXPECT_EQ(element(gmk, gmk_element::card).window->resource_id(), 9286u);
    // The direction finder's loop starts 27 degrees right of the nose; its needle is drawn
    // pointing right, so the host turns it by -63.
    EXPECT_EQ(element(gmk, gmk_element::bearing_needle).input, 27 - 90);

    ASSERT_EQ(tape.elements.size(), 5u);
    EXPECT_EQ(tape.record->default_size, 200u);
    EXPECT_EQ(element(tape, tape_element::heading_tape).image->width_px(), 1100);
    EXPECT_EQ(element(tape, tape_element::heading_tape).window->resource_id(), 13318u);
    EXPECT_EQ(element(tape, tape_element::course_tape).window->resource_id(), 13334u);
    EXPECT_EQ(element(tape, tape_element::heading_tape).y, 1.0);
    EXPECT_FALSE(panel_.click(tape, 100, 40, 0));
}

// One group: the compass window fires once; the two halves of the course knob repeat while
// held. GMK_Ext has an empty group.
TEST_F(CompassTest, MouseListsAsTheInstrumentHasThem) {
    auto& gmk = create_gmk();
    auto& tape = create_tape();
    const MouseRecord begin{1, {0, 0, 0, 0}, -1, 0, 0, 0, false}, end{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        list_end{0, {0, 0, 0, 0}, -1, 0, 0, 0, false};
    EXPECT_THAT(mouse_records(gmk), ::testing::ElementsAre(
        begin,
        MouseRecord{2, {40, 40, 70, 70}, 5, 0, 0x20000000, 0, true},
        MouseRecord{2, {0, 120, 16, 30}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {16, 120, 16, 30}, 1, 0, 0x20200000, 0, true},
        end, list_end));
    EXPECT_THAT(mouse_records(tape), ::testing::ElementsAre(begin, end, list_end));
}

}  // namespace
}  // namespace brenholt_test
