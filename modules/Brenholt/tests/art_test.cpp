// The compass module's art against the geometry its gauges rely on: tapes that repeat every
// 360 degrees (900 pixels) with north at x 100, windows that part the two tapes, and the three
// sounds' format, lengths and loops.
#include <gtest/gtest.h>

#include "Brenholt_resources.h"
#include "modules/Brenholt/Brenholt_geometry.h"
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

// At start the course index rests on the lubber over С, its tail over Ю: between the pivot's ring
// and the white tip it is open, where the card's letters stand, and the tip reaches past them.
TEST(BrenholtArt, CourseIndexLeavesTheCardLettersOpen) {
    namespace layout = brenholt::gmk_layout;
    const IndexedImage card = painted(brenholt::bitmap_gmk_card);
    const IndexedImage index = painted(brenholt::bitmap_gmk_course_index);
    const Point card_centre{128, 128};
    // The letters hang inside the card's ticks: find how far in С and Ю reach, in dial pixels.
    const double ticks_inner_px = 86;
    for (double letter_bearing : {0.0, 180.0}) {
        const double letter_inner = ink_under_needle(card, card_centre, letter_bearing, 20, ticks_inner_px, 3, bright);
        ASSERT_GT(letter_inner, 0) << "no letter at " << letter_bearing;
        double letter_outer = letter_inner;
        while (ink_under_needle(card, card_centre, letter_bearing, letter_outer, letter_outer + 0.5, 3, bright) > 0)
            letter_outer += 0.5;
        const double from_px = letter_inner / layout::card_texture_scale - 1;
        const double to_px = letter_outer / layout::card_texture_scale + 0.5;
        // The index's tip points left in its image: over С at rest; its tail, to the right, over Ю.
        const double index_bearing = letter_bearing == 0 ? 270 : 90;
        const Point pivot = pixel_centre(layout::course_index_pivot);
        const double reach_px = index_bearing == 270 ? pivot.x : index.width - pivot.x;
        EXPECT_EQ(ink_under_needle(index, pivot, index_bearing, from_px, std::min(to_px, reach_px - 0.5), 4.5,
                                   [](Rgb c) { return c != transparent_black; }),
                  -1)
            << "the index hides the letter at " << letter_bearing;
    }
    // The tip: white, beyond the letters.
    EXPECT_TRUE(bright(index.at(3, layout::course_index_pivot.y)));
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

}  // namespace
}  // namespace artgen
