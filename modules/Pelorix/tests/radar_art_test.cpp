// The radar display's bitmaps carry exact colours and positions that its sprite relies on.
#include <gtest/gtest.h>

#include "Pelorix_resources.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

// The same values as in paint_texture. The rendering test also looks for this orange, as
// 0xFFED8A4F, and finds the target by channels above 240.
constexpr Rgb orange{237, 138, 79}, dot_white{247, 247, 247};

TEST(PelorixArt, FaceIsTransparentButForOneNearBlackPixel) {
    const IndexedImage face = painted(pelorix::face_bitmap);
    int shown = 0;
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            if (face.at(x, y) != transparent_black) {
                EXPECT_EQ(face.at(x, y), near_black);
                ++shown;
            }
    EXPECT_EQ(shown, 1);
}

TEST(PelorixArt, TextureDotCoversPixels121To133BothWays) {
    const IndexedImage texture = painted(pelorix::texture_bitmap);
    ASSERT_EQ(texture.width, 256);
    // The limits start outside the bitmap, so a texture without a dot fails the checks below.
    int lo_x = 256, hi_x = -1, lo_y = 256, hi_y = -1;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Rgb c = texture.at(x, y);
            if (c == dot_white) {
                lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
                lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
            } else {
                // A third colour, such as a blended edge pixel, stops the test at once instead of
                // failing at every such pixel.
                ASSERT_EQ(c, orange) << x << "," << y;
            }
        }
    EXPECT_EQ(lo_x, 121);
    EXPECT_EQ(hi_x, 133);
    EXPECT_EQ(lo_y, 121);
    EXPECT_EQ(hi_y, 133);
    // The corner of the dot's box is 6 pixels off both ways: 36 + 36 = 72, over the painter's
    // limit of 42.
    EXPECT_EQ(texture.at(121, 121), orange);   // round, not square
}

TEST(PelorixArt, WindowIsANearBlackDiscWithPureBlackCornersAndFaintTicks) {
    const IndexedImage window = painted(pelorix::window_bitmap);
    // The disc reaches the middle of each edge, 50 pixels out. (8, 8) is 42 off both ways, about
    // 59 from the centre, so it lies outside the 50.5 radius.
    const struct {
        int x, y;
        bool transparent;
    } pixels[] = {{0, 50, false}, {100, 50, false}, {50, 0, false}, {50, 100, false}, {50, 50, false},
                  {0, 0, true},   {100, 0, true},   {0, 100, true}, {100, 100, true}, {8, 8, true}};
    for (const auto& p : pixels)
        EXPECT_EQ(window.at(p.x, p.y) == transparent_black, p.transparent) << p.x << "," << p.y;
    EXPECT_EQ(window.at(50, 50), near_black);
    // Offsets from the centre pixel 50, so the ticks stand at 10 to 90 on both diameters. Zero is
    // left out because the centre has no tick.
    for (int k : {-40, -30, -20, -10, 10, 20, 30, 40}) {
        for (const Rgb tick : {window.at(50 + k, 50), window.at(50, 50 + k)}) {
            EXPECT_NE(tick, near_black) << "no tick at " << k;
            EXPECT_LT(tick.r, 128) << "tick at " << k << " is not faint";
        }
    }
    EXPECT_EQ(window.at(45, 50), near_black);   // between ticks
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    // Comparing with an empty list makes a failure print the clashes themselves.
    EXPECT_EQ(lettering_clashes_in_every_bitmap(), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
