// Golden images of the compass, its tape repeater and its control panel, each alone at its
// bitmap's size.
#include "compass_fixture.h"
#include "golden.h"
#include "host/render/renderer.h"

namespace brenholt_test {
namespace {

class CompassPicturesTest : public CompassTest {
protected:
    // The compass settled on `heading_deg` with the course index at `course_deg`; the tape
    // beside it and the control panel.
    void fly_settled(double heading_deg, double course_deg) {
        fly(heading_deg);
        auto& gmk = create_gmk();
        create_tape();
        create_pult();
        update(500);
        const int turn = int(course_deg) % 360;   // from the start course 0
        if (turn > 0) click(gmk, gmk_click::knob_up, std::uint32_t(turn) - 1);
        update();
    }
    ::testing::AssertionResult looks_like(const host::GaugeInstance& gauge, const char* name) {
        return matches_golden(render::render_gauge(gauge, {}), name);
    }
};

// North under the lubber, the course index on north, the direction-finder needle at the
// loop's start angle, 27 degrees right of the nose.
TEST_F(CompassPicturesTest, GoldenNorth) {
    fly_settled(0, 0);
    EXPECT_TRUE(looks_like(*gmk_, "gmk_north"));
    EXPECT_TRUE(looks_like(*tape_, "tape_north"));
    EXPECT_TRUE(looks_like(*pult_, "pult_start"));
}

// Heading 123 (the card's 12 near the top), course 160: the index 37 degrees right of the
// lubber on the card, the triangle 92.5 pixels right of it on the tape, at the window's edge.
TEST_F(CompassPicturesTest, GoldenHeading123Course160) {
    fly_settled(123, 160);
    EXPECT_TRUE(looks_like(*gmk_, "gmk_heading_123_course_160"));
    EXPECT_TRUE(looks_like(*tape_, "tape_heading_123_course_160"));
}

// Heading 300 and course 270: the triangle 75 pixels left of the lubber.
TEST_F(CompassPicturesTest, GoldenHeading300Course270) {
    fly_settled(300, 270);
    EXPECT_TRUE(looks_like(*gmk_, "gmk_heading_300_course_270"));
    EXPECT_TRUE(looks_like(*tape_, "tape_heading_300_course_270"));
}

// The panel set to 56 south in МК, the test switch held at 300 with its lamp lit and the
// course switch held right.
TEST_F(CompassPicturesTest, GoldenControlPanelSet) {
    fly_settled(0, 0);
    click(*pult_, pult_click::latitude_up, 25);
    click(*pult_, pult_click::hemisphere);
    click(*pult_, pult_click::mode);
    click(*pult_, pult_click::test_300);
    click(*pult_, pult_click::course_right);
    update();
    EXPECT_TRUE(looks_like(*pult_, "pult_56_south_magnetic_test_300"));
}

}  // namespace
}  // namespace brenholt_test
