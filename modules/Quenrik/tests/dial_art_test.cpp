// The variometer's dial and needle as painted: a long mark where the needle points for each
// calibration point and a short one midway, numerals that read at the default width.
#include <gtest/gtest.h>

#include <cmath>

#include "Quenrik_resources.h"
#include "modules/Quenrik/Quenrik_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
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
        EXPECT_TRUE(mark_on_ray(face, at, 104, 122)) << "long mark at " << at;
        if (i + 1 == std::size(long_marks_deg)) continue;
        const double next = long_marks_deg[i + 1];
        EXPECT_TRUE(mark_on_ray(face, (at + next) / 2, 114, 122)) << "short mark after " << at;
        EXPECT_FALSE(mark_on_ray(face, at + (next - at) / 4, 100, 124)) << "a mark a quarter after " << at;
        EXPECT_FALSE(mark_on_ray(face, at + (next - at) * 3 / 4, 100, 124)) << "a mark three quarters after " << at;
    }
    // Between the end stops, on the right, the dial carries no marks.
    for (double bearing = 60; bearing <= 120; bearing += 5) EXPECT_FALSE(mark_on_ray(face, bearing, 100, 126));
}

// The needle's tip reaches into every mark, long and short: the needle at any reading on the
// marks lies across them rather than stopping short.
TEST(QuenrikArt, NeedleReachesItsMarks) {
    const IndexedImage needle = painted(needle_bitmap);
    const int pivot_row = quenrik::needle_image_pivot.y;
    int tip_column = 0;
    for (int x = 0; x < needle.width; ++x)
        if (bright(needle.at(x, pivot_row))) tip_column = x;
    const double reach = tip_column + 1 - (quenrik::needle_image_pivot.x + 0.5);
    const IndexedImage face = painted(face_bitmap);
    for (std::size_t i = 0; i + 1 < std::size(long_marks_deg); ++i) {
        const double at = long_marks_deg[i], midway = (at + long_marks_deg[i + 1]) / 2;
        EXPECT_TRUE(mark_on_ray(face, at, reach - 3, reach)) << "long mark at " << at << ", reach " << reach;
        EXPECT_TRUE(mark_on_ray(face, midway, reach - 3, reach)) << "short mark at " << midway << ", reach " << reach;
    }
}

TEST(QuenrikArt, DialShowsAndOnlyItsCornersAreLeftUndrawn) {
    const IndexedImage face = painted(face_bitmap);
    EXPECT_EQ(face.at(2, 2), transparent_black);
    EXPECT_EQ(face.at(312, 312), transparent_black);
    EXPECT_NE(face.at(157, 60), transparent_black);   // black face, painted near-black
    EXPECT_NE(face.at(250, 250), transparent_black);
}

// Every numeral and caption at least 5.5 pixels tall at the gauge's default width of 80 pixels,
// measured in the box the painter records for each.
TEST(QuenrikArt, LetteringReadsAtTheDefaultWidth) {
    const RecordedLetteringHeight lowest = lowest_recorded_lettering(face_bitmap, quenrik::default_width_px, bright);
    EXPECT_GE(lowest.drawn_px, 5.5) << lowest.text;
}

// Pointing right from its pivot (13,13): a bar 11 pixels thick to about column 105, a tip 5 thick beyond.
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
    EXPECT_NE(needle.at(13, 13), transparent_black);   // the hub cap
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
