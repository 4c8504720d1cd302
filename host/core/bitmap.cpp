#include "bitmap.h"

#include <cstring>

namespace host {
namespace {

std::uint32_t read_u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_bitfields = 3;

std::size_t row_stride(std::int32_t width, std::uint32_t bits) {
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// Where the palette starts: after the header, and after the three colour masks that follow a
// plain 40-byte header when the rows are bit fields.
std::size_t palette_offset(std::uint32_t header_size, std::uint32_t compression) {
    return header_size + (compression == compression_bitfields && header_size == dib_header_bytes ? 12 : 0);
}

std::uint32_t palette_entries(std::uint32_t bits, std::uint32_t colours_used) {
    if (bits > 8) return 0;
    return colours_used == 0 || colours_used > (1u << bits) ? 1u << bits : colours_used;
}

}  // namespace

bool judge_dib_header(std::span<const std::uint8_t> header, DibLayout& layout, std::string& reason) {
    if (header.size() < dib_header_bytes) {
        reason = "is too short for its header";
        return false;
    }
    const std::uint8_t* p = header.data();
    const std::uint32_t header_size = read_u32(p);
    const std::int32_t width = static_cast<std::int32_t>(read_u32(p + 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(read_u32(p + 8));
    const std::uint16_t bits = read_u16(p + 14);
    const std::uint32_t compression = read_u32(p + 16);
    const std::int64_t height = raw_height < 0 ? -static_cast<std::int64_t>(raw_height) : raw_height;
    if (header_size < dib_header_bytes || header_size > (1u << 16) || width <= 0 || height <= 0) {
        reason = "has a bad header";
        return false;
    }
    if (width > max_bitmap_side_px || height > max_bitmap_side_px) {
        reason = "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
                 std::to_string(max_bitmap_side_px) + " a side";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        reason = "has " + std::to_string(bits) + " bits per pixel";
        return false;
    }
    if (compression != compression_none && !(bits == 32 && compression == compression_bitfields)) {
        reason = "is compressed";
        return false;
    }
    layout.width_px = width;
    layout.height_px = static_cast<std::int32_t>(height);
    layout.bits_per_pixel = bits;
    layout.bytes = palette_offset(header_size, compression) + palette_entries(bits, read_u32(p + 32)) * 4 +
                   row_stride(width, bits) * static_cast<std::size_t>(height);
    return true;
}

bool decode_dib(std::span<const std::uint8_t> dib, std::uint32_t resource_id, Bitmap& out,
                std::string& error, const std::string& shown_name) {
    const std::string name = (shown_name.empty() ? "bitmap " + std::to_string(resource_id) : shown_name) + " ";
    DibLayout layout;
    if (!judge_dib_header(dib, layout, error)) {
        error = name + error;
        return false;
    }
    const std::uint8_t* p = dib.data();
    const std::uint32_t header_size = read_u32(p);
    const bool top_down = static_cast<std::int32_t>(read_u32(p + 8)) < 0;
    const std::uint32_t compression = read_u32(p + 16);
    const std::int32_t width = layout.width_px, height = layout.height_px;
    const std::uint32_t bits = layout.bits_per_pixel;
    if (header_size > dib.size()) {
        error = name + "has a bad header";
        return false;
    }
    std::size_t offset = palette_offset(header_size, compression);
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        const std::uint32_t colours_used = palette_entries(bits, read_u32(p + 32));
        if (offset + colours_used * 4 > dib.size()) {
            error = name + "has a truncated palette";
            return false;
        }
        for (std::uint32_t i = 0; i < colours_used; ++i) {
            const std::uint8_t* q = p + offset + i * 4;   // blue, green, red, reserved
            palette.push_back((q[2] << 16) | (q[1] << 8) | q[0]);
        }
        palette.resize(1u << bits, 0);
        offset += colours_used * 4;
    }
    const std::size_t stride = row_stride(width, bits);
    if (layout.bytes > dib.size()) {
        error = name + "has truncated pixel rows";
        return false;
    }

    out.head = {resource_id, width, height};
    out.bits_per_pixel = bits;
    out.pixels_rgb.assign(static_cast<std::size_t>(width) * height, 0);
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* line = p + offset + stride * row;
        const std::int32_t y = top_down ? row : height - 1 - row;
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
