/*
 * Converts palette images between one byte per pixel, top row first, and the bytes of an
 * uncompressed BMP file, and paints them into PNG files. The encoder and the decoder share the
 * little-endian helpers and the row length rule, so a change to either side's layout must be
 * matched on the other. Bad input and failed writes are reported as std::runtime_error.
 */
#include "tools/artgen/bitmap.h"

#include <stdexcept>
#include <string>

namespace artgen {
namespace {

// Gives 0x00RRGGBB; the caller adds the alpha byte.
constexpr std::uint32_t pack(Rgb c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }

// Low byte first, so 0x1234 becomes 34 12. Bits above 16 are dropped, which lets put32 pass its
// whole value for the low half.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}
std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    if (at + 2 > in.size()) throw std::runtime_error("bitmap file is cut short");
    return in[at] | in[at + 1] << 8;
}
std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

// Rows are padded to a multiple of four bytes: 5 pixels of 4 bits are 20 bits, (20 + 31) / 32 * 4
// = 4 bytes.
std::size_t row_bytes(int width, int bits) { return (std::size_t(width) * bits + 31) / 32 * 4; }

}  // namespace

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    const std::uint32_t palette_entries = 1u << image.bits;
    if (image.palette.size() > palette_entries) throw std::runtime_error("palette too long");
    const std::size_t stride = row_bytes(image.width, image.bits);
    // Counts the full palette, 64 bytes for 4 bits, however few colours the image has.
    const std::uint32_t pixel_offset = bmp_file_header_size + 40 + 4 * palette_entries;
    const std::uint32_t pixel_bytes = std::uint32_t(stride * image.height);

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, pixel_offset + pixel_bytes);
    put32(out, 0);
    put32(out, pixel_offset);

    put32(out, 40);
    put32(out, image.width);
    put32(out, image.height);   // positive: bottom-up
    put16(out, 1);              // planes
    put16(out, image.bits);
    put32(out, 0);              // BI_RGB
    put32(out, pixel_bytes);
    put32(out, 2835);           // 72 dpi
    put32(out, 2835);
    put32(out, palette_entries);
    put32(out, 0);

    // Missing colours are filled with a default one so that the pixels start at pixel_offset. Each
    // entry is stored blue, green, red, zero.
    for (std::uint32_t e = 0; e < palette_entries; ++e) {
        const Rgb c = e < image.palette.size() ? image.palette[e] : Rgb{};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = image.height - 1; y >= 0; --y) {
        // Starting from zero clears the padding and lets the 4 bit case OR two pixels into one
        // byte.
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y) * image.width + x];
            // With 4 bits the even pixel takes the high half: indices 3 and 5 give 0x35. An index
            // above 15 at an odd x would spill into its neighbour.
            if (image.bits == 8) row[x] = index;
            else row[x / 2] |= x % 2 ? index : index << 4;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Takes rows in either order; the result has a positive height and its top row first.
IndexedImage decode_bmp(std::span<const std::uint8_t> file) {
    // This minimum size covers every fixed header field read below.
    if (file.size() < bmp_file_header_size + 40 || file[0] != 'B' || file[1] != 'M')
        throw std::runtime_error("not a BMP file");
    const std::uint32_t pixel_offset = get32(file, 10);
    const std::size_t info = bmp_file_header_size;
    const std::uint32_t info_size = get32(file, info);
    const auto width = std::int32_t(get32(file, info + 4));
    const auto height = std::int32_t(get32(file, info + 8));
    const int bits = int(get16(file, info + 14));
    if ((bits != 4 && bits != 8) || get32(file, info + 16) != 0 || width <= 0 || height == 0)
        throw std::runtime_error("only uncompressed 4 and 8 bit bitmaps are read");
    // Zero stands for a full table, 16 or 256 entries.
    std::uint32_t entries = get32(file, info + 32);
    if (entries == 0) entries = 1u << bits;

    IndexedImage image{width, height < 0 ? -height : height, bits, {}, {}};
    for (std::uint32_t e = 0; e < entries; ++e) {
        // The palette follows the info header, whose length comes from the file, so headers longer
        // than 40 bytes are stepped over.
        const std::size_t at = info + info_size + 4 * e;
        if (at + 4 > file.size()) throw std::runtime_error("bitmap palette is cut short");
        image.palette.push_back({file[at + 2], file[at + 1], file[at]});
    }
    const std::size_t stride = row_bytes(width, bits);
    // Must come before the copy loop, which reads the file without checks of its own.
    if (pixel_offset + stride * image.height > file.size())
        throw std::runtime_error("bitmap pixels are cut short");
    image.pixels.resize(std::size_t(width) * image.height);
    for (int row = 0; row < image.height; ++row) {
        // In a bottom-up file of height 3, row 0 lands at y = 2; a negative height means the rows
        // are already top-down.
        const int y = height < 0 ? row : image.height - 1 - row;
        const std::uint8_t* in = file.data() + pixel_offset + stride * row;
        for (int x = 0; x < width; ++x)
            image.pixels[std::size_t(y) * width + x] =
                bits == 8 ? in[x] : (x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4);
    }
    return image;
}

// Each pixel becomes a square of scale by scale; at scale 3, columns 0 to 2 all show pixel 0.
// Index 0 is written fully transparent whatever its palette colour, and the others opaque.
void write_png(const IndexedImage& image, const char* path, int scale) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width * scale, image.height * scale);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height * scale; ++y) {
        // Steps by cairo's own stride, in bytes, which may exceed the visible width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < image.width * scale; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y / scale) * image.width + x / scale];
            row[x] = index == 0 ? 0 : 0xFF000000 | pack(image.palette[index]);
        }
    }
    // Cairo has to be told that the pixels were changed directly.
    cairo_surface_mark_dirty(surface);
    // The status is kept so that the surface is released before a throw.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot write ") + path + ": " + cairo_status_to_string(status));
}

}  // namespace artgen
