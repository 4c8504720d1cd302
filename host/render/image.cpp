#include "image.h"

#include <pixman.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "host/core/files.h"

namespace render {


Image::Image(int width, int height) : Image(width, height, true) {}

Image Image::uninitialized(int width, int height) { return Image(width, height, false); }

// calloc rather than clearing: fresh pages from the system are clear already.
Image::Image(int width, int height, bool cleared)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    if (empty()) return;
    const std::size_t count = std::size_t(width_) * height_;
    pixels_.reset(static_cast<std::uint32_t*>(cleared ? std::calloc(count, 4) : std::malloc(count * 4)));
    if (pixels_ == nullptr) throw std::bad_alloc();
    pixman_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.get(), stride_bytes());
}

Image::~Image() {
    if (pixman_ != nullptr) pixman_image_unref(pixman_);
}

Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      pixman_(std::exchange(other.pixman_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (pixman_ != nullptr) pixman_image_unref(pixman_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        pixman_ = std::exchange(other.pixman_, nullptr);
    }
    return *this;
}

namespace {

// One row of the picture with straight alpha, as a file with alpha stores it.
void straight_row(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t a = p >> 24;
        if (a == 255 || a == 0) {
            out[0] = std::uint8_t(p >> 16), out[1] = std::uint8_t(p >> 8), out[2] = std::uint8_t(p);
            out[3] = std::uint8_t(a);
            if (a == 0) out[0] = out[1] = out[2] = 0;
            continue;
        }
        auto straight = [a](std::uint32_t c) {
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
        };
        out[0] = straight((p >> 16) & 0xFF), out[1] = straight((p >> 8) & 0xFF), out[2] = straight(p & 0xFF);
        out[3] = std::uint8_t(a);
    }
}

}  // namespace

Rgba to_rgba(const Image& image) {
    Rgba out{image.width(), image.height(), {}};
    out.bytes.resize(std::size_t(out.width) * out.height * 4);
    for (int y = 0; y < image.height(); ++y)
        straight_row(image.data() + std::size_t(y) * image.width(), image.width(),
                     out.bytes.data() + std::size_t(y) * image.width() * 4);
    return out;
}

Image from_rgba(const Rgba& rgba) {
    Image image = Image::uninitialized(rgba.width, rgba.height);
    const std::uint8_t* q = rgba.bytes.data();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, q += 4) {
            const std::uint32_t a = q[3];
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            image.at(x, y) = (a << 24) | (pre(q[0]) << 16) | (pre(q[1]) << 8) | pre(q[2]);
        }
    }
    return image;
}

namespace {

bool opaque(const Image& image, const PixelBox& box) {
    std::uint32_t all = 0xFF000000;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const std::uint32_t* row = image.data() + std::size_t(y) * image.width() + box.x;
        for (int x = 0; x < box.width; ++x) all &= row[x];
    }
    return all == 0xFF000000;
}

constexpr std::uint8_t up_filter = 2;   // each byte less the one above it

// Each byte of `a` less that of `b`, modulo 256, four at a time.
inline std::uint32_t byte_differences(std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t high = 0x80808080;
    return ((a | high) - (b & ~high)) ^ ((a ^ ~b) & high);
}

void up_filtered(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::uint8_t* out) {
    if (above == nullptr) {
        std::memcpy(out, row, bytes);
        return;
    }
    for (std::size_t i = 0; i < bytes; ++i) out[i] = std::uint8_t(row[i] - above[i]);
}

void put_be32(std::string& out, std::uint32_t v) {
    out.insert(out.end(), {char(v >> 24), char(v >> 16), char(v >> 8), char(v)});
}

// A chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::string& out, const char (&type)[5], const void* data, std::size_t size) {
    put_be32(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    if (size != 0) out.append(static_cast<const char*>(data), size);
    put_be32(out, std::uint32_t(libdeflate_crc32(0, out.data() + start, size + 4)));
}

