#include "tools/artgen/bitmap.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

constexpr std::uint32_t pack(Rgb c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }
constexpr Rgb unpack(std::uint32_t v) {
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}
int channel(Rgb c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

struct ColourCount {
    Rgb colour;
    std::uint64_t count;
};

// Median cut over the distinct colours (sorted, each with its pixel count): split the box
// with the widest channel range at the weighted median of that channel until there are
// `entries` boxes; each box gives its weighted mean.
std::vector<Rgb> median_cut(std::vector<ColourCount> colours, std::size_t entries) {
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    auto widest = [&](const Box& box, int& along) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, channel(colours[i].colour, k));
                hi = std::max(hi, channel(colours[i].colour, k));
            }
            if (hi - lo > best) best = hi - lo, along = k;
        }
        return best;
    };
    while (boxes.size() < entries) {
        std::size_t chosen = boxes.size();
        int chosen_range = 0, chosen_channel = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2) continue;
            int along = 0;
            const int range = widest(boxes[b], along);
            if (range > chosen_range) chosen = b, chosen_range = range, chosen_channel = along;
        }
        if (chosen == boxes.size()) break;
        Box box = boxes[chosen];
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [k = chosen_channel](const ColourCount& a, const ColourCount& b) {
                      const int ca = channel(a.colour, k), cb = channel(b.colour, k);
                      return ca != cb ? ca < cb : a.colour < b.colour;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
        std::uint64_t below = 0;
        std::size_t split = box.end - 1;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            below += colours[i].count;
            if (2 * below >= total) {
                split = i + 1;
                break;
            }
        }
        split = std::clamp(split, box.begin + 1, box.end - 1);
        boxes[chosen] = {box.begin, split};
        boxes.insert(boxes.begin() + chosen + 1, Box{split, box.end});
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int k = 0; k < 3; ++k) sum[k] += channel(colours[i].colour, k) * colours[i].count;
            n += colours[i].count;
        }
        palette.push_back({std::uint8_t((sum[0] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n),
                           std::uint8_t((sum[2] + n / 2) / n)});
    }
    return palette;
}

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

std::size_t row_bytes(int width, int bits) { return (std::size_t(width) * bits + 31) / 32 * 4; }

}  // namespace

IndexedImage quantise(const Canvas& canvas, int bits) {
    if (bits != 8 && bits != 4) throw std::runtime_error("bitmaps have 8 or 4 bits per pixel");
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    const int w = canvas.width(), h = canvas.height();
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    constexpr std::uint32_t transparent = 0xFF000000;   // outside the 24-bit colours
    std::vector<std::uint32_t> colours(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t& out = colours[std::size_t(y) * w + x];
            if (a < 128) {
                out = transparent;
                continue;
            }
            auto straight = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
            Rgb c{straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF)};
            if (c == transparent_black) c = near_black;
            out = pack(c);
        }
    }

    std::vector<std::uint32_t> distinct = colours;
    std::sort(distinct.begin(), distinct.end());
    std::vector<ColourCount> counted;
    for (std::size_t i = 0; i < distinct.size();) {
        std::size_t j = i;
        while (j < distinct.size() && distinct[j] == distinct[i]) ++j;
        if (distinct[i] != transparent) counted.push_back({unpack(distinct[i]), j - i});
        i = j;
    }

    IndexedImage image{w, h, bits, {transparent_black}, {}};
    const std::size_t entries = (std::size_t(1) << bits) - 1;
    if (counted.size() <= entries) {
        for (const ColourCount& c : counted) image.palette.push_back(c.colour);
    } else {
        for (Rgb c : median_cut(counted, entries))
            image.palette.push_back(c == transparent_black ? near_black : c);
    }

    // Nearest entry for each distinct colour (ties to the lower index), then every pixel.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup;
    for (const ColourCount& c : counted) {
        std::size_t best = 1;
        long best_distance = -1;
        for (std::size_t e = 1; e < image.palette.size(); ++e) {
            long d = 0;
            for (int k = 0; k < 3; ++k) {
                const long diff = channel(c.colour, k) - channel(image.palette[e], k);
                d += diff * diff;
            }
            if (best_distance < 0 || d < best_distance) best = e, best_distance = d;
        }
        lookup.emplace_back(pack(c.colour), std::uint8_t(best));
    }
    image.pixels.reserve(colours.size());
    for (std::uint32_t c : colours) {
        if (c == transparent) {
            image.pixels.push_back(0);
            continue;
        }
        auto it = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(c, std::uint8_t(0)));
        image.pixels.push_back(it->second);
    }
    return image;
}

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    const std::uint32_t palette_entries = 1u << image.bits;
    if (image.palette.size() > palette_entries) throw std::runtime_error("palette too long");
    const std::size_t stride = row_bytes(image.width, image.bits);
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

    for (std::uint32_t e = 0; e < palette_entries; ++e) {
        const Rgb c = e < image.palette.size() ? image.palette[e] : Rgb{};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y) * image.width + x];
            if (image.bits == 8) row[x] = index;
            else row[x / 2] |= x % 2 ? index : index << 4;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

IndexedImage decode_bmp(std::span<const std::uint8_t> file) {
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
    std::uint32_t entries = get32(file, info + 32);
    if (entries == 0) entries = 1u << bits;

    IndexedImage image{width, height < 0 ? -height : height, bits, {}, {}};
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::size_t at = info + info_size + 4 * e;
        if (at + 4 > file.size()) throw std::runtime_error("bitmap palette is cut short");
        image.palette.push_back({file[at + 2], file[at + 1], file[at]});
    }
    const std::size_t stride = row_bytes(width, bits);
    if (pixel_offset + stride * image.height > file.size())
        throw std::runtime_error("bitmap pixels are cut short");
    image.pixels.resize(std::size_t(width) * image.height);
    for (int row = 0; row < image.height; ++row) {
        const int y = height < 0 ? row : image.height - 1 - row;
        const std::uint8_t* in = file.data() + pixel_offset + stride * row;
        for (int x = 0; x < width; ++x)
            image.pixels[std::size_t(y) * width + x] =
                bits == 8 ? in[x] : (x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4);
    }
    return image;
}

void write_png(const IndexedImage& image, const char* path, int scale) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width * scale, image.height * scale);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height * scale; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < image.width * scale; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y / scale) * image.width + x / scale];
            row[x] = index == 0 ? 0 : 0xFF000000 | pack(image.palette[index]);
        }
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot write ") + path + ": " + cairo_status_to_string(status));
}

}  // namespace artgen
