#include "image.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace render {


Image::Image(int width, int height)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(std::size_t(width_) * height_, 0) {
    if (!empty())
        pixman_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(),
                                           stride_bytes());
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

Rgba to_rgba(const Image& image) {
    Rgba out{image.width(), image.height(), {}};
    out.bytes.resize(std::size_t(out.width) * out.height * 4);
    std::uint8_t* q = out.bytes.data();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, q += 4) {
            const std::uint32_t p = image.at(x, y);
            const std::uint32_t a = p >> 24;
            if (a == 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            q[0] = straight((p >> 16) & 0xFF);
            q[1] = straight((p >> 8) & 0xFF);
            q[2] = straight(p & 0xFF);
            q[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

Image from_rgba(const Rgba& rgba) {
    Image image(rgba.width, rgba.height);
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

bool opaque(const Image& image) {
    const std::uint32_t* p = image.data();
    const std::size_t count = std::size_t(image.width()) * image.height();
    std::uint32_t all = 0xFF000000;
    for (std::size_t i = 0; i < count; ++i) all &= p[i];
    return all == 0xFF000000;
}

// One row of the picture as the file stores it: RGB, or RGBA with straight alpha.
void file_row(const std::uint32_t* pixels, int width, bool with_alpha, std::uint8_t* out) {
    if (!with_alpha) {
        for (int x = 0; x < width; ++x, out += 3) {
            const std::uint32_t p = pixels[x];
            out[0] = std::uint8_t(p >> 16), out[1] = std::uint8_t(p >> 8), out[2] = std::uint8_t(p);
        }
        return;
    }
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

[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

// Rows through libpng's classic interface, which, unlike png_image, lets us choose the speed
// settings. Measured on the default panel: zlib's fastest level with every row "up"-filtered
// writes a file a little smaller than png_image's defaults in a fifth of their time; run-length
// coding alone is no faster here and a third larger, and choosing each row's filter costs more
// than it saves.
bool write_png_rows(const std::string& path, int width, int height, bool with_alpha,
                    const std::function<void(int, std::uint8_t*)>& row_of, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string message;
    std::vector<std::uint8_t> row(std::size_t(width) * (with_alpha ? 4 : 3));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, png_failed, png_warned);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            row_of(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    if (png == nullptr || info == nullptr) message = "out of memory";
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    if (std::fclose(file) != 0 && written) {
        written = false;
        message = std::strerror(errno);
    }
    if (!written) {
        error = "cannot write " + path + ": " + message;
        std::remove(path.c_str());
    }
    return written;
}

}  // namespace

bool write_png(const Rgba& picture, const std::string& path, std::string& error) {
    const std::size_t row_bytes = std::size_t(std::max(picture.width, 0)) * 4;
    if (picture.bytes.size() < row_bytes * std::max(picture.height, 0)) {
        error = "cannot write " + path + ": the picture has fewer bytes than its size";
        return false;
    }
    return write_png_rows(path, picture.width, picture.height, true, [&](int y, std::uint8_t* out) {
        std::copy_n(picture.bytes.data() + row_bytes * y, row_bytes, out);
    }, error);
}

bool write_png(const Image& image, const std::string& path, std::string& error) {
    const bool with_alpha = !opaque(image);
    return write_png_rows(path, image.width(), image.height(), with_alpha, [&](int y, std::uint8_t* out) {
        file_row(image.data() + std::size_t(y) * image.width(), image.width(), with_alpha, out);
    }, error);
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
