// The navigation radar display: its two callbacks through the host, and where its target
// stands when drawn.
#include <cmath>
#include <optional>

#include "host/render/renderer.h"
#include "host_fixture.h"

namespace {

struct SourceCase {
    double range, bearing;
    double shift_px;         // the sprite's y input: texture pixels
    double angle_deg;        // the sprite's angle input
};
void PrintTo(const SourceCase& c, std::ostream* out) { *out << "range " << c.range << " bearing " << c.bearing; }

class RadarSourcesTest : public HostTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(RadarSourcesTest, RangeAndBearingBecomeShiftAndTurn) {
    const SourceCase& c = GetParam();
    auto& gauge = create("radar", "Pelorix", "Pelorix");
    panel_.set_variable(::gauge::host_var_radar_range, c.range);
    panel_.set_variable(::gauge::host_var_radar_bearing_deg, c.bearing);
    update();
    const host::ElementState& sprite = element(gauge, 2);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_NEAR(sprite.y, c.shift_px, 1e-9) << "range " << c.range;
    EXPECT_EQ(sprite.angle, c.angle_deg) << "bearing " << c.bearing;
}

INSTANTIATE_TEST_SUITE_P(Cases, RadarSourcesTest,
                         ::testing::Values(SourceCase{0, 0, 0, 0}, SourceCase{10, 90, 48, -90},
                                           SourceCase{22.9, -30, 109.92, 30},
                                           SourceCase{23, 0, 110, 0},   // 110.4, pinned
                                           SourceCase{1000, 0, 110, 0},
                                           SourceCase{-0.1, 0, 125, 0},   // no target
                                           SourceCase{-1000, 0, 125, 0}));

TEST_F(HostTest, RadarElements) {
    auto& gauge = create("radar", "Pelorix", "Pelorix");
    ASSERT_EQ(gauge.elements.size(), 2u);
    EXPECT_EQ(element(gauge, 1).image->width_px(), 131);
    EXPECT_EQ(element(gauge, 2).image->resource_id(), 8192u);
    EXPECT_EQ(element(gauge, 2).window->resource_id(), 8195u);
    EXPECT_FALSE(gauge.mouse.registered);
}

// ---------------------------------------------------------------------------------------------
// The target on the screen.

struct DotCase {
    double range, bearing;
    std::optional<std::pair<double, double>> offset_px;   // from the centre of rotation; none: hidden
};
void PrintTo(const DotCase& c, std::ostream* out) { *out << "range " << c.range << " bearing " << c.bearing; }

class RadarDotTest : public HostTest, public ::testing::WithParamInterface<DotCase> {};

// The centre of the white target's pixels, if any show.
std::optional<std::pair<double, double>> target_centre(const render::Image& image) {
    double sum_x = 0, sum_y = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = image.at(x, y);
            if ((p >> 24) == 255 && ((p >> 16) & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && (p & 0xFF) > 240) {
                sum_x += x + 0.5, sum_y += y + 0.5;
                ++count;
            }
        }
    }
    if (count == 0) return std::nullopt;
    return std::pair{sum_x / count, sum_y / count};
}

// The range shifts the texture down its own +y axis, 4.8 texture pixels a unit, 2.4 texture
// pixels to a screen pixel: range 10 is 48 texture pixels, 20 screen pixels down. The bearing
// turns the picture by bearing x -1 degrees, and a positive angle turns it counter-clockwise,
// so bearing 90 turns it a quarter clockwise: down becomes left, and the target stands 20
// pixels left of the centre. (Down before the turn is what the gauge's numbers are made for:
// its centre of rotation lies one pixel below the window's middle, so 110 keeps the target
// just inside the window's bottom and 125 just outside.)
TEST_P(RadarDotTest, TargetStandsAtRangeAndBearing) {
    const DotCase& c = GetParam();
    auto& gauge = create("radar", "Pelorix", "Pelorix");
    panel_.set_variable(::gauge::host_var_radar_range, c.range);
    panel_.set_variable(::gauge::host_var_radar_bearing_deg, c.bearing);
    update();
    const auto centre = target_centre(render::render_gauge(gauge, {}));
    if (!c.offset_px) {
        EXPECT_FALSE(centre) << "target at " << centre->first << ", " << centre->second;
        return;
    }
    ASSERT_TRUE(centre) << "no target drawn";
    // The centre of rotation is pixel (65, 66); the target's own centre lies 0.2 pixel up
    // and left of the texture's.
    EXPECT_NEAR(centre->first, 65.5 + c.offset_px->first, 1.0);
    EXPECT_NEAR(centre->second, 66.5 + c.offset_px->second, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadarDotTest,
                         ::testing::Values(DotCase{0, 0, std::pair{0.0, 0.0}},
                                           DotCase{0, 90, std::pair{0.0, 0.0}},
                                           DotCase{10, 0, std::pair{0.0, 20.0}},
                                           DotCase{10, 90, std::pair{-20.0, 0.0}},
                                           DotCase{10, -90, std::pair{20.0, 0.0}},
                                           DotCase{1000, 0, std::pair{0.0, 110 / 2.4}},
                                           DotCase{-0.1, 0, std::nullopt},
                                           DotCase{-1000, 0, std::nullopt}));

TEST_F(HostTest, RadarFieldFillsItsWindowAndNothingElseIsDrawn) {
    auto& gauge = create("radar", "Pelorix", "Pelorix");
    // The field shifted 20 pixels: it still fills the window.
    panel_.set_variable(::gauge::host_var_radar_range, 10);
    update();
    const render::Image image = render::render_gauge(gauge, {});
    ASSERT_EQ(image.width(), 131);
    ASSERT_EQ(image.height(), 131);
    constexpr std::uint32_t orange = 0xFFED8A4F;
    int field = 0, gaps = 0, outside = 0;
    for (int y = 0; y < 131; ++y) {
        for (int x = 0; x < 131; ++x) {
            const std::uint32_t p = image.at(x, y);
            const double r = std::hypot(x - 65, y - 65);   // the window's disc, radius 50.5
            if (r < 49 && (p >> 24) != 255) ++gaps;
            if (p == orange) ++field;
            // Outside the disc the face is black: nothing is drawn.
            if (r > 51 && p != 0) ++outside;
        }
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(field, 7900);   // the disc's 8000 pixels but the target's
    EXPECT_EQ(outside, 0);
}

}  // namespace
