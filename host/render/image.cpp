#include "image.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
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

bool write_png(const Rgba& picture, const std::string& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_RGBA;
    if (picture.width <= 0 || picture.height <= 0) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    if (!png_image_write_to_file(&png, path.c_str(), 0, picture.bytes.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + png.message;
        return false;
    }
    return true;
}

bool write_png(const Image& image, const std::string& path, std::string& error) {
    return write_png(to_rgba(image), path, error);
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
