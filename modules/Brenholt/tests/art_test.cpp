// The compass module's art against the geometry its gauges rely on: tapes that repeat every
// 360 degrees (900 pixels) with north at x 100, windows that part the two tapes, and the three
// sounds' format, lengths and loops.
#include <gtest/gtest.h>

#include "Brenholt_resources.h"
#include "modules/Brenholt/Brenholt_geometry.h"
#include "lettering_clear.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

bool bright(Rgb c) { return c.r + c.g + c.b > 3 * 150; }

// The middle of the bright pixels of rows `top` to `bottom` between columns `from` and `to`;
// -1 if there are none.
double bright_middle(const IndexedImage& image, int top, int bottom, int from, int to) {
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = from; x < to; ++x)
            if (bright(image.at(x, y))) sum += x + 0.5, ++count;
    return count == 0 ? -1 : sum / count;
}

// Heading 0 and heading 360 show the same 200 pixels: the strip repeats after 900.
TEST(BrenholtArt, HeadingTapeRepeatsAfter360Degrees) {
    const IndexedImage tape = painted(brenholt::bitmap_tape_heading);
    ASSERT_EQ(tape.width, 1100);
    int differing = 0;
    for (int y = 0; y < tape.height; ++y)
        for (int x = 0; x < 200; ++x) differing += tape.at(x, y) != tape.at(x + 900, y);
    EXPECT_EQ(differing, 0);
}

// A tick every 2 degrees (5 pixels) along the top edge, one on north at x 100; С centred
// there and at x 1000, 33 at x 25 and 3 at x 175 (75 pixels, 30 degrees, apart).
TEST(BrenholtArt, HeadingTapeTicksAndLabels) {
    const IndexedImage tape = painted(brenholt::bitmap_tape_heading);
    for (int x = 100; x < 1000; x += 5) {
        const bool tick = bright(tape.at(x - 1, 2)) || bright(tape.at(x, 2));
        EXPECT_TRUE(tick) << "no tick at x " << x;
    }
    EXPECT_FALSE(bright(tape.at(102, 2)) || bright(tape.at(103, 2)));   // between two ticks
    // The labels hang below the long ticks.
    for (int centre : {25, 100, 175, 1000, 1075})
        EXPECT_NEAR(bright_middle(tape, 13, 40, centre - 20, centre + 20), centre, 1.5)
            << "label at x " << centre;
}

TEST(BrenholtArt, CourseTrianglesStandAtNorthOfTheTape) {
    const IndexedImage tape = painted(brenholt::bitmap_tape_course);
    int rows_with_triangles = 0;
    for (int y = 0; y < tape.height; ++y) {
        const double first = bright_middle(tape, y, y, 50, 150), second = bright_middle(tape, y, y, 950, 1050);
        if (first < 0) continue;
        ++rows_with_triangles;
        EXPECT_NEAR(first, 100, 0.5) << "row " << y;
        EXPECT_NEAR(second, 1000, 0.5) << "row " << y;
    }
    EXPECT_GT(rows_with_triangles, 8);
}

// The heading scale and the course triangles each show only through their own window.
TEST(BrenholtArt, TapeWindowsDoNotOverlap) {
    const IndexedImage heading = painted(brenholt::bitmap_tape_heading_window);
    const IndexedImage course = painted(brenholt::bitmap_tape_course_window);
    int heading_px = 0, course_px = 0, both = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool h = heading.at(x, y) != transparent_black, c = course.at(x, y) != transparent_black;
            heading_px += h, course_px += c, both += h && c;
        }
    EXPECT_GT(heading_px, 0);
    EXPECT_GT(course_px, 0);
    EXPECT_EQ(both, 0);
}

// The course index is a mark on the card's edge: over С (where it rests at start) none of it
// reaches in to the letter, nor anywhere nearer the pivot, where the bearing needle's shaft and
// hub turn; it is amber with a white tip at its left end, on the card's ticks.
TEST(BrenholtArt, CourseIndexIsAMarkOnTheCardsEdge) {
    namespace layout = brenholt::gmk_layout;
    const IndexedImage card = painted(brenholt::bitmap_gmk_card);
    const IndexedImage index = painted(brenholt::bitmap_gmk_course_index);
    const Point card_centre{128, 128};
    const double ticks_inner_px = 86;
    const double letter_inner = ink_under_needle(card, card_centre, 0, 20, ticks_inner_px, 3, bright);
    ASSERT_GT(letter_inner, 0) << "no С at the top of the card";
    double letter_outer = letter_inner;
    while (ink_under_needle(card, card_centre, 0, letter_outer, letter_outer + 0.5, 3, bright) > 0) letter_outer += 0.5;
    const double letter_outer_px = letter_outer / layout::card_texture_scale;

    auto drawn = [](Rgb c) { return c != transparent_black; };
    const Point pivot = pixel_centre(layout::course_index_pivot);
    EXPECT_EQ(ink_under_needle(index, pivot, 270, 0, letter_outer_px + 0.5, 8, drawn), -1)
        << "the index reaches in over С, whose outer edge is " << letter_outer_px << " px from the pivot";
    EXPECT_EQ(ink_under_needle(index, pivot, 90, 0, index.width - pivot.x - 0.5, 8, drawn), -1)
        << "the index has a tail across the card";
    EXPECT_TRUE(bright(index.at(2, layout::course_index_pivot.y))) << "no white tip at the left end";
    int amber = 0;
    for (int y = 0; y < index.height; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb c = index.at(x, y);
            amber += c.r > 150 && c.r > c.g + 30 && c.g > c.b + 60;
        }
    EXPECT_GT(amber, 15) << "the index's body is not amber";
}

