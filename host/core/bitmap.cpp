#include "bitmap.h"

#include <cstring>

namespace host {
namespace {

std::uint32_t read_u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_bitfields = 3;
constexpr std::int32_t max_side_px = 16384;

}  // namespace

bool decode_dib(std::span<const std::uint8_t> dib, std::uint32_t resource_id, Bitmap& out,
                std::string& error) {
    if (dib.size() < info_header_size) {
        error = "bitmap " + std::to_string(resource_id) + " is too short for its header";
        return false;
    }
    const std::uint8_t* p = dib.data();
    const std::uint32_t header_size = read_u32(p);
    const std::int32_t width = static_cast<std::int32_t>(read_u32(p + 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(read_u32(p + 8));
    const std::uint16_t bits = read_u16(p + 14);
    const std::uint32_t compression = read_u32(p + 16);
    std::uint32_t colours_used = read_u32(p + 32);
    const bool top_down = raw_height < 0;
    const std::int64_t height = top_down ? -static_cast<std::int64_t>(raw_height) : raw_height;

    if (header_size < info_header_size || header_size > dib.size() || width <= 0 || height <= 0 ||
        width > max_side_px || height > max_side_px) {
        error = "bitmap " + std::to_string(resource_id) + " has a bad header";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "bitmap " + std::to_string(resource_id) + " has " + std::to_string(bits) +
                " bits per pixel";
        return false;
    }
    if (compression != compression_none && !(bits == 32 && compression == compression_bitfields)) {
        error = "bitmap " + std::to_string(resource_id) + " is compressed";
        return false;
    }
    std::size_t offset = header_size;
    if (compression == compression_bitfields && header_size == info_header_size) offset += 12;
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        if (colours_used == 0 || colours_used > (1u << bits)) colours_used = 1u << bits;
        if (offset + colours_used * 4 > dib.size()) {
            error = "bitmap " + std::to_string(resource_id) + " has a truncated palette";
            return false;
        }
        for (std::uint32_t i = 0; i < colours_used; ++i) {
            const std::uint8_t* q = p + offset + i * 4;   // blue, green, red, reserved
            palette.push_back((q[2] << 16) | (q[1] << 8) | q[0]);
        }
        palette.resize(1u << bits, 0);
        offset += colours_used * 4;
    }
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * height > dib.size()) {
        error = "bitmap " + std::to_string(resource_id) + " has truncated pixel rows";
        return false;
    }

    out.head = {resource_id, width, static_cast<std::int32_t>(height)};
    out.bits_per_pixel = bits;
    out.pixels_rgb.assign(static_cast<std::size_t>(width) * height, 0);
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* line = p + offset + stride * row;
        const std::int64_t y = top_down ? row : height - 1 - row;
        std::uint32_t* dest = &out.pixels_rgb[static_cast<std::size_t>(y) * width];
        for (std::int32_t x = 0; x < width; ++x) {
            switch (bits) {
                case 1: dest[x] = palette[(line[x / 8] >> (7 - x % 8)) & 1]; break;
                case 4: dest[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
                case 8: dest[x] = palette[line[x]]; break;
                case 24: {
                    const std::uint8_t* q = line + x * 3;
                    dest[x] = (q[2] << 16) | (q[1] << 8) | q[0];
                    break;
                }
                default: dest[x] = read_u32(line + x * 4) & 0xFFFFFF; break;
            }
        }
    }
    return true;
}

}  // namespace host
