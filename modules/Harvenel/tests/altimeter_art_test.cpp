// The altimeter's bitmaps as painted: the dials' marks where the hands point (a digit every 36
// degrees from the top), the window onto the disc left clear, the disc's scale turned as its
// table expects, the indexes and hands where their pivots say, lettering legible at 83 pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "Harvenel_resources.h"
#include "modules/Harvenel/Harvenel_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using namespace harvenel;

const Point pivot = pixel_centre(dial_pivot.x, dial_pivot.y);

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

bool bright_on_ray(const IndexedImage& image, Point from_point, double bearing, double from, double to) {
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(from_point, bearing, r);
        if (bright(image.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

class DialArt : public ::testing::TestWithParam<std::uint32_t> {};

// 1000 units to the turn from the top: a long mark for each digit (every 100) and marks evenly
// every 20 between them (7.2 degrees apart), none at the other tens, so that no two marks bunch.
TEST_P(DialArt, MarksWhereTheHandsPointEvenlySpaced) {
    const IndexedImage dial = painted(GetParam());
    for (int units = 0; units < 1000; units += 10) {
        const double at = units * 0.36;
        if (units % 100 == 0) EXPECT_TRUE(bright_on_ray(dial, pivot, at, 128, 137)) << units;
        else if (units % 20 == 0) EXPECT_TRUE(bright_on_ray(dial, pivot, at, 134, 137)) << units;
        else EXPECT_FALSE(bright_on_ray(dial, pivot, at, 128, 137)) << units;
    }
}

// Clear (pure black) in the window and outside the round dial, painted round the window.
TEST_P(DialArt, WindowOntoTheDiscAndOutsideTheDialAreClear) {
    const IndexedImage dial = painted(GetParam());
    const gauge::PixelBox w = pressure_window;
    for (int y = w.y; y < w.y + w.height; ++y)
        for (int x = w.x; x < w.x + w.width; ++x) ASSERT_EQ(dial.at(x, y), transparent_black) << x << "," << y;
    for (auto [x, y] : {std::pair{w.x - 2, w.y + 10}, {w.x + w.width + 1, w.y + 10}, {150, w.y - 2},
                        {150, w.y + w.height + 1}})
        EXPECT_NE(dial.at(x, y), transparent_black) << x << "," << y;
    for (auto [x, y] : {std::pair{3, 3}, {296, 3}, {3, 296}, {150, 320}, {150, 364}})
        EXPECT_EQ(dial.at(x, y), transparent_black) << x << "," << y;
}

// The digit 5 under the window: at least 5.5 pixels tall where the gauge is drawn 83 wide.
TEST_P(DialArt, DigitsReadAtTheDefaultWidth) {
    const IndexedImage dial = painted(GetParam());
    int top = 400, bottom = -1;
    for (int y = 252; y < 285; ++y)
        for (int x = 138; x < 163; ++x)
            if (bright(dial.at(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(bottom, top);
    EXPECT_GE((bottom - top + 1) * double(default_width_px) / metres_dial_bitmap_width, 5.5);
}

INSTANTIATE_TEST_SUITE_P(MetresAndFeet, DialArt, ::testing::Values(metres_dial_bitmap, feet_dial_bitmap));

TEST(PressureDiscArt, MarksTurnedSoThatTheTableBringsThemToTheWindow) {
    const IndexedImage disc = painted(pressure_disc_bitmap);
    const Point centre = pixel_centre(disc_image_pivot.x, disc_image_pivot.y);
    // As painted: 790 at the bottom, 760 at the left, 730 at the top, 3 degrees per mm Hg;
    // marks every mm Hg at the radius of the window's upper part, long ones every 10.
    const double inner = pressure_window.y - dial_pivot.y + 1;
    auto bearing = [](double mmhg) { return 180 + (790 - mmhg) * 3; };
    for (double mmhg = 710; mmhg <= 810; mmhg += 10) {
        EXPECT_TRUE(bright_on_ray(disc, centre, bearing(mmhg), inner + 6, inner + 8)) << mmhg;
        EXPECT_TRUE(bright_on_ray(disc, centre, bearing(mmhg + 1), inner, inner + 3)) << mmhg + 1;
        EXPECT_FALSE(bright_on_ray(disc, centre, bearing(mmhg + 2), inner + 5, inner + 8)) << mmhg + 2;
        EXPECT_FALSE(bright_on_ray(disc, centre, bearing(mmhg + 0.5), inner, inner + 8)) << mmhg + 0.5;
    }
    EXPECT_EQ(disc.at(2, 2), transparent_black);
}

TEST(IndexAndHandArt, PointersLieWhereTheirPivotsSay) {
    // The outer index: a triangle at the far end only.
    const IndexedImage outer = painted(outer_index_bitmap);
    EXPECT_TRUE(bright(outer.at(outer_index_bitmap_width - 2, 10)));
    for (int x = 0; x < outer_index_bitmap_width - 12; ++x) ASSERT_EQ(outer.at(x, 10), transparent_black) << x;
    // The inner index: from 63 to 84 pixels out, pointing outwards.
    const IndexedImage inner = painted(inner_index_bitmap);
    EXPECT_TRUE(bright(inner.at(66, 10)));
    EXPECT_TRUE(bright(inner.at(66, 5)));
    EXPECT_TRUE(bright(inner.at(82, 10)));
    EXPECT_EQ(inner.at(82, 5), transparent_black);
    EXPECT_EQ(inner.at(60, 10), transparent_black);
    // The long hand reaches the marks (the table's points, 130 out, 120 in the image); its
    // counterweight behind the pivot is dark.
    const IndexedImage long_hand = painted(long_hand_bitmap);
    EXPECT_TRUE(bright(long_hand.at(hand_image_pivot.x + 117, 15)));
    const Rgb counterweight = long_hand.at(hand_image_pivot.x - 30, 15);
    EXPECT_NE(counterweight, transparent_black);
    EXPECT_LT(counterweight.r, 100);
    // The short hand is broad and short: 12 pixels wide half way out, ending by 80.
    const IndexedImage short_hand = painted(short_hand_bitmap);
    for (int y = 10; y <= 21; ++y) EXPECT_TRUE(bright(short_hand.at(hand_image_pivot.x + 40, y))) << y;
    EXPECT_EQ(short_hand.at(hand_image_pivot.x + 82, 15), transparent_black);
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
