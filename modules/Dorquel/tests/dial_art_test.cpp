// The Mach meter's dial as painted: a long mark every 0.1 Mach where the needle points for it,
// 36.03 degrees apart from 359.0, a short mark midway, nothing between.
#include <gtest/gtest.h>

#include <cmath>

#include "Dorquel_resources.h"
#include "modules/Dorquel/Dorquel_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using dorquel::face_bitmap, dorquel::needle_bitmap;
const Point pivot = pixel_centre(dorquel::needle_pivot.x, dorquel::needle_pivot.y);

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

bool mark_on_ray(const IndexedImage& face, double bearing, double from, double to) {
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(pivot, bearing, r);
        if (bright(face.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

TEST(DorquelArt, MarkEveryTenthOfMachWhereTheNeedlePoints) {
    const IndexedImage face = painted(face_bitmap);
    constexpr double zero_deg = 359.0, per_tenth_deg = 351.3 / 9.75;
    for (int tenth = 0; tenth <= 9; ++tenth) {
        const double at = zero_deg + tenth * per_tenth_deg;
        EXPECT_TRUE(mark_on_ray(face, at, 120, 131)) << "Mach 0." << tenth;
        EXPECT_TRUE(mark_on_ray(face, at + per_tenth_deg / 2, 126, 131)) << "after Mach 0." << tenth;
        EXPECT_FALSE(mark_on_ray(face, at + per_tenth_deg / 4, 120, 131)) << "a quarter after 0." << tenth;
    }
}

TEST(DorquelArt, RoundDialLeavesOnlyTheCornersUndrawn) {
    const IndexedImage face = painted(face_bitmap);
    EXPECT_EQ(face.at(2, 2), transparent_black);
    EXPECT_EQ(face.at(293, 299), transparent_black);
    EXPECT_NE(face.at(148, 80), transparent_black);
}

// Every numeral and the M at least 5.5 pixels tall at the gauge's default width of 100 pixels:
// the boxes hold one each, as painted.
TEST(DorquelArt, LetteringReadsAtTheDefaultWidth) {
    const IndexedImage face = painted(face_bitmap);
    const Lettering lettering[] = {
        {"0", {125, 38, 18, 22}},     {"0.1", {187, 61, 34, 23}}, {"0.3", {223, 169, 34, 23}},
        {"0.5", {133, 243, 34, 23}},  {"0.8", {39, 112, 34, 23}}, {"M", {133, 184, 30, 28}},
    };
    const LetteringHeight lowest = lowest_lettering(face, lettering, dorquel::default_width_px, bright);
    EXPECT_GE(lowest.drawn_px, 5.5) << lowest.text;
}

// At rest the needle points straight up at 0 and hides no lettering from its cap out to the
// marks: the M stands below the pivot, the 0 beside the needle.
TEST(DorquelArt, NeedleAtRestHidesNothing) {
    const IndexedImage face = painted(face_bitmap);
    const double rest = bearing_deg(pivot, pixel_centre(dorquel::mach_scale[0].x, dorquel::mach_scale[0].y));
    EXPECT_EQ(ink_under_needle(face, pivot, rest, 12, 116, 5, bright), -1);
}

// Pointing right from its pivot (1,5), from the rim of the cap painted on the face to the right
// end.
TEST(DorquelArt, NeedleRunsFromItsCapToTheRightEnd) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {12, 60, 120}) EXPECT_NE(needle.at(x, 5), transparent_black) << x;
    EXPECT_TRUE(bright(needle.at(60, 5)));
    EXPECT_EQ(needle.at(60, 0), transparent_black);
    EXPECT_EQ(needle.at(118, 2), transparent_black);
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
