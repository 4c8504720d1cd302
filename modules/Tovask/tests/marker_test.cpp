// The marker beacon lamps through the host: the marker state lights exactly its lamp, other
// states light none, and failure 1 puts the lamps out.
#include <cmath>
#include <limits>

#include "framework/vocabulary.h"
#include "host/render/renderer.h"
#include "host_fixture.h"
#include "gauge_checks.h"

namespace {

// Drives the gauge through the host fixture: a test creates it, sets the marker variable where it
// needs one, calls update, then reads element state or renders a picture. A change of variable or
// failure is followed by update before anything is read. Element 1 is the face and element 2 the
// lamp icon. The parameterised cases check both the index the icon arrives at and the colour at
// each lamp's centre.
enum Lamp { no_lamp, fmz_lamp, om_lamp, mm_lamp };

// Lamp centres on the gauge and the colours of the lit lamps.
struct LampSpot {
    // Icon corner plus lamp offset plus radius: OM is 44 + 56 + 15 = 115 across and 31 + 15 = 46
    // down.
    int x, y;
    // Compared exactly, so it must equal the painter's colour: 0x0000C0 is {0, 0, 192}.
    std::uint32_t lit_rgb;
};
constexpr LampSpot fmz_spot{59, 46, 0xE3E3E3};
constexpr LampSpot om_spot{115, 46, 0x0000C0};
constexpr LampSpot mm_spot{171, 46, 0xFF8000};

std::uint32_t rgb_at(const render::Image& picture, LampSpot spot) {
    // Drops the top byte, which lit_rgb leaves at zero.
    return picture.at(spot.x, spot.y) & 0xFFFFFF;
}

struct MarkerCase {
    const char* name;
    double state;
    // The index before any range limit: state 4 keeps 4 though the icon has only images 0 to 3.
    std::int32_t icon_index;
    std::uint32_t image_id;   // 0: no image drawn
    Lamp lit;
};

void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

// State 2.9 truncates to 2, giving bitmap 12288 + 3 * 2 = 12294. NaN gives index 0, so the unlit
// image is still selected, unlike -1 or 4.
const MarkerCase marker_cases[] = {
    {"no_marker", 0, 0, 12288, no_lamp},
    {"outer_marker", 1, 1, 12291, om_lamp},
    {"middle_marker", 2, 2, 12294, mm_lamp},
    {"inner_or_fan_marker", 3, 3, 12297, fmz_lamp},
    {"fraction_truncates", 2.9, 2, 12294, mm_lamp},
    {"above_the_images", 4, 4, 0, no_lamp},
    {"far_above", 1e6, 1000000, 0, no_lamp},
    {"negative", -1, -1, 0, no_lamp},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), 0, 12288, no_lamp},
};

class MarkerTest : public HostTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTest, LightsTheLampOfTheMarker) {
    const MarkerCase& c = GetParam();
    auto& gauge = create("mkr", "Tovask", "rp_Tovask");
    panel_.set_variable(::gauge::host_var_marker_beacon, c.state);
    update();
    const host::ElementState& lamps = element(gauge, 2);
    EXPECT_EQ(lamps.icon_index, c.icon_index);
    const host::Bitmap* image = lamps.icon_image();
    EXPECT_EQ(image ? image->resource_id() : 0u, c.image_id);

    const render::Image picture = render::render_gauge(gauge, {});
    // Comparing two truths tests each lamp both ways, so a second lamp lit by mistake fails too.
    EXPECT_EQ(rgb_at(picture, fmz_spot) == fmz_spot.lit_rgb, c.lit == fmz_lamp) << "FM/Z lamp";
    EXPECT_EQ(rgb_at(picture, om_spot) == om_spot.lit_rgb, c.lit == om_lamp) << "OM lamp";
    EXPECT_EQ(rgb_at(picture, mm_spot) == mm_spot.lit_rgb, c.lit == mm_lamp) << "MM lamp";
}

INSTANTIATE_TEST_SUITE_P(States, MarkerTest, ::testing::ValuesIn(marker_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostTest, MarkerUnlitStateLeavesTheFaceUnchanged) {
    auto& gauge = create("mkr", "Tovask", "rp_Tovask");
    panel_.set_variable(::gauge::host_var_marker_beacon, 0);
    update();
    const render::Image picture = render::render_gauge(gauge, {});
    const host::Bitmap& face = *element(gauge, 1).image;
    // Face pixels of 0 are skipped; the others must come through the unlit icon unaltered, with
    // the top byte set.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (face.at(x, y) != 0) ASSERT_EQ(picture.at(x, y), 0xFF000000 | face.at(x, y)) << x << "," << y;
}

TEST_F(HostTest, MarkerFailure1PutsTheLampsOut) {
    auto& gauge = create("mkr", "Tovask", "rp_Tovask");
    panel_.set_variable(::gauge::host_var_marker_beacon, 2);
    panel_.set_failure(1, true);
    update();
    // The face lists no failures, so only the lamp icon reacts.
    EXPECT_EQ(element(gauge, 1).failure_action, 0u);
    EXPECT_EQ(element(gauge, 2).failure_action, 3u);
    EXPECT_NE(rgb_at(render::render_gauge(gauge, {}), mm_spot), mm_spot.lit_rgb);
    // The marker state stays 2 throughout, so clearing the failure alone must relight MM.
    panel_.set_failure(1, false);
    update();
    EXPECT_EQ(rgb_at(render::render_gauge(gauge, {}), mm_spot), mm_spot.lit_rgb);
}

TEST_F(HostTest, MarkerGaugeAndBitmapsWithoutMouseAreas) {
    auto& gauge = create("mkr", "Tovask", "rp_Tovask");
    update();
    EXPECT_EQ(gauge.record->default_size, 57u);
    EXPECT_EQ(gauge.mouse.areas, nullptr);
    EXPECT_FALSE(panel_.click(gauge, 115, 46, 0));
    // Asserted, not expected, because the lines below index both elements.
    ASSERT_EQ(gauge.elements.size(), 2u);
    EXPECT_EQ(host::show_line(gauge, element(gauge, 1)), "mkr #1 static_image res=4096 size=268x91");
    for (const host::Bitmap* image : element(gauge, 2).icon_images) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width_px(), 142);
        EXPECT_EQ(image->height_px(), 30);
    }
    EXPECT_EQ(element(gauge, 2).icon_images.size(), 4u);
}

}  // namespace
