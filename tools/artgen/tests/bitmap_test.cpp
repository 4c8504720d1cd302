/*
 * Pins down the two steps between a painted canvas and a bitmap file: quantise, which turns 32-bit
 * pixels into palette indices, and encode_bmp, which lays those out as bytes. The file cases build
 * a small indexed image by hand, encode it, read header fields at fixed byte offsets, then decode
 * the bytes and compare. The quantiser cases paint with cairo and hold the indexed result against
 * the canvas's own pixels. The cases with parameters run at 8 and 4 bits per pixel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "tools/artgen/bitmap.h"

namespace artgen {
namespace {

// Copied with memcpy because a field may sit at an odd offset, such as the file size at byte 2.
// There is no bounds check, so callers must have established the size first.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// row_bytes is the width in bits rounded up to whole bytes and then to a multiple of 4: 9 pixels
// at 4 bits are 36 bits, hence 5 bytes, hence 8.
struct BmpCase {
    int bits, width, height;
    std::size_t row_bytes;   // padded to 4
};

class BmpFile : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpFile, HeadersPaletteAndBottomUpPaddedRows) {
    const BmpCase c = GetParam();
    // Three colours are fewer than either depth can index, so the encoder has to fill out the
    // colour table itself.
    IndexedImage image{c.width, c.height, c.bits, {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}}, {}};
    // The index changes along both axes, so swapped rows or swapped pixels within a byte show up.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) image.pixels.push_back(std::uint8_t((x + y) % 3));

    const std::vector<std::uint8_t> file = encode_bmp(image);
    const std::size_t entries = std::size_t(1) << c.bits;
    // File header, info header, then the whole colour table: 14 + 40 + 1024 = 1078 at 8 bits, 14 +
    // 40 + 64 = 118 at 4 bits.
    const std::size_t offset = 14 + 40 + 4 * entries;
    // This one must stop the test, since everything below indexes into the file unchecked.
    ASSERT_EQ(file.size(), offset + c.row_bytes * c.height);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(file, 2), file.size());
    EXPECT_EQ(u32(file, 10), offset);
    EXPECT_EQ(u32(file, 14), 40u);
    EXPECT_EQ(u32(file, 18), std::uint32_t(c.width));
    EXPECT_EQ(u32(file, 22), std::uint32_t(c.height));   // positive: bottom-up
    EXPECT_EQ(u16(file, 26), 1);
    EXPECT_EQ(u16(file, 28), c.bits);
    EXPECT_EQ(u32(file, 30), 0u);   // BI_RGB
    EXPECT_EQ(u32(file, 34), c.row_bytes * c.height);
    // The full table is counted, 256 or 16 entries, not the three colours supplied.
    EXPECT_EQ(u32(file, 46), entries);
    // RGBQUAD is blue, green, red, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 58, file.begin() + 62),
              (std::vector<std::uint8_t>{30, 20, 10, 0}));

    // The first stored row is the image's bottom row; padding bytes are zero.
    const int bottom = c.height - 1;
    const std::uint8_t* first_row = file.data() + offset;
    for (int x = 0; x < c.width; ++x) {
        const int expected = (x + bottom) % 3;
        // At 4 bits the even x is in the high half of the byte. The bottom row of the 5x3 image is
        // 2 0 1 2 0, stored as the bytes 0x20, 0x12, 0x00.
        const int stored = c.bits == 8 ? first_row[x] : (x % 2 ? first_row[x / 2] & 15 : first_row[x / 2] >> 4);
        EXPECT_EQ(stored, expected) << "x " << x;
    }
    // Bytes that hold pixels, rounded up: 5 pixels at 4 bits give (20 + 7) / 8 = 3, leaving one
    // padding byte of the 4.
    const std::size_t used = (std::size_t(c.width) * c.bits + 7) / 8;
    for (std::size_t k = used; k < c.row_bytes; ++k) EXPECT_EQ(first_row[k], 0) << "padding byte " << k;

    const IndexedImage back = decode_bmp(file);
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.bits, c.bits);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.palette[2], (Rgb{200, 100, 50}));
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpFile,
                         testing::Values(BmpCase{8, 3, 2, 4}, BmpCase{8, 8, 3, 8}, BmpCase{4, 5, 3, 4},
                                         BmpCase{4, 9, 2, 8}),
                         [](const auto& info) {
                             // Gives each case a readable name, such as 4bit_5x3.
                             const BmpCase& c = info.param;
                             return std::to_string(c.bits) + "bit_" + std::to_string(c.width) + "x" +
                                    std::to_string(c.height);
                         });

// Pure black may come out only where nothing was painted: painted black, black-edged shapes
// and antialiased edges against the transparent area all show.
class Quantiser : public testing::TestWithParam<int> {};

TEST_P(Quantiser, KeepsPureBlackOnlyWhereTransparent) {
    Canvas canvas(64, 48);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 64, 0);   // many colours
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 0.5, 1, 0.4, 0.1);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.2, 0.9, 1);
    cairo_set_source(cr, ramp);
    // 6.3 is just over a full turn, so the circle closes. The fractional radius leaves partly
    // covered pixels along the edge.
    cairo_arc(cr, 24, 24, 20.3, 0, 6.3);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ramp);
    ramp = cairo_pattern_create_linear(0, 0, 0, 48);   // and down: more colours than 256
    // Laid at 60% over the first ramp, so colour varies with both x and y.
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0, 0, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 1, 1, 0, 0.6);
    cairo_set_source(cr, ramp);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    canvas.set_colour({0, 0, 0});
    cairo_arc(cr, 52, 30, 9.7, 0, 6.3);
    cairo_fill(cr);
    canvas.set_colour({255, 255, 255});
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 40, 2);
    cairo_line_to(cr, 63, 13);
    cairo_stroke(cr);
    cairo_rectangle(cr, 10, 10, 8, 8);   // a hole through the ramp
    // The hole's farthest corner is 19.8 from the circle's centre, within its radius of 20.3, so
    // the hole is surrounded by paint.
    canvas.fill_transparent();

    const IndexedImage image = quantise(canvas, GetParam());
    ASSERT_LE(image.palette.size(), std::size_t(1) << GetParam());
    // Entry 0 is reserved for the transparent colour and counts towards the palette limit above.
    EXPECT_EQ(image.palette[0], transparent_black);

    cairo_surface_t* surface = canvas.surface();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int shown = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Cairo keeps each pixel as a native 32-bit value with alpha in the top byte.
            const std::uint32_t alpha = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24;
            // The cut is at half coverage: alpha 127 must come out transparent, alpha 128 must
            // show. The comparison below works both ways, so neither stray holes nor filled gaps
            // pass.
            const bool transparent = alpha < 128;
            shown += !transparent;
            EXPECT_EQ(image.at(x, y) == transparent_black, transparent) << x << "," << y << " alpha " << alpha;
        }
    // Guards against an empty canvas passing the loop. The large disc alone covers about 1295
    // pixels, less 64 for the hole.
    EXPECT_GT(shown, 1000);
    std::set<std::uint32_t> painted_colours;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) painted_colours.insert(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
    EXPECT_GT(painted_colours.size(), 256u);   // the palette had to be reduced
    // The centre of the black disc: even after colours were merged, painted black must not fall
    // onto the transparent entry.
    EXPECT_EQ(image.at(52, 30), near_black);
}

INSTANTIATE_TEST_SUITE_P(Depths, Quantiser, testing::Values(8, 4),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(Quantiser, KeepsExactColoursWhenTheyFitAndShowsPaintedBlack) {
    const struct {
        Rgb painted, stored;
    } stripes[] = {{{237, 138, 79}, {237, 138, 79}}, {{247, 247, 247}, {247, 247, 247}},
                   {{1, 2, 3}, {1, 2, 3}}, {{0, 0, 0}, near_black}};
    Canvas canvas(20, 4);
    // Without antialiasing no blended edge colours arise, so the canvas holds exactly the four
    // stripe colours and the bare area.
    cairo_set_antialias(canvas.cr(), CAIRO_ANTIALIAS_NONE);
    for (int k = 0; k < 4; ++k) {
        cairo_rectangle(canvas.cr(), 4 * k, 0, 4, 4);
        canvas.set_colour(stripes[k].painted);
        cairo_fill(canvas.cr());
    }
    const IndexedImage image = quantise(canvas, 4);
    // Four stripes and the transparent entry, well within the 16 that 4 bits allow, so no colour
    // needs merging.
    EXPECT_EQ(image.palette.size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(image.at(4 * k + 1, 2), stripes[k].stored);
    // The stripes end at x = 16, so columns 16 to 19 were left unpainted.
    EXPECT_EQ(image.at(18, 2), transparent_black);
}

}  // namespace
}  // namespace artgen
