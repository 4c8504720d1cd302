// The flap indicator's dial as painted: each arc's seven marks where its needle points for the
// seven flap positions, evenly spaced from the table's ends.
#include <gtest/gtest.h>

#include <cmath>

#include "modules/tessin/tessin_geometry.h"
#include "painted.h"
#include "tessin_resources.h"

namespace artgen {
namespace {

using tessin::face_bitmap, tessin::needle_bitmap;

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

bool mark_on_ray(const IndexedImage& face, Point pivot, double bearing, double from, double to) {
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(pivot, bearing, r);
        if (bright(face.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

struct ArcCase {
    const char* side;
    Point pivot;
    double first_deg, last_deg;   // the 0 and 35 marks, seen from the pivot
    double from, to;              // a band of radii across the marks
};

// Left from (32,150): 0 at 37.9, 35 at 143.4; right from (250,153): 0 at 329.9, 35 at 211.2.
const ArcCase arcs[] = {
    {"left", pixel_centre(tessin::left_pivot.x, tessin::left_pivot.y), 37.9, 143.4, 84, 94},
    {"right", pixel_centre(tessin::right_pivot.x, tessin::right_pivot.y), 329.9, 211.2, 77, 86},
};

TEST(TessinArt, SevenMarksOnEachArcNothingBetween) {
    const IndexedImage face = painted(face_bitmap);
    for (const ArcCase& arc : arcs) {
        const double step = (arc.last_deg - arc.first_deg) / 6;
        for (int k = 0; k < 7; ++k) {
            const double at = arc.first_deg + k * step;
            EXPECT_TRUE(mark_on_ray(face, arc.pivot, at, arc.from, arc.to)) << arc.side << " mark " << k + 1;
            if (k < 6)
                EXPECT_FALSE(mark_on_ray(face, arc.pivot, at + step / 2, arc.from, arc.to))
                    << arc.side << " between marks " << k + 1 << " and " << k + 2;
        }
    }
}

TEST(TessinArt, RoundDialLeavesOnlyTheCornersUndrawn) {
    const IndexedImage face = painted(face_bitmap);
    EXPECT_EQ(face.at(2, 2), transparent_black);
    EXPECT_EQ(face.at(299, 299), transparent_black);
    EXPECT_NE(face.at(151, 20), transparent_black);
    EXPECT_NE(face.at(60, 150), transparent_black);
}

// Pointing right from its left end (0,7), pointed at the right end.
TEST(TessinArt, NeedleRunsFromItsPivotToAPoint) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {2, 40, 75}) EXPECT_TRUE(bright(needle.at(x, 7))) << x;
    EXPECT_NE(needle.at(92, 7), transparent_black);
    EXPECT_EQ(needle.at(92, 2), transparent_black);
    EXPECT_EQ(needle.at(40, 0), transparent_black);
    EXPECT_EQ(needle.at(40, 13), transparent_black);
}

}  // namespace
}  // namespace artgen
