// The radio altimeter's art against its calibration: a needle at a table value must lie on a
// mark, so the dial needs a mark on the ray through every table point.
#include <gtest/gtest.h>

#include <cmath>

#include "Oskavel_resources.h"
#include "modules/Oskavel/Oskavel_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using oskavel::dial_bitmap, oskavel::needle_bitmap;

bool bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

// Brightest pixel along the ray from the pivot at `bearing`, between two radii.
bool mark_on_ray(const IndexedImage& dial, double bearing, double from, double to) {
    const Point pivot = pixel_centre(oskavel::needle_pivot.x, oskavel::needle_pivot.y);
    for (double r = from; r <= to; r += 0.25) {
        const Point p = polar(pivot, bearing, r);
        if (bright(dial.at(int(std::floor(p.x)), int(std::floor(p.y))))) return true;
    }
    return false;
}

TEST(OskavelArt, DialHasAMarkOnTheRayOfEveryTablePointAndNoneBetween) {
    const IndexedImage dial = painted(dial_bitmap);
    const Point pivot = pixel_centre(oskavel::needle_pivot.x, oskavel::needle_pivot.y);
    const auto& table = oskavel::radio_height_scale;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const double bearing = bearing_deg(pivot, pixel_centre(table[i].x, table[i].y));
        EXPECT_TRUE(mark_on_ray(dial, bearing, 58, 64)) << table[i].value << " m at " << bearing << " degrees";
        if (i + 1 == std::size(table)) continue;
        double next = bearing_deg(pivot, pixel_centre(table[i + 1].x, table[i + 1].y));
        if (next < bearing) next += 360;
        if (next - bearing > 6)
            EXPECT_FALSE(mark_on_ray(dial, (bearing + next) / 2, 58, 64))
                << "a mark between " << table[i].value << " and " << table[i + 1].value << " m";
    }
}

TEST(OskavelArt, PureBlackOnlyWhereLowerElementsShow) {
    const IndexedImage dial = painted(dial_bitmap);
    EXPECT_EQ(dial.at(2, 2), transparent_black);      // outside the face: the case shows
    EXPECT_EQ(dial.at(75, 147), transparent_black);
    EXPECT_NE(dial.at(75, 90), transparent_black);    // the grey centre
    EXPECT_NE(dial.at(40, 75), transparent_black);    // black face, painted near-black

    // The needle points right along its pivot row to the right edge, over nothing but itself.
    const IndexedImage needle = painted(needle_bitmap);
    EXPECT_TRUE(bright(needle.at(84, 25)));
    EXPECT_TRUE(bright(needle.at(60, 25)));
    EXPECT_NE(needle.at(25, 25), transparent_black);
    EXPECT_EQ(needle.at(84, 0), transparent_black);
    EXPECT_EQ(needle.at(70, 40), transparent_black);
}

// On the ground the needle rests at 0 m: it covers no numeral.
TEST(OskavelArt, NumeralsClearOfTheRestingNeedle) {
    const Point pivot = pixel_centre(oskavel::needle_pivot.x, oskavel::needle_pivot.y);
    const double rest = bearing_deg(pivot, pixel_centre(oskavel::radio_height_scale[0].x, oskavel::radio_height_scale[0].y));
    EXPECT_EQ(ink_under_needle(painted(dial_bitmap), pivot, rest, 31, 52, 3.5, bright), -1);
}

// Every numeral and caption at least 5.5 pixels tall at the gauge's default width of 100
// pixels: the boxes hold one each, as painted (the type label upright at the case's top).
TEST(OskavelArt, LetteringReadsAtTheDefaultWidth) {
    const Lettering on_the_dial[] = {
        {"0", {35, 97, 11, 14}},        {"80", {65, 22, 17, 11}},  {"600", {99, 89, 23, 13}},
        {"ВЫСОТА", {46, 109, 58, 12}},  {"м", {68, 121, 14, 12}},
    };
    const LetteringHeight on_the_face = lowest_lettering(painted(dial_bitmap), on_the_dial, oskavel::default_width_px, bright);
    EXPECT_GE(on_the_face.drawn_px, 5.5) << on_the_face.text;
    // The type label is engraved inside the bezel's ring, 10 pixels wide: as tall as the ring
    // holds with a pixel clear each side, still above the 5 pixels panelview check asks for.
    const Lettering on_the_case[] = {{"РВ-УМ", {56, 0, 38, 12}}};
    const LetteringHeight type_label =
        lowest_lettering(painted(oskavel::case_bitmap), on_the_case, oskavel::default_width_px, bright);
    EXPECT_GE(type_label.drawn_px, 5.0) << type_label.text;
}

// The hub turns with the needle: its shading must look the same in every direction, or its
// highlight would swing round against the light of the case.
TEST(OskavelArt, NeedleHubShadingIsTheSameTurned) {
    const IndexedImage needle = painted(needle_bitmap);
    auto grey = [&](int x, int y) { const Rgb c = needle.at(x, y); return (c.r + c.g + c.b) / 3; };
    int worst = 0, worst_dx = 0, worst_dy = 0;
    for (int dy = -21; dy <= 21; ++dy)
        for (int dx = -21; dx <= 0; ++dx) {
            if (dx * dx + dy * dy > 21 * 21) continue;
            // A quarter turn and a half turn about the hub's centre pixel (25,25).
            for (int turned : {grey(25 - dy, 25 + dx), grey(25 - dx, 25 - dy)}) {
                const int d = std::abs(grey(25 + dx, 25 + dy) - turned);
                if (d > worst) worst = d, worst_dx = dx, worst_dy = dy;
            }
        }
    EXPECT_LE(worst, 8) << "at " << worst_dx << "," << worst_dy << " from the hub's centre";
}

// The case's lettering lies inside it, clear of the bezel and the screws; the type label is
// engraved in the bezel's ring on purpose and only kept inside the bitmap.
TEST(LetteringTest, CaseLetteringKeepsClearOfTheBezelAndScrews) {
    EXPECT_EQ(lettering_clashes(artgen::module_art().bitmap(oskavel::case_bitmap), {.engraved = {"РВ-УМ"}}),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
