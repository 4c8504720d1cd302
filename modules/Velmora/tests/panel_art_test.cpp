// The autopilot panel as painted: the lit discs and buttons exactly where they fall on the
// face's lamps and buttons, the five blank icons all black, and the face showing everywhere.
#include <gtest/gtest.h>

#include "Velmora_resources.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

// Whole pixels, first and last included.
struct Span {
    int first_column, last_column, first_row, last_row;
    bool contains(int x, int y) const {
        return x >= first_column && x <= last_column && y >= first_row && y <= last_row;
    }
};

enum class Hue { red, orange, green };

bool has_hue(Rgb c, Hue hue) {
    switch (hue) {
        case Hue::red: return 2 * c.r > 3 * c.g && 2 * c.r > 3 * c.b;
        case Hue::orange: return c.r > c.g && c.g > 2 * c.b && c.g > c.r / 3;
        case Hue::green: return 2 * c.g > 3 * c.r && 2 * c.g > 3 * c.b;
    }
    return false;
}

int brightness(Rgb c) { return c.r + c.g + c.b; }

struct DiscCase {
    const char* lamp;
    std::uint32_t id;
    Span disc;
    Hue hue;
};

const DiscCase discs[] = {
    {"green (10)", velmora::green_lamp_bitmap, {9, 17, 44, 52}, Hue::green},
    {"orange (5)", velmora::orange_lamp_bitmap, {9, 17, 26, 34}, Hue::orange},
    {"red (2)", velmora::red_lamp_bitmap, {9, 17, 8, 16}, Hue::red},
};

TEST(VelmoraArt, EachLitImageIsOneBrightDiscOnItsLamp) {
    for (const DiscCase& d : discs) {
        SCOPED_TRACE(d.lamp);
        const IndexedImage image = painted(d.id);
        int painted_px = 0, r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (const Rgb c = image.at(x, y); c != transparent_black) {
                    ++painted_px;
                    r += c.r, g += c.g, b += c.b;
                    EXPECT_TRUE(d.disc.contains(x, y)) << "painted at " << x << "," << y;
                }
        ASSERT_NEAR(painted_px, 64, 10);   // pi 4.5^2: a disc, not the square
        const Rgb mean{std::uint8_t(r / painted_px), std::uint8_t(g / painted_px), std::uint8_t(b / painted_px)};
        EXPECT_TRUE(has_hue(mean, d.hue)) << int(mean.r) << "," << int(mean.g) << "," << int(mean.b);
        EXPECT_GT(brightness(mean), 250);
        // The disc reaches all four sides of its 9 pixels.
        const int mid_row = (d.disc.first_row + d.disc.last_row) / 2;
        EXPECT_NE(image.at(9, mid_row), transparent_black);
        EXPECT_NE(image.at(17, mid_row), transparent_black);
        EXPECT_NE(image.at(13, d.disc.first_row), transparent_black);
        EXPECT_NE(image.at(13, d.disc.last_row), transparent_black);
    }
}

struct ButtonCase {
    const char* button;
    std::uint32_t id;
    Span lit;   // in the lit image; on the face 4 rows lower
};

const ButtonCase buttons[] = {
    {"Alt", velmora::alt_lit_bitmap, {61, 85, 34, 48}},
    {"Hdg", velmora::hdg_lit_bitmap, {97, 121, 34, 48}},
    {"Pwr", velmora::pwr_lit_bitmap, {133, 157, 34, 48}},
};

TEST(VelmoraArt, EachLitButtonFillsExactlyItsButton) {
    for (const ButtonCase& b : buttons) {
        SCOPED_TRACE(b.button);
        const IndexedImage image = painted(b.id);
        int bright_red = 0, dark = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Rgb c = image.at(x, y);
                if (!b.lit.contains(x, y)) {
                    ASSERT_EQ(c, transparent_black) << "painted at " << x << "," << y;
                    continue;
                }
                ASSERT_NE(c, transparent_black) << "a hole at " << x << "," << y;
                if (has_hue(c, Hue::red) && c.r > 200) ++bright_red;
                if (brightness(c) < 150) ++dark;
            }
        const int area = 25 * 15;
        EXPECT_GT(bright_red, area / 2);   // a bright red fill
        EXPECT_GT(dark, 15);               // with its caption in dark lettering
    }
}

