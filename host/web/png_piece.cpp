/*
 * Clips a box to a rendered frame, turns its premultiplied pixels into straight 8-bit channels and
 * has libpng compress them into a string. The clipped box is scanned first, because its opacity
 * settles the channel count, the row stride and the PNG colour type together. All rows are laid
 * out in one buffer before libpng runs, so the writer needs only pointers into it. A libpng
 * failure gives an empty string, just as a box outside the frame does.
 */
#include "png_piece.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace web {
namespace {

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp) {}

// One premultiplied 0xAARRGGBB pixel as straight-alpha channels.
std::uint8_t unpremultiplied(std::uint32_t pixel, int shift, std::uint32_t alpha) {
    const std::uint32_t channel = (pixel >> shift) & 0xff;
    if (alpha == 255) return static_cast<std::uint8_t>(channel);
    if (alpha == 0) return 0;
    // Half of alpha is added so that the division rounds to nearest: channel 64 at alpha 128 gives
    // (16320 + 64) / 128 = 128. The cap covers a channel larger than its alpha, which would come
    // out above 255.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Speed over size: these pieces live for one frame. Run-length matching with the Up filter costs
// half of zlib's usual matching with adaptive filters, for pieces a third larger.
bool write_png_rows(std::string& out, png_bytepp rows, int width, int height, int color_type) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports an error by jumping back here. The rows and the output string belong to the
    // caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_to_string, flush_nothing);
    png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string encode_png_piece(const render::Image& frame, FrameBox box) {
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.width, frame.width()), y1 = std::min(box.y + box.height, frame.height());
    if (x1 <= x0 || y1 <= y0) return {};
    const int width = x1 - x0, height = y1 - y0;

    bool opaque = true;
    // The outer condition is needed too, since the break leaves only the inner loop.
    for (int y = y0; y < y1 && opaque; ++y)
        for (int x = x0; x < x1; ++x)
            if ((frame.at(x, y) >> 24) != 255) {
                opaque = false;
                break;
            }
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> rows(std::size_t(width) * height * channels);
    std::uint8_t* out = rows.data();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t pixel = frame.at(x, y), alpha = pixel >> 24;
            *out++ = unpremultiplied(pixel, 16, alpha);
            *out++ = unpremultiplied(pixel, 8, alpha);
            *out++ = unpremultiplied(pixel, 0, alpha);
            if (!opaque) *out++ = static_cast<std::uint8_t>(alpha);
        }

    std::vector<png_bytep> row_pointers(height);
    for (int y = 0; y < height; ++y) row_pointers[y] = rows.data() + std::size_t(y) * width * channels;
    const int color_type = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;

    std::string png_bytes;
    if (!write_png_rows(png_bytes, row_pointers.data(), width, height, color_type)) return {};
    return png_bytes;
}

}  // namespace web