// The bearing needle's arrowhead has a rim that its edges blend into, so that its slanted sides
// stay smooth: no white pixel of the head stands next to an undrawn one.
TEST(BrenholtArt, BearingArrowheadEdgesAreSmooth) {
    const IndexedImage needle = painted(brenholt::bitmap_gmk_bearing_needle);
    const int head_from_x = 90;
    auto white = [](Rgb c) { return c.r + c.g + c.b > 3 * 220; };
    for (int y = 1; y + 1 < needle.height; ++y)
        for (int x = head_from_x; x + 1 < needle.width; ++x) {
            if (!white(needle.at(x, y))) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                EXPECT_FALSE(needle.undrawn(x + dx, y + dy)) << "white at (" << x << ", " << y << ") meets nothing";
        }
}

// The switch knob's three pictures differ, and the lamp is lit where it shows.
TEST(BrenholtArt, SwitchKnobHasThreePositions) {
    const IndexedImage left = painted(brenholt::bitmap_pult_switch);
    const IndexedImage centre = painted(brenholt::bitmap_pult_switch_centre);
    const IndexedImage right = painted(brenholt::bitmap_pult_switch_right);
    EXPECT_NE(left.pixels, centre.pixels);
    EXPECT_NE(centre.pixels, right.pixels);
    EXPECT_NE(left.pixels, right.pixels);
    EXPECT_EQ(left.at(0, 0), transparent_black);   // the panel shows round the knob
}

struct SoundCase {
    std::uint32_t id;
    std::size_t frames;
    bool loops;
    std::uint32_t loop_first, loop_last;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << "sound " << c.id; }

class BrenholtSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(BrenholtSoundTest, EightBitMonoAt22050WithItsLengthAndLoop) {
    const SoundCase& c = GetParam();
    const ModuleArt& art = module_art();
    const ManifestEntry* entry = nullptr;
    for (const ManifestEntry& e : art.manifest().entries)
        if (e.kind == ResourceKind::wave && e.key.name.empty() && e.key.id == c.id) entry = &e;
    ASSERT_NE(entry, nullptr);
    const Wave wave = art.paint_sound(*entry);
    EXPECT_EQ(wave.sample_rate, 22050u);
    EXPECT_EQ(wave.bits, 8);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.samples.size(), c.frames);
    ASSERT_EQ(wave.loop.has_value(), c.loops);
    if (c.loops) {
        EXPECT_EQ(wave.loop->first_frame, c.loop_first);
        EXPECT_EQ(wave.loop->last_frame, c.loop_last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, BrenholtSoundTest,
    ::testing::Values(SoundCase{10661, 62622, true, 0, 62621},    // 2.84 s, looped whole
                      SoundCase{10672, 14560, true, 2464, 14559},  // 0.66 s, its loop ending the sound
                      SoundCase{10677, 1323, false, 0, 0}));       // 0.06 s

// Every caption and numeral of every bitmap lies inside it, on plain ground: clear of rims,
// screws, marks and plate edges, also those of the plate an overlay is drawn on. The heading
// tape's labels run off its ends, where the window never shows them.
TEST(LetteringTest, KeepsInsideItsBitmapAndClearOfRimsScrewsAndMarks) {
    LetteringRule rule{
        .strips = {brenholt::bitmap_tape_heading},
        .under = {{brenholt::bitmap_adf_key_overlay, {brenholt::bitmap_adf_key_plate}},
                  {brenholt::bitmap_adf_lettering, {brenholt::bitmap_adf_front, brenholt::bitmap_adf_face}}},
    };
    EXPECT_EQ(lettering_clashes_in_every_bitmap(rule), std::vector<std::string>{});
    // The direction finder's mode names stand well clear of the selector's marks, which point
    // between them.
    rule.margin_px = 2.5;
    EXPECT_EQ(lettering_clashes(module_art().bitmap(brenholt::bitmap_adf_lettering), rule), std::vector<std::string>{});
}

}  // namespace
}  // namespace artgen
