// The flap position indicator through the host: each needle on its own arc, 0 at the top and
// 35 at the bottom, clicks on the upper and lower halves, and the failure.
#include "framework/vocabulary.h"
#include "host_fixture.h"
#include "gauge_checks.h"

namespace {

// Flap positions, host variables 329 (left) and 330 (right): 0 retracted to 16384 extended.
// Angles clockwise from straight up, seen from each needle's pivot.
struct FlapCase {
    // Used as the test's suffix in the instantiation below, so googletest needs it unique and made
    // of letters, digits and underscores only.
    const char* name;
    double left, right;
    // Expected bearings, each about its own pivot. The left needle sweeps clockwise as its flap
    // extends (37.9 to 143.4) and the right one anticlockwise (329.9 to 211.2), so the two mirror
    // each other.
    double left_angle_deg, right_angle_deg;
};

// googletest finds this by argument-dependent lookup and prints the case's name in failure
// messages; without it the struct would show as raw bytes.
void PrintTo(const FlapCase& c, std::ostream* out) { *out << c.name; }

// The arcs' end marks: left 0 at 37.9 and 35 at 143.4; right 0 at 329.9 and 35 at 211.2.
const FlapCase flap_cases[] = {
    {"both_retracted_at_the_top", 0, 0, 37.9, 329.9},
    {"both_extended_at_the_bottom", 16384, 16384, 143.4, 211.2},
    {"both_half_at_the_fourth_mark", 8192, 8192, (37.9 + 143.4) / 2, (329.9 + 211.2) / 2},
    {"left_extended_right_retracted", 16384, 0, 143.4, 329.9},
    {"left_retracted_right_extended", 0, 16384, 37.9, 211.2},
    {"left_quarter_right_three_quarters", 4096, 12288, 37.9 + (143.4 - 37.9) / 4,
     329.9 - (329.9 - 211.2) * 3 / 4},
};

class FlapTest : public HostTest, public ::testing::WithParamInterface<FlapCase> {};

// Elements count from 1 in drawing order: 1 is the face, 2 the left needle, 3 the right. The
// expected angles are rounded to a tenth, up to 0.05 off, hence the tolerance of 0.06. With the
// right flap at 12288 its callback feeds 16384 - 12288 = 4096, a quarter of the way up from 211.2,
// which is 240.9 and equals 329.9 less three quarters of the arc.
TEST_P(FlapTest, EachNeedleShowsItsOwnFlap) {
    const FlapCase& c = GetParam();
    auto& gauge = create("flaps", "tessin", "Merovel");
    panel_.set_variable(::gauge::host_var_left_flap_x16384, c.left);
    panel_.set_variable(::gauge::host_var_right_flap_x16384, c.right);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, c.left_angle_deg, 0.06) << "left";
    EXPECT_ANGLE_NEAR(element(gauge, 3).needle_angle_deg, c.right_angle_deg, 0.06) << "right";
}