// The file's bytes from its rows: libpng's writer spends most of a large picture's time in
// zlib, so the rows are compressed with libdeflate, which at its fastest level takes half
// zlib's fastest time and still writes a smaller file than png_image's defaults did. Every row
// is "up"-filtered (the difference from the row above): panel pictures are large flat areas,
// which this keeps as small as choosing each row's filter would, at a fraction of the time.
//
// `filter_row(y, out)` writes row y, filtered, after its filter byte; it may write one byte
// more. Empty if the rows could not be compressed (no memory).
std::string encode_rows(int width, int height, bool with_alpha,
                        const std::function<void(int, std::uint8_t*)>& filter_row) {
    const std::size_t row_bytes = std::size_t(width) * (with_alpha ? 4 : 3);
    const std::size_t filtered_size = (row_bytes + 1) * std::size_t(height);
    // One byte more, which a row's writer may store past its end (the next row's filter byte).
    const std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[filtered_size + 1]);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = filtered.get() + (row_bytes + 1) * std::size_t(y);
        out[0] = up_filter;
        filter_row(y, out + 1);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    if (compressor == nullptr) return {};
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_be32(header, std::uint32_t(width));
    put_be32(header, std::uint32_t(height));
    header += {8, char(with_alpha ? 6 : 2), 0, 0, 0};   // depth, colour type
    put_chunk(file, "IHDR", header.data(), header.size());
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filtered_size);
    const std::unique_ptr<std::uint8_t[]> compressed(new std::uint8_t[bound]);
    const std::size_t size = libdeflate_zlib_compress(compressor, filtered.get(), filtered_size, compressed.get(), bound);
    libdeflate_free_compressor(compressor);
    if (size == 0) return {};
    put_chunk(file, "IDAT", compressed.get(), size);
    put_chunk(file, "IEND", nullptr, 0);
    return file;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "cannot write " + path + ": the rows did not compress";
        return false;
    }
    return host::write_file_atomically(path, bytes, error);
}

bool refuse_empty(int width, int height, const std::string& path, std::string& error) {
    if (width > 0 && height > 0) return false;
    error = "cannot write " + path + ": the picture is empty";
    return true;
}

}  // namespace

std::string encode_png(const Image& image, const PixelBox& box) {
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.width, image.width()), y1 = std::min(box.y + box.height, image.height());
    if (x1 <= x0 || y1 <= y0) return {};
    const PixelBox in{x0, y0, x1 - x0, y1 - y0};
    const int stride = image.width();
    auto row_at = [&](int y) { return image.data() + std::size_t(y0 + y) * stride + x0; };
    if (!opaque(image, in)) {
        // Straight alpha, converted a row at a time.
        std::vector<std::uint8_t> rows[2] = {std::vector<std::uint8_t>(std::size_t(in.width) * 4),
                                             std::vector<std::uint8_t>(std::size_t(in.width) * 4)};
        return encode_rows(in.width, in.height, true, [&](int y, std::uint8_t* out) {
            std::vector<std::uint8_t>& row = rows[y & 1];
            straight_row(row_at(y), in.width, row.data());
            up_filtered(row.data(), y > 0 ? rows[(y & 1) ^ 1].data() : nullptr, row.size(), out);
        });
    }
    // Opaque: RGB straight from the pixels and the ones above them, each pixel stored as four
    // bytes (red, green, blue, and one the next pixel overwrites).
    return encode_rows(in.width, in.height, false, [&](int y, std::uint8_t* out) {
        const std::uint32_t* row = row_at(y);
        auto store = [](std::uint8_t* at, std::uint32_t argb) {
            const std::uint32_t rgb_ = __builtin_bswap32(argb << 8);   // 0x00BBGGRR: bytes R, G, B, 0
            std::memcpy(at, &rgb_, 4);
        };
        if (y == 0)
            for (int x = 0; x < in.width; ++x, out += 3) store(out, row[x]);
        else
            for (int x = 0; x < in.width; ++x, out += 3) store(out, byte_differences(row[x], row[x - stride]));
    });
}

bool write_png(const Rgba& picture, const std::string& path, std::string& error) {
    if (refuse_empty(picture.width, picture.height, path, error)) return false;
    const std::size_t row_bytes = std::size_t(picture.width) * 4;
    if (picture.bytes.size() < row_bytes * picture.height) {
        error = "cannot write " + path + ": the picture has fewer bytes than its size";
        return false;
    }
    return write_file(path, encode_rows(picture.width, picture.height, true, [&](int y, std::uint8_t* out) {
        const std::uint8_t* row = picture.bytes.data() + row_bytes * y;
        up_filtered(row, y > 0 ? row - row_bytes : nullptr, row_bytes, out);
    }), error);
}

bool write_png(const Image& image, const std::string& path, std::string& error) {
    if (refuse_empty(image.width(), image.height(), path, error)) return false;
    return write_file(path, encode_png(image, {0, 0, image.width(), image.height()}), error);
}

bool read_png(const std::string& path, Rgba& picture, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read " + path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    picture.bytes.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, picture.bytes.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace render
