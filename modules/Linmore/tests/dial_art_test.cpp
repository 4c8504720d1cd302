// The airspeed indicator's dials as painted: a long mark at every labelled speed where the needle
// points for it on the one table in km/h, whatever the dial's unit; the needle with its ring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Linmore_resources.h"
#include "modules/Linmore/Linmore_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using namespace linmore;

const Point pivot = pixel_centre(needle_pivot.x, needle_pivot.y);

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

bool bright_on_ray(const IndexedImage& image, double bearing, double from, double to) {
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(pivot, bearing, r);
        if (bright(image.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

// The direction of a table point from the pivot.
double bearing_to(int x, int y) { return bearing_deg(pivot, pixel_centre(x, y)); }

struct LabelledMark {
    std::uint32_t dial;
    const char* label;
    int x, y;   // the table's point for it
};

void PrintTo(const LabelledMark& m, std::ostream* out) { *out << m.dial << " " << m.label; }

// km/h in tens, knots and mph labels that fall on the table's points: 50 km/h (5) at 50, 100
// knots at 200, 250 mph at 400 (knots x 1.841252 = mph x 1.6), 500 mph at 800.
const LabelledMark labelled_marks[] = {
    {kmh_dial_bitmap, "5", 117, 27},    {kmh_dial_bitmap, "30", 75, 139}, {kmh_dial_bitmap, "80", 47, 18},
    {knots_dial_bitmap, "25", 117, 27}, {knots_dial_bitmap, "100", 122, 118},
    {knots_dial_bitmap, "400", 47, 18}, {mph_dial_bitmap, "250", 32, 123}, {mph_dial_bitmap, "500", 47, 18},
};

class LabelledMarkTest : public ::testing::TestWithParam<LabelledMark> {};

TEST_P(LabelledMarkTest, LongMarkWhereTheNeedlePoints) {
    const IndexedImage dial = painted(GetParam().dial);
    const double at = bearing_to(GetParam().x, GetParam().y);
    EXPECT_TRUE(bright_on_ray(dial, at, 57, 59));
    EXPECT_TRUE(bright_on_ray(dial, at, 62, 64));
}

INSTANTIATE_TEST_SUITE_P(Dials, LabelledMarkTest, ::testing::ValuesIn(labelled_marks));

TEST(DialArt, KmhDialHasADotForZeroAndEveryDialIsRound) {
    const IndexedImage kmh = painted(kmh_dial_bitmap);
    EXPECT_TRUE(bright_on_ray(kmh, 0, 58, 63));
    for (std::uint32_t dial : {kmh_dial_bitmap, knots_dial_bitmap, mph_dial_bitmap}) {
        const IndexedImage image = painted(dial);
        EXPECT_EQ(image.at(2, 2), transparent_black);
        EXPECT_EQ(image.at(147, 147), transparent_black);
        EXPECT_NE(image.at(75, 40), transparent_black);
    }
}

// Pointing right from (27,5): white to the right end, a ring behind the pivot with a hole.
TEST(NeedleArt, PointerAndCounterweightRing) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {40, 60, 84}) EXPECT_TRUE(bright(needle.at(x, 5))) << x;
    EXPECT_EQ(needle.at(60, 0), transparent_black);
    const int ring_x = needle_image_pivot.x - 13;
    EXPECT_TRUE(bright(needle.at(ring_x - 3, 5)));
    EXPECT_TRUE(bright(needle.at(ring_x, 2)));
    EXPECT_FALSE(bright(needle.at(ring_x, 5)));
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// marks and the zero dot.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

// The needle resting at 0 leaves the km/h dial's zero dot in view, wholly beyond its tip.
TEST(LinmoreArt, ZeroDotShowsBeyondTheRestingNeedle) {
    const IndexedImage dial = painted(linmore::kmh_dial_bitmap);
    const ArcScale scale(linmore::needle_pivot, linmore::airspeed_scale_kmh);
    const double needle_length = linmore::needle_bitmap_width - linmore::needle_image_pivot.x - 0.5;
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto lit = [](Rgb c) { return c.r + c.g + c.b > 3 * 100; };   // the dot's edge too
    EXPECT_EQ(ink_under_needle(dial, scale.pivot(), scale.bearing_deg(0), 40, needle_length + 0.5, 2, lit), -1);
    EXPECT_GT(ink_under_needle(dial, scale.pivot(), scale.bearing_deg(0), needle_length + 0.5, 66, 1, white), 0);
}

}  // namespace
}  // namespace artgen
