// The flap indicator's dial as painted: each arc's seven marks where its needle points for the
// seven flap positions, evenly spaced from the table's ends.
#include <gtest/gtest.h>

#include <cmath>

#include "modules/tessin/tessin_geometry.h"
#include "lettering_clear.h"
#include "painted.h"
#include "tessin_resources.h"

namespace artgen {
using namespace paint;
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
    double marks_inner;           // where the marks begin, from the pivot
};

// Left from (32,150): 0 at 37.9, 35 at 143.4; right from (250,153): 0 at 329.9, 35 at 211.2.
const ArcCase arcs[] = {
    {"left", pixel_centre(tessin::left_pivot.x, tessin::left_pivot.y), 37.9, 143.4, 84, 94, 77},
    {"right", pixel_centre(tessin::right_pivot.x, tessin::right_pivot.y), 329.9, 211.2, 77, 86, 71},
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

// Both flaps at 0: each needle rests on its arc's 0 mark and hides no numeral or caption, from
// its cap out to the marks.
TEST(TessinArt, NeedlesAtRestHideNothing) {
    const IndexedImage face = painted(face_bitmap);
    for (const ArcCase& arc : arcs)
        EXPECT_EQ(ink_under_needle(face, arc.pivot, arc.first_deg, 12, arc.marks_inner - 1, 6, bright), -1) << arc.side;
}

// Every numeral and caption at least 5.5 pixels tall at the gauge's default width of 80 pixels:
// the boxes hold one each, as painted.
TEST(TessinArt, LetteringReadsAtTheDefaultWidth) {
    const IndexedImage face = painted(face_bitmap);
    const Lettering lettering[] = {
        {"ЛЕВ", {70, 36, 44, 28}},          {"ПРАВ", {154, 36, 84, 28}},
        {"З of ЗАКРЫЛКИ", {131, 51, 28, 24}}, {"Ы of ЗАКРЫЛКИ", {131, 148, 28, 24}},
        {"И of ЗАКРЫЛКИ", {131, 220, 28, 24}}, {"left 0", {38, 78, 20, 28}},
        {"right 0", {235, 86, 20, 28}},     {"left 10", {70, 120, 34, 28}},
        {"right 35", {208, 183, 32, 28}},   {"30", {135, 248, 34, 28}},
    };
    const LetteringHeight lowest = lowest_lettering(face, lettering, tessin::default_width_px, bright);
    EXPECT_GE(lowest.drawn_px, 5.5) << lowest.text;
}

// Pointing right from its left end (0,7), from the rim of the cap painted on the face, pointed
// at the right end.
TEST(TessinArt, NeedleRunsFromItsCapToAPoint) {
    const IndexedImage needle = painted(needle_bitmap);
    for (int x : {10, 40, 75}) EXPECT_TRUE(bright(needle.at(x, 7))) << x;
    EXPECT_NE(needle.at(89, 7), transparent_black);
    EXPECT_EQ(needle.at(89, 4), transparent_black);
    EXPECT_EQ(needle.at(40, 0), transparent_black);
    EXPECT_EQ(needle.at(40, 13), transparent_black);
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