TEST(VelmoraArt, BlankIconsAreAllBlack) {
    for (std::uint32_t id : {velmora::climb_bitmap, velmora::descent_bitmap, velmora::sector_a_bitmap,
                             velmora::sector_b_bitmap, velmora::wrong_way_bitmap}) {
        const IndexedImage image = painted(id);
        for (std::uint8_t index : image.pixels) ASSERT_EQ(index, 0) << id;
    }
}

TEST(VelmoraArt, FaceShowsEverywhereWithLampsWindowsAndButtonsInPlace) {
    const IndexedImage face = painted(velmora::face_bitmap);
    // Everywhere but the plate's rounded corners.
    for (int y = 3; y < face.height - 3; ++y)
        for (int x = 3; x < face.width - 3; ++x) ASSERT_NE(face.at(x, y), transparent_black) << x << "," << y;

    // Unlit lamps: dark tints of their colours under the lit discs' centres.
    const std::pair<int, Hue> lamps[] = {{12, Hue::red}, {30, Hue::orange}, {48, Hue::green}};
    for (const auto& [row, hue] : lamps) {
        const Rgb lens = face.at(13, row);
        EXPECT_TRUE(has_hue(lens, hue)) << row;
        EXPECT_LT(brightness(lens), 330) << row;
    }

    // The windows: grey frames at columns 59-106 and 112-158, rows 14-28, near-black inside.
    const Span frames[] = {{59, 106, 14, 28}, {112, 158, 14, 28}};
    for (const Span& f : frames) {
        for (const auto& [x, y] : {std::pair{f.first_column, 21}, std::pair{f.last_column, 21},
                                   std::pair{(f.first_column + f.last_column) / 2, f.first_row},
                                   std::pair{(f.first_column + f.last_column) / 2, f.last_row}}) {
            const Rgb c = face.at(x, y);
            EXPECT_GT(brightness(c), 200) << "frame at " << x << "," << y;
            EXPECT_LT(std::abs(c.r - c.b), 20) << "grey at " << x << "," << y;
        }
        EXPECT_LT(brightness(face.at(f.first_column + 3, 21)), 40);
        EXPECT_LT(brightness(face.at(f.last_column - 3, 21)), 40);
        EXPECT_LT(brightness(face.at(f.first_column - 1, 21)), 150) << "outside the frame";
        EXPECT_LT(brightness(face.at(f.last_column + 1, 21)), 150) << "outside the frame";
    }

    // The buttons' dark red fill exactly under the lit buttons, framed in grey.
    for (const ButtonCase& b : buttons) {
        const Span fill{b.lit.first_column, b.lit.last_column, b.lit.first_row + 4, b.lit.last_row + 4};
        for (const auto& [x, y] : {std::pair{fill.first_column + 1, fill.first_row + 2},
                                   std::pair{fill.last_column - 1, fill.last_row - 2}}) {
            const Rgb c = face.at(x, y);
            EXPECT_TRUE(has_hue(c, Hue::red)) << b.button << " at " << x << "," << y;
            EXPECT_LT(c.r, 200) << b.button << ": dark, not lit";
        }
        const Rgb frame = face.at(fill.first_column - 1, (fill.first_row + fill.last_row) / 2);
        EXPECT_FALSE(has_hue(frame, Hue::red)) << b.button;
        EXPECT_GT(brightness(frame), 200) << b.button;
    }
}

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges. The buttons' captions fill their caps: their ink alone is held
// clear of the caps' edges.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    EXPECT_EQ(lettering_clashes_in_every_bitmap({.margin_px = 0}), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
