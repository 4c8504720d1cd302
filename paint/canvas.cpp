// The canvas a bitmap is painted on, and the cut to a palette that every bitmap goes through.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "paint/paint.h"

namespace paint {
namespace {
// Only the address of this object matters: cairo matches user data by key address, so the lookup
// and the constructor must both use this one.
const cairo_user_data_key_t canvas_key{};
}  // namespace

// Finds the Canvas behind a context, for painters that are handed only a cairo_t. A context not
// made by a Canvas has nothing stored under the key and gives null.
Canvas* Canvas::of(cairo_t* cr) { return static_cast<Canvas*>(cairo_get_user_data(cr, &canvas_key)); }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Checked after both objects are made: on a failed surface cairo_create still returns a
    // context, in an error state, rather than null.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " surface");
    // Unhinted outlines: the same letters on every machine with the same font files.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    // The context keeps a bare pointer to this object and no destroy callback, so the Canvas has
    // to stay at this address for as long as the context is used.
    cairo_set_user_data(cr_, &canvas_key, this, nullptr);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::set_colour(Colour colour, double alpha) { set_source(cr_, colour, alpha); }

void Canvas::record_lettering(PaintedLettering lettering) { lettering_.push_back(std::move(lettering)); }

// Erases the area of the current path to alpha 0, which quantise later turns into index 0. The
// save and restore bring back the operator but not the path, which cairo_fill consumes.
void Canvas::fill_transparent() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Row by row, with no bounds check: x must be below the width and y below the height.
Colour IndexedImage::at(int x, int y) const { return palette[pixels[std::size_t(y) * width + x]]; }

namespace {

// The top byte stays zero, so packed colours sort by red, then green, then blue, and a value with
// that byte set can serve as a marker.
constexpr std::uint32_t pack(Colour c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }
constexpr Colour unpack(std::uint32_t v) {
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}
int channel(Colour c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

struct ColourCount {
    Colour colour;
    std::uint64_t count;
};

// Median cut over the distinct colours (sorted, each with its pixel count): split the box
// with the widest channel range at the weighted median of that channel until there are
// `entries` boxes; each box gives its weighted mean.
std::vector<Colour> median_cut(std::vector<ColourCount> colours, std::size_t entries) {
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    // Returns the widest range of the three channels and stores which one in `along`. Equal ranges
    // keep the earlier channel, and starting from -1 makes the first channel count even when its
    // range is 0.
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
        // No box has two colours left to separate, so further rounds would change nothing.
        if (chosen == boxes.size()) break;
        Box box = boxes[chosen];
        // Reorders only this box's stretch, leaving the others' index ranges valid. Breaking ties
        // by the whole colour makes the order, and so the palette, the same on every run.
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
            // The split falls after the colour that brings the running count to half. With counts
            // 1, 5, 2 the total is 8; after the second colour 2 * 6 >= 8, so the box splits into
            // {1, 5} and {2}.
            if (2 * below >= total) {
                split = i + 1;
                break;
            }
        }
        // Keeps both halves non-empty. With counts 1, 1, 10 half is reached only at the last
        // colour, which would leave the second box empty; the clamp moves the split back to give
        // {1, 1} and {10}.
        split = std::clamp(split, box.begin + 1, box.end - 1);
        boxes[chosen] = {box.begin, split};
        boxes.insert(boxes.begin() + chosen + 1, Box{split, box.end});
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int k = 0; k < 3; ++k) sum[k] += channel(colours[i].colour, k) * colours[i].count;
            n += colours[i].count;
        }
        // Adding n / 2 rounds the mean to the nearest value instead of down: a sum of 7 over 2
        // pixels gives 4.
        palette.push_back({std::uint8_t((sum[0] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n),
                           std::uint8_t((sum[2] + n / 2) / n)});
    }
    return palette;
}

}  // namespace

// Turns the canvas into palette indices. Entry 0 is kept for undrawn pixels, so painted colours
// share the remaining 255 or 15 entries.
IndexedImage quantise(const Canvas& canvas, int bits) {
    if (bits != 8 && bits != 4) throw std::runtime_error("bitmaps have 8 or 4 bits per pixel");
    cairo_surface_t* surface = canvas.surface();
    // Cairo may hold back drawing; it must be flushed before the pixel memory is read directly.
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
            // The image has no partial transparency: a pixel less than half covered is dropped,
            // and the rest become fully opaque.
            if (a < 128) {
                out = transparent;
                continue;
            }
            // Cairo stores colours multiplied by alpha; this undoes it, rounded. With a = 128 a
            // stored 64 gives (16320 + 64) / 128 = 128.
            auto straight = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
            Colour c{straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF)};
            // Pure black stands for undrawn, so black that was really painted is shifted to keep
            // it visible.
            if (c == transparent_black) c = near_black;
            out = pack(c);
        }
    }

    std::vector<std::uint32_t> distinct = colours;
    std::sort(distinct.begin(), distinct.end());
    std::vector<ColourCount> counted;
    // Equal colours lie side by side after the sort, so each run from i to j is one colour and its
    // pixel count. The result stays in ascending packed order, which the lookup depends on.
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
        for (Colour c : median_cut(counted, entries))
            image.palette.push_back(c == transparent_black ? near_black : c);
    }

    // Nearest entry for each distinct colour (ties to the lower index), then every pixel.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup;
    // The search starts at entry 1, so a painted colour can never land on the transparent entry.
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
        // The lookup inherits the sorted order of `counted`. Index 0 in the key sorts before any
        // stored index, so this lands on the colour's own pair, and every painted colour has one.
        auto it = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(c, std::uint8_t(0)));
        image.pixels.push_back(it->second);
    }
    // A smallest size of 0 means no lettering yet; records without a positive cap height are
    // passed over.
    for (const PaintedLettering& l : canvas.lettering())
        if (l.cap_height_px > 0 && (image.smallest_lettering_px == 0 || l.cap_height_px < image.smallest_lettering_px))
            image.smallest_lettering_px = l.cap_height_px;
    return image;
}

}  // namespace paint
