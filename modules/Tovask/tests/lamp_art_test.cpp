// The marker lamps as painted: each lit image a 30-pixel disc of its colour at its columns on
// black, image 0 all black, and the panel's three unlit lamps where the discs fall.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tovask_resources.h"
#include "modules/Tovask/Tovask_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

using tovask::face_bitmap;

struct DiscCase {
    const char* lamp;
    std::uint32_t id;
    int first_column;
    Rgb colour;
};

const DiscCase discs[] = {
    {"OM", tovask::om_lit_bitmap, 56, {0, 0, 192}},
    {"MM", tovask::mm_lit_bitmap, 112, {255, 128, 0}},
    {"FM/Z", tovask::fmz_lit_bitmap, 0, {227, 227, 227}},
};

TEST(TovaskArt, EachLitImageIsOneDiscOfItsColour) {
    for (const DiscCase& d : discs) {
        const IndexedImage image = painted(d.id);
        const int centre_x = d.first_column + 15;
        EXPECT_EQ(image.at(centre_x, 15), d.colour) << d.lamp;
        EXPECT_EQ(image.at(centre_x + 6, 20), d.colour) << d.lamp;
        // Across the disc's middle row: painted on its 30 columns, black on either side.
        EXPECT_NE(image.at(d.first_column, 15), transparent_black) << d.lamp;
        EXPECT_NE(image.at(d.first_column + 29, 15), transparent_black) << d.lamp;
        if (d.first_column > 0) EXPECT_EQ(image.at(d.first_column - 1, 15), transparent_black) << d.lamp;
        if (d.first_column + 30 < 142) EXPECT_EQ(image.at(d.first_column + 30, 15), transparent_black) << d.lamp;
        EXPECT_EQ(image.at(d.first_column + 1, 1), transparent_black) << d.lamp << ": a disc, not a square";
        int painted_px = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y) != transparent_black) {
                    ++painted_px;
                    EXPECT_TRUE(x >= d.first_column && x < d.first_column + 30) << d.lamp << " at " << x;
                }
        EXPECT_NEAR(painted_px, 707, 40) << d.lamp;   // pi 15^2
    }
    const IndexedImage none = painted(tovask::lamps_unlit_bitmap);
    for (std::uint8_t index : none.pixels) ASSERT_EQ(index, 0);
}

TEST(TovaskArt, PanelShowsEverywhereWithItsLampsUnderTheDiscs) {
    const IndexedImage face = painted(face_bitmap);
    for (int y = 3; y < 88; y += 5)
        for (int x = 3; x < 265; x += 5) ASSERT_NE(face.at(x, y), transparent_black) << x << "," << y;
    // The unlit lenses at the discs' centres are dark, and not the lit colours.
    for (const DiscCase& d : discs) {
        const Rgb unlit = face.at(44 + d.first_column + 15, 46);
        EXPECT_NE(unlit, d.colour) << d.lamp;
        EXPECT_LT(unlit.r + unlit.g + unlit.b, 300) << d.lamp;
    }
}

// At 57 pixels wide the panel is 19 pixels tall and no lettering could be read; it is lettered
// to read (5.5 pixels or taller) at the larger width a panel gives it for reading.
TEST(TovaskArt, LetteringReadsAtItsLetteredWidth) {
    const IndexedImage face = painted(face_bitmap);
    const Rgb panel = face.at(30, 30);
    const auto ink = [&](Rgb c) { return std::abs(c.r - panel.r) + std::abs(c.g - panel.g) + std::abs(c.b - panel.b) > 200; };
    const Lettering lettering[] = {
        {"FM/Z", {35, 5, 48, 20}},    {"OM", {98, 5, 34, 20}},   {"MM", {152, 5, 38, 20}},
        {"BRITE", {198, 7, 44, 20}},  {"OFF", {236, 38, 26, 17}}, {"DIM", {205, 66, 30, 19}},
    };
    const LetteringHeight lowest = lowest_lettering(face, lettering, tovask::lettered_width_px, ink);
    EXPECT_GE(lowest.drawn_px, 5.5) << lowest.text;
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
