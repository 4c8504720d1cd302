// The variometer's dial and needle as painted: a long mark where the needle points for each
// calibration point and a short one midway, numerals that read at the default width.
#include <gtest/gtest.h>

#include <cmath>

#include "Quenrik_resources.h"
#include "modules/Quenrik/Quenrik_geometry.h"
#include "painted.h"

namespace artgen {
namespace {

using quenrik::face_bitmap, quenrik::needle_bitmap;
const Point pivot = pixel_centre(quenrik::needle_pivot.x, quenrik::needle_pivot.y);

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

bool mark_on_ray(const IndexedImage& face, double bearing, double from, double to) {
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(pivot, bearing, r);
        if (bright(face.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

// The marks of the calibration points, clockwise from the descent end stop, to 0.1 degree.
constexpr double long_marks_deg[] = {130.3, 158.6, 185.8, 213.7, 241.7, 270.0,
                                     298.3, 325.6, 353.4, 382.0, 410.0};

TEST(QuenrikArt, LongMarkAtEveryCalibrationPointShortMarkMidwayNothingBetween) {
    const IndexedImage face = painted(face_bitmap);
    for (std::size_t i = 0; i < std::size(long_marks_deg); ++i) {
        const double at = long_marks_deg[i];
        EXPECT_TRUE(mark_on_ray(face, at, 124, 140)) << "long mark at " << at;
        if (i + 1 == std::size(long_marks_deg)) continue;
        const double next = long_marks_deg[i + 1];
        EXPECT_TRUE(mark_on_ray(face, (at + next) / 2, 132, 140)) << "short mark after " << at;
        EXPECT_FALSE(mark_on_ray(face, at + (next - at) / 4, 126, 140)) << "a mark a quarter after " << at;
        EXPECT_FALSE(mark_on_ray(face, at + (next - at) * 3 / 4, 126, 140)) << "a mark three quarters after " << at;
    }
    // Between the end stops, on the right, the dial carries no marks.
    for (double bearing = 60; bearing <= 120; bearing += 5) EXPECT_FALSE(mark_on_ray(face, bearing, 120, 142));
}

TEST(QuenrikArt, DialShowsAndOnlyItsCornersAreLeftUndrawn) {
    const IndexedImage face = painted(face_bitmap);
    EXPECT_EQ(face.at(2, 2), transparent_black);
    EXPECT_EQ(face.at(312, 312), transparent_black);
    EXPECT_NE(face.at(157, 60), transparent_black);   // black face, painted near-black
    EXPECT_NE(face.at(250, 250), transparent_black);
}

// "20" above zero, at 353.4 degrees inside its mark: at least 5 pixels tall at 80 pixels wide.
TEST(QuenrikArt, NumeralsReadAtTheDefaultWidth) {
    const IndexedImage face = painted(face_bitmap);
    int top = 315, bottom = -1;
    for (int y = 40; y < 90; ++y)
        for (int x = 125; x < 170; ++x)
            if (bright(face.at(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(bottom, top);
    EXPECT_GE((bottom - top + 1) * double(quenrik::default_width_px) / quenrik::face_bitmap_width, 5.0);
}

// Pointing right from (13,13): a bar 11 pixels thick to about column 105, a tip 5 thick beyond.
TEST(QuenrikArt, NeedleIsABarWithAThinTip) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {30, 60, 100}) {
        EXPECT_TRUE(bright(needle.at(x, 13))) << x;
        EXPECT_TRUE(bright(needle.at(x, 9))) << x;
        EXPECT_TRUE(bright(needle.at(x, 17))) << x;
        EXPECT_EQ(needle.at(x, 6), transparent_black) << x;
        EXPECT_EQ(needle.at(x, 20), transparent_black) << x;
    }
    for (int x : {110, 125, 131}) {
        EXPECT_TRUE(bright(needle.at(x, 13))) << x;
        EXPECT_EQ(needle.at(x, 9), transparent_black) << x;
        EXPECT_EQ(needle.at(x, 17), transparent_black) << x;
    }
    EXPECT_NE(needle.at(13, 13), transparent_black);
}

}  // namespace
}  // namespace artgen
