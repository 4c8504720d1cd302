// RGBA pictures as the renderer composes them, and PNG files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace render {

// Premultiplied ARGB, one 32-bit word a pixel (0xAARRGGBB), rows top-down without padding:
// the layout of pixman's a8r8g8b8 and cairo's ARGB32, so both draw into it directly.
class Image {
public:
    Image() = default;
    Image(int width, int height);   // fully transparent
    // Its pixels as the allocator left them, for a caller that writes every one.
    static Image uninitialized(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    int stride_bytes() const { return width_ * 4; }
    std::uint32_t* data() { return pixels_.get(); }
    const std::uint32_t* data() const { return pixels_.get(); }
    std::uint32_t at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    std::uint32_t& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    pixman_image_t* pixman() const { return pixman_; }

private:
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    Image(int width, int height, bool cleared);
    int width_ = 0, height_ = 0;
    std::unique_ptr<std::uint32_t[], Free> pixels_;
    pixman_image_t* pixman_ = nullptr;   // wraps pixels_
};

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;   // in the picture's pixels
};

// 8-bit RGBA with straight (not premultiplied) alpha, rows top-down: what a PNG file holds.
struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;   // r, g, b, a per pixel
};

Rgba to_rgba(const Image& image);
Image from_rgba(const Rgba& rgba);

// The box of `image` (clipped to it) as the bytes of a PNG file: RGB where every pixel of the
// box is opaque, straight RGBA otherwise. Empty if the box holds no pixel.
std::string encode_png(const Image& image, const PixelBox& box);

bool write_png(const Rgba& picture, const std::string& path, std::string& error);
bool write_png(const Image& image, const std::string& path, std::string& error);
bool read_png(const std::string& path, Rgba& picture, std::string& error);

}  // namespace render
