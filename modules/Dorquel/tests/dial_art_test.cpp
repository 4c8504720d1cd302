// The Mach meter's dial as painted: a long mark every 0.1 Mach where the needle points for it,
// 36.03 degrees apart from 359.0, a short mark midway, nothing between.
#include <gtest/gtest.h>

#include <cmath>

#include "Dorquel_resources.h"
#include "modules/Dorquel/Dorquel_geometry.h"
#include "painted.h"

namespace artgen {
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

// "0.5" below the pivot: at least 5 pixels tall at the default width of 100 pixels.
TEST(DorquelArt, NumeralsReadAtTheDefaultWidth) {
    const IndexedImage face = painted(face_bitmap);
    int top = 302, bottom = -1;
    for (int y = 230; y < 268; ++y)
        for (int x = 125; x < 172; ++x)
            if (bright(face.at(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(bottom, top);
    EXPECT_GE((bottom - top + 1) * double(dorquel::default_width_px) / dorquel::face_bitmap_width, 5.0);
}

TEST(DorquelArt, NeedleRunsFromItsPivotToTheRightEnd) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {3, 60, 120}) EXPECT_NE(needle.at(x, 5), transparent_black) << x;
    EXPECT_TRUE(bright(needle.at(60, 5)));
    EXPECT_EQ(needle.at(60, 0), transparent_black);
    EXPECT_EQ(needle.at(118, 2), transparent_black);
}

}  // namespace
}  // namespace artgen