INSTANTIATE_TEST_SUITE_P(Positions, FlapTest, ::testing::ValuesIn(flap_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The needles declare a max_step_degrees of 0, and a single update has to carry each across its
// whole arc. The first update settles them at the starting position, so the second one shows a
// real move.
TEST_F(HostTest, FlapNeedlesFollowAtOnce) {
    auto& gauge = create("flaps", "tessin", "Merovel");
    update();
    panel_.set_variable(::gauge::host_var_left_flap_x16384, 16384);
    panel_.set_variable(::gauge::host_var_right_flap_x16384, 16384);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 143.4, 0.06);
    EXPECT_ANGLE_NEAR(element(gauge, 3).needle_angle_deg, 211.2, 0.06);
}

// Checks the value after the callback, not the angle. The left callback passes 20000 through; the
// right one gives 16384 - (-1000) = 17384. A clamp added to either callback would fail here.
TEST_F(HostTest, FlapPositionsOutsideTheScaleReachTheNeedlesUncorrected) {
    auto& gauge = create("flaps", "tessin", "Merovel");
    panel_.set_variable(::gauge::host_var_left_flap_x16384, 20000);
    panel_.set_variable(::gauge::host_var_right_flap_x16384, -1000);
    update();
    EXPECT_EQ(element(gauge, 2).input, 20000);
    EXPECT_EQ(element(gauge, 3).input, 17384);
}

struct ClickCase {
    int x, y;
    // The event lines the click should leave in the trace; empty where it should hit no area.
    const char* trace;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.x << "," << c.y; }

class FlapClickTest : public HostTest, public ::testing::WithParamInterface<ClickCase> {};

// The trace is emptied before the click, so that only what the click itself sends is compared.
// Whether the click should count as handled follows from the case: it should exactly when some
// event is expected.
TEST_P(FlapClickTest, UpperHalfRaisesLowerHalfLowers) {
    const ClickCase& c = GetParam();
    auto& gauge = create("flaps", "tessin", "Merovel");
    update();
    take_trace();
    EXPECT_EQ(panel_.click(gauge, c.x, c.y, 0), *c.trace != '\0');
    EXPECT_EQ(take_trace(), c.trace);
}

// The cases sit on the edges of the boxes: row 149 is the last that raises and row 150 the first
// that lowers, while column or row 299 is the last inside and 300 the first outside.
INSTANTIATE_TEST_SUITE_P(
    Halves, FlapClickTest,
    ::testing::Values(ClickCase{150, 75, "event 65759 0\n"}, ClickCase{0, 0, "event 65759 0\n"},
                      ClickCase{299, 149, "event 65759 0\n"}, ClickCase{150, 150, "event 65758 0\n"},
                      ClickCase{0, 299, "event 65758 0\n"}, ClickCase{299, 299, "event 65758 0\n"},
                      // Outside the 300 x 300 group, on the face's last two rows and columns.
                      ClickCase{300, 75, ""}, ClickCase{150, 300, ""}, ClickCase{301, 301, ""}),
    [](const auto& info) {
        return "at_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
    });

// The records must come out in the order of the module's mouse list: kind 1 opens a group, 2 is a
// click area, 3 closes a group and 0 ends the list. Both groups are closed before the end record.
TEST_F(HostTest, FlapMouseList) {
    auto& gauge = create("flaps", "tessin", "Merovel");
    EXPECT_THAT(mouse_records(gauge), ::testing::ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{1, {0, 0, 300, 300}, -1, 0xA414, 0, 0, false},
        MouseRecord{2, {0, 0, 300, 150}, 1, 0, 0x20000000, 65759, false},
        MouseRecord{2, {0, 150, 300, 150}, 2, 0, 0x20000000, 65758, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(gauge.mouse.registered);
}

// The face's failure list holds only its terminator, so its action stays 0 while both needles
// report 1. The variables move to 16384 during the failure, yet the needles must keep the angles
// of the update before it.
TEST_F(HostTest, FlapFailure1FreezesBothNeedles) {
    auto& gauge = create("flaps", "tessin", "Merovel");
    panel_.set_variable(::gauge::host_var_left_flap_x16384, 0);
    panel_.set_variable(::gauge::host_var_right_flap_x16384, 0);
    update();
    panel_.set_failure(1, true);
    panel_.set_variable(::gauge::host_var_left_flap_x16384, 16384);
    panel_.set_variable(::gauge::host_var_right_flap_x16384, 16384);
    update();
    EXPECT_EQ(element(gauge, 1).failure_action, 0u);
    EXPECT_EQ(element(gauge, 2).failure_action, 1u);
    EXPECT_EQ(element(gauge, 3).failure_action, 1u);
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 37.9, 0.06);
    EXPECT_ANGLE_NEAR(element(gauge, 3).needle_angle_deg, 329.9, 0.06);
    // No variable is set again after the failure clears: the next update alone must bring the
    // needles to the positions that changed while they were frozen.
    panel_.set_failure(1, false);
    update();
    EXPECT_ANGLE_NEAR(element(gauge, 2).needle_angle_deg, 143.4, 0.06);
    EXPECT_ANGLE_NEAR(element(gauge, 3).needle_angle_deg, 211.2, 0.06);
}

// Pins the record and the bitmap sizes that the geometry relies on. The face is 302 pixels square,
// two more than the 300-pixel mouse group, and both needles share one 95 x 14 image.
TEST_F(HostTest, FlapGaugeAndBitmaps) {
    auto& gauge = create("flaps", "tessin", "Merovel");
    update();
    EXPECT_EQ(gauge.record->default_size, 80u);
    ASSERT_EQ(gauge.elements.size(), 3u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "flaps #1 static_image res=12500 size=302x302");
    for (int needle : {2, 3}) {
        EXPECT_EQ(element(gauge, needle).element->resource_id, 12501u);
        EXPECT_EQ(element(gauge, needle).image->width_px(), 95);
        EXPECT_EQ(element(gauge, needle).image->height_px(), 14);
    }
    // Drawn face, left needle, right needle: each the only child of the one before.
    EXPECT_EQ(element(gauge, 2).depth, 1);
    EXPECT_EQ(element(gauge, 3).depth, 2);
}

}  // namespace
