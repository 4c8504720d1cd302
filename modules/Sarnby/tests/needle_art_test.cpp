// The 300 km/h needle as painted: an all-black face and a needle that starts 12 pixels from
// its pivot.
#include <gtest/gtest.h>

#include "Sarnby_resources.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using sarnby::face_bitmap, sarnby::needle_bitmap;

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

TEST(SarnbyArt, FaceIsPaletteIndexZeroEverywhere) {
    const IndexedImage face = painted(face_bitmap);
    ASSERT_EQ(face.width, 315);
    ASSERT_EQ(face.height, 315);
    for (std::uint8_t index : face.pixels) ASSERT_EQ(index, 0);
    EXPECT_EQ(face.palette.at(0), transparent_black);
}

// Pointing right from (12,12): nothing to column 23, a bar 11 pixels thick to about column
// 105, a tip 5 thick to the right end.
TEST(SarnbyArt, NeedleStartsTwelvePixelsFromItsPivot) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x = 0; x < 23; ++x)
        for (int y = 0; y < 25; ++y) ASSERT_EQ(needle.at(x, y), transparent_black) << x << "," << y;
    for (int x : {26, 60, 100}) {
        EXPECT_TRUE(bright(needle.at(x, 12))) << x;
        EXPECT_TRUE(bright(needle.at(x, 8))) << x;
        EXPECT_TRUE(bright(needle.at(x, 16))) << x;
        EXPECT_EQ(needle.at(x, 5), transparent_black) << x;
        EXPECT_EQ(needle.at(x, 19), transparent_black) << x;
    }
    for (int x : {110, 131}) {
        EXPECT_TRUE(bright(needle.at(x, 12))) << x;
        EXPECT_EQ(needle.at(x, 8), transparent_black) << x;
    }
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
