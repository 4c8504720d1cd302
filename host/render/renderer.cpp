#include "renderer.h"

#include <pixman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "compose.h"
#include "text.h"

namespace render {
namespace drawing {

using namespace gauge;

struct ArtCache::Converted {
    Image images[2];                   // opaque, keyed
    bool made[2] = {false, false};
    Image mask_picture;                // white where drawn, for reductions of the mask
    std::optional<Trimmed> trims[3];   // by Art
    DrawnArtCache drawn[3];            // by Art
    std::vector<std::uint8_t> mask_bits;
    pixman_image_t* mask = nullptr;
    ~Converted() {
        if (mask != nullptr) pixman_image_unref(mask);
    }
};

ArtCache::ArtCache() = default;
ArtCache::~ArtCache() = default;

ArtCache::Converted& ArtCache::converted(const host::Bitmap& bitmap) {
    std::unique_ptr<Converted>& slot = copies_[&bitmap];
    if (slot == nullptr) slot = std::make_unique<Converted>();
    return *slot;
}

const Image& ArtCache::art(const host::Bitmap& bitmap, Art kind) {
    Converted& c = converted(bitmap);
    const std::size_t count_of_bitmap = std::size_t(std::max(bitmap.width_px(), 0)) * std::max(bitmap.height_px(), 0);
    const std::size_t count = std::min(bitmap.pixels_rgb.size(), count_of_bitmap);
    if (kind == Art::mask) {
        if (c.mask_picture.empty() && count_of_bitmap != 0) {
            Image image = count == count_of_bitmap ? Image::uninitialized(bitmap.width_px(), bitmap.height_px())
                                                   : Image(bitmap.width_px(), bitmap.height_px());
            for (std::size_t i = 0; i < count; ++i) image.data()[i] = bitmap.pixels_rgb[i] & 0xFFFFFF ? 0xFFFFFFFF : 0;
            c.mask_picture = std::move(image);
        }
        return c.mask_picture;
    }
    const int slot = kind == Art::keyed ? 1 : 0;
    if (!c.made[slot]) {
        Image image = count == count_of_bitmap ? Image::uninitialized(bitmap.width_px(), bitmap.height_px())
                                               : Image(bitmap.width_px(), bitmap.height_px());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t rgb = bitmap.pixels_rgb[i] & 0xFFFFFF;
            image.data()[i] = kind == Art::keyed && rgb == 0 ? 0 : 0xFF000000 | rgb;
        }
        c.images[slot] = std::move(image);
        c.made[slot] = true;
    }
    return c.images[slot];
}

DrawnArtCache& ArtCache::drawn_art(const host::Bitmap& bitmap, Art kind) { return converted(bitmap).drawn[int(kind)]; }

const Trimmed& ArtCache::trimmed_art(const host::Bitmap& bitmap, Art kind) {
    std::optional<Trimmed>& slot = converted(bitmap).trims[int(kind)];
    if (!slot) slot = trimmed_view(art(bitmap, kind));
    return *slot;
}

namespace {

// The box of the picture's visible pixels; empty if it has none.
Box visible_box(const Image& image) {
    int x0 = image.width(), y0 = image.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = image.data() + std::size_t(y) * image.width();
        int first = 0, last = image.width() - 1;
        while (first <= last && row[first] == 0) ++first;
        if (first > last) continue;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y), y1 = y + 1;
    }
    if (x1 <= x0) return {};
    return {x0, y0, x1, y1};
}

Image cut(const Image& image, const Box& box) {
    Image part = Image::uninitialized(box.x1 - box.x0, box.y1 - box.y0);
    for (int y = box.y0; y < box.y1; ++y)
        std::memcpy(part.data() + std::size_t(y - box.y0) * part.width(), image.data() + std::size_t(y) * image.width() + box.x0,
                    std::size_t(part.width()) * 4);
    return part;
}

}  // namespace

Trimmed trimmed(Image image) {
    const Box box = visible_box(image);
    if (box.empty()) return {};
    if (box == Box{0, 0, image.width(), image.height()}) return {std::move(image), nullptr, 0, 0};
    return {cut(image, box), nullptr, box.x0, box.y0};
}

Trimmed trimmed_view(const Image& picture) {
    const Box box = visible_box(picture);
    if (box.empty()) return {};
    if (box == Box{0, 0, picture.width(), picture.height()}) return {Image(), &picture, 0, 0};
    return {cut(picture, box), nullptr, box.x0, box.y0};
}

pixman_image_t* ArtCache::drawn_mask(const host::Bitmap& bitmap) {
    Converted& c = converted(bitmap);
    if (c.mask == nullptr) {
        const int w = bitmap.width_px(), h = bitmap.height_px();
        const int stride = (w + 3) & ~3;
        c.mask_bits.assign(std::size_t(stride) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bitmap.at(x, y) & 0xFFFFFF) c.mask_bits[std::size_t(y) * stride + x] = 0xFF;
        c.mask = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<std::uint32_t*>(c.mask_bits.data()),
                                          stride);
    }
    return c.mask;
}

const Image& DrawnArtCache::drawn(const Image& picture, double x, double y, double width, double height,
                                  const Options& options, int& left, int& top, bool whole) {
    // The target pixels whose centres lie on the picture, and a pixel round them for the
    // edges a bilinear enlargement fades out over.
    const int margin = whole ? 0 : 1;
    left = int(std::ceil(x - 0.5)) - margin, top = int(std::ceil(y - 0.5)) - margin;
    const double phase_x = x - left, phase_y = y - top;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->smooth != options.smooth || it->whole != whole || it->width != width || it->height != height || it->phase_x != phase_x ||
            it->phase_y != phase_y)
            continue;
        if (it != entries_.begin()) entries_.splice(entries_.begin(), entries_, it);
        left += entries_.front().left, top += entries_.front().top;
        return entries_.front().image;
    }
    constexpr std::size_t kept = 8;
    if (entries_.size() >= kept) entries_.pop_back();
    Image image(int(std::ceil(x + width - 0.5)) + margin - left, int(std::ceil(y + height - 0.5)) + margin - top);
    draw_scaled(image, picture, phase_x, phase_y, width, height, options);
    Trimmed visible = whole ? Trimmed{std::move(image), nullptr, 0, 0} : trimmed(std::move(image));
    entries_.push_front({options.smooth, width, height, phase_x, phase_y, whole, std::move(visible.cut),
                         visible.left, visible.top});
    left += visible.left, top += visible.top;
    return entries_.front().image;
}

bool invert(const Affine& a, Affine& inverse) {
    const double det = a.xx * a.yy - a.xy * a.yx;
    if (!(std::fabs(det) > 1e-12)) return false;
    inverse.xx = a.yy / det, inverse.xy = -a.xy / det;
    inverse.yx = -a.yx / det, inverse.yy = a.xx / det;
    inverse.x0 = -(inverse.xx * a.x0 + inverse.xy * a.y0);
    inverse.y0 = -(inverse.yx * a.x0 + inverse.yy * a.y0);
    return true;
}

Box reach(const Affine& to_source, int w, int h) {
    Affine to_target;
    if (!invert(to_source, to_target)) return {};
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (const auto& [sx, sy] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
        const double x = to_target.xx * sx + to_target.xy * sy + to_target.x0;
        const double y = to_target.yx * sx + to_target.yy * sy + to_target.y0;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    constexpr double limit = 1 << 20;
    if (!(min_x > -limit && max_x < limit && min_y > -limit && max_y < limit)) return {};
    return {int(std::floor(min_x)) - 1, int(std::floor(min_y)) - 1, int(std::ceil(max_x)) + 1,
            int(std::ceil(max_y)) + 1};
}

Box compose_reach(const Image& source, const Affine& to_source, const Window& window, host::ImageEdges edges) {
    const bool repeat = edges == host::ImageEdges::repeat && window.mask != nullptr;
    if (window.mask != nullptr) {
        const Box cut{window.x, window.y, window.x + window.width, window.y + window.height};
        return repeat ? cut : cut & reach(to_source, source.width(), source.height());
    }
    return reach(to_source, source.width(), source.height());
}

Box blit_reach(const Image& source, int x, int y, const Window& window) {
    const Box box{x, y, x + source.width(), y + source.height()};
    if (window.mask == nullptr) return box;
    return box & Box{window.x, window.y, window.x + window.width, window.y + window.height};
}

namespace {

bool set_transform(pixman_image_t* image, const Affine& to_source) {
    // A point exactly on the border between two source pixels takes the right or lower one,
    // as the half-open pixel spans say; the nudge is far below what filtering can show.
    constexpr double nudge = 1.0 / 512;
    pixman_f_transform f{};
    f.m[0][0] = to_source.xx, f.m[0][1] = to_source.xy, f.m[0][2] = to_source.x0 + nudge;
    f.m[1][0] = to_source.yx, f.m[1][1] = to_source.yy, f.m[1][2] = to_source.y0 + nudge;
    f.m[2][2] = 1;
    pixman_transform transform;
    if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return false;
    return pixman_image_set_transform(image, &transform);
}

}  // namespace

void compose(Image& target, const Image& source, const Affine& to_source, const Window& window,
             const Options& options, host::ImageEdges edges, Box clip) {
    if (source.empty() || target.empty()) return;
    const bool repeat = edges == host::ImageEdges::repeat && window.mask != nullptr;
    const Box box = clip & Box{0, 0, target.width(), target.height()} & compose_reach(source, to_source, window, edges);
    if (box.empty()) return;

    const pixman_filter_t filter = options.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST;
    pixman_image_t* src = source.pixman();
    if (!set_transform(src, to_source)) return;
    pixman_image_set_filter(src, filter, nullptr, 0);
    pixman_image_set_repeat(src, repeat ? PIXMAN_REPEAT_NORMAL : PIXMAN_REPEAT_NONE);
    // With the source offset equal to the target's, pixman maps target pixel centres through
    // the transform.
    pixman_image_composite32(PIXMAN_OP_OVER, src, window.mask, target.pixman(), box.x0, box.y0, box.x0 - window.x,
                             box.y0 - window.y, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

namespace {

// a * b / 255 for four 8-bit lanes at once, rounded as pixman rounds.
inline std::uint32_t multiply_lanes(std::uint32_t pixel, std::uint32_t factor) {
    std::uint32_t rb = (pixel & 0x00FF00FF) * factor + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t ag = ((pixel >> 8) & 0x00FF00FF) * factor + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// Lane-wise sum, each lane saturating at 255.
inline std::uint32_t add_lanes(std::uint32_t a, std::uint32_t b) {
    std::uint32_t rb = (a & 0x00FF00FF) + (b & 0x00FF00FF);
    rb |= 0x01000100 - ((rb >> 8) & 0x00010001);
    std::uint32_t ag = ((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF);
    ag |= 0x01000100 - ((ag >> 8) & 0x00010001);
    return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

inline void over(std::uint32_t& target, std::uint32_t source) {
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0xFF) target = source;
    else if (source != 0) target = add_lanes(source, multiply_lanes(target, 0xFF - alpha));
}

// The four pixels round a point weighed by its 7-bit fractions, as pixman's bilinear filter does.
inline std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, int wx, int wy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(tl | std::uint64_t(tr) << 32)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(bl | std::uint64_t(br) << 32)), zero);
    // Down first: 16-bit lanes, left pixel's channels then the right's.
    const __m128i down = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(128 - wy))),
                                       _mm_mullo_epi16(bottom, _mm_set1_epi16(short(wy))));
    // Then across, each channel's left and right side by side, summed in 32 bits.
    const __m128i pairs = _mm_unpacklo_epi16(down, _mm_srli_si128(down, 8));
    const __m128i across = _mm_madd_epi16(pairs, _mm_set1_epi32(int(std::uint32_t(wx) << 16 | std::uint32_t(128 - wx))));
    const __m128i channels = _mm_srli_epi32(across, 14);
    const __m128i packed = _mm_packs_epi32(channels, zero);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, zero)));
#else
    const std::uint64_t w_tl = std::uint64_t(128 - wx) * (128 - wy), w_tr = std::uint64_t(wx) * (128 - wy);
    const std::uint64_t w_bl = std::uint64_t(128 - wx) * wy, w_br = std::uint64_t(wx) * wy;
    auto blue_red = [](std::uint64_t p) { return (p & 0xFF) | ((p & 0xFF0000) << 16); };
    auto green_alpha = [](std::uint64_t p) { return ((p >> 8) & 0xFF) | ((p & 0xFF000000) << 8); };
    const std::uint64_t br_lanes =
        (blue_red(tl) * w_tl + blue_red(tr) * w_tr + blue_red(bl) * w_bl + blue_red(br) * w_br) >> 14;
    const std::uint64_t ga_lanes =
        (green_alpha(tl) * w_tl + green_alpha(tr) * w_tr + green_alpha(bl) * w_bl + green_alpha(br) * w_br) >> 14;
    return std::uint32_t((br_lanes & 0xFF) | ((br_lanes >> 16) & 0xFF0000) | ((ga_lanes & 0xFF) << 8) |
                         ((ga_lanes >> 8) & 0xFF000000));
#endif
}

}  // namespace

void turn(Image& target, const Image& source, const Affine& t, const Options& options, Box clip) {
    if (source.empty() || target.empty()) return;
    const Box box = clip & Box{0, 0, target.width(), target.height()} & reach(t, source.width(), source.height());
    if (box.empty()) return;
    const int w = source.width(), h = source.height();
    const bool smooth = options.smooth;
    // Source points in 16.16 fixed point, as pixman's transforms are, with compose's nudge;
    // bilinear samples weigh the pixels round the point less half a pixel.
    constexpr double one = 65536, nudge = 1.0 / 512;
    const double half = smooth ? 0.5 : 0;
    const std::int64_t step_x = std::llround(t.xx * one), step_y = std::llround(t.yx * one);
    // The points (less half) of a row fall in [low, high) on an axis for the columns found by
    // these: widened by a pixel, as every point is checked all the same.
    const double low = smooth ? -1 : 0;
    const double inverse_xx = t.xx != 0 ? 1 / t.xx : 0, inverse_yx = t.yx != 0 ? 1 / t.yx : 0;
    const std::uint32_t* pixels = source.data();
    // Row bounds well inside an int's range (the box is), without libm's calls.
    auto floor_of = [](double v) {
        const double whole = double(std::int64_t(v));
        return whole > v ? whole - 1 : whole;
    };
    auto fixed = [](double v) { return std::int64_t(v >= 0 ? v + 0.5 : v - 0.5); };
    for (int y = box.y0; y < box.y1; ++y) {
        const double cy = y + 0.5;
        // Where the row's column 0 samples: every pixel steps from there, so that it samples
        // the same point whatever box it is drawn in.
        const double row_x = t.xx * 0.5 + t.xy * cy + t.x0 + nudge - half;
        const double row_y = t.yx * 0.5 + t.yy * cy + t.y0 + nudge - half;
        double first = box.x0, last = box.x1;
        auto narrow = [&](double start, double step, double inverse, int high) {
            if (step == 0) {
                if (!(start >= low - 1 && start < high + 1)) last = first;
                return;
            }
            double a = (low - start) * inverse, b = (high - start) * inverse;
            if (a > b) std::swap(a, b);
            a = std::max(a, first), b = std::min(b, last);
            first = std::max(first, floor_of(a) - 1), last = std::min(last, floor_of(b) + 2);
        };
        narrow(row_x, t.xx, inverse_xx, w);
        narrow(row_y, t.yx, inverse_yx, h);
        if (!(last > first)) continue;
        const int x_first = int(first), x_last = int(last);
        std::int64_t fx = fixed(row_x * one) + step_x * x_first;
        std::int64_t fy = fixed(row_y * one) + step_y * x_first;
        std::uint32_t* out = target.data() + std::size_t(y) * target.width();
        if (!smooth) {
            for (int x = x_first; x < x_last; ++x, fx += step_x, fy += step_y) {
                const std::uint64_t ix = std::uint64_t(fx >> 16), iy = std::uint64_t(fy >> 16);
                if (ix < std::uint64_t(w) && iy < std::uint64_t(h)) over(out[x], pixels[iy * w + ix]);
            }
            continue;
        }
        for (int x = x_first; x < x_last; ++x, fx += step_x, fy += step_y) {
            const std::int64_t ix = fx >> 16, iy = fy >> 16;
            if (ix < -1 || iy < -1 || ix >= w || iy >= h) continue;
            std::uint32_t tl, tr, bl, br;
            if (ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h) {
                const std::uint32_t* p = pixels + std::size_t(iy) * w + ix;
                tl = p[0], tr = p[1], bl = p[w], br = p[w + 1];
            } else {
                auto at = [&](std::int64_t px, std::int64_t py) -> std::uint32_t {
                    return px < 0 || py < 0 || px >= w || py >= h ? 0 : pixels[std::size_t(py) * w + px];
                };
                tl = at(ix, iy), tr = at(ix + 1, iy), bl = at(ix, iy + 1), br = at(ix + 1, iy + 1);
            }
            // Flat neighbourhoods, clear or of one colour, need no weighing.
            if (tl == tr && tl == bl && tl == br) over(out[x], tl);
            else over(out[x], bilinear(tl, tr, bl, br, int((fx >> 9) & 0x7F), int((fy >> 9) & 0x7F)));
        }
    }
}

void blit(Image& target, const Image& source, int x, int y, Box clip, const Window& window) {
    if (source.empty() || target.empty()) return;
    const Box box = clip & Box{0, 0, target.width(), target.height()} & blit_reach(source, x, y, window);
    if (box.empty()) return;
    pixman_image_composite32(PIXMAN_OP_OVER, source.pixman(), window.mask, target.pixman(), box.x0 - x, box.y0 - y,
                             box.x0 - window.x, box.y0 - window.y, box.x0, box.y0, box.x1 - box.x0,
                             box.y1 - box.y0);
}

namespace {

// How the target pixels along one axis take the picture's: for each, the first picture pixel
// and its weights (14-bit, summing to 1 << 14), beyond the picture's edges the outermost pixel.
struct AxisTaps {
    std::vector<int> first, count, offset;
    std::vector<std::int16_t> weights;
};

// Target pixels [from, to) of an axis on which the picture's `size` pixels are drawn from
// `start` over `length` target pixels. Reduced (picture pixels per target pixel s > 1): each
// target pixel averages the picture pixels under its s-wide span, weighed by how much of each it
// covers. Otherwise the nearest pixel, or the two round the point when smooth.
AxisTaps axis_taps(int from, int to, double start, double length, int size, bool smooth) {
    AxisTaps taps;
    const double s = size / length;
    std::vector<double> w, merged;
    for (int i = from; i < to; ++i) {
        const double c = (i + 0.5 - start) * s;   // the target pixel's centre, in picture pixels
        int first = 0;
        w.clear();
        if (s > 1) {
            const double lo = c - s / 2, hi = c + s / 2;
            first = int(std::floor(lo));
            for (int j = first; j < hi; ++j) w.push_back((std::min(hi, j + 1.0) - std::max(lo, double(j))) / s);
        } else if (!smooth) {
            first = int(std::floor(c));
            w.push_back(1);
        } else {
            first = int(std::floor(c - 0.5));
            const double f = c - 0.5 - first;
            w.push_back(1 - f), w.push_back(f);
        }
        // Padded: what lies beyond an edge counts as the edge pixel.
        const int low = std::clamp(first, 0, size - 1), high = std::clamp(first + int(w.size()) - 1, 0, size - 1);
        merged.assign(std::size_t(high - low + 1), 0.0);
        for (std::size_t k = 0; k < w.size(); ++k) merged[std::size_t(std::clamp(first + int(k), 0, size - 1) - low)] += w[k];
        // 14-bit weights whose sum is exact, the rounding left on the heaviest.
        int total = 0;
        std::size_t heaviest = 0;
        const std::size_t offset = taps.weights.size();
        taps.first.push_back(low);
        taps.count.push_back(int(merged.size()));
        taps.offset.push_back(int(offset));
        for (std::size_t k = 0; k < merged.size(); ++k) {
            const int q = int(std::lround(merged[k] * (1 << 14)));
            taps.weights.push_back(std::int16_t(q));
            total += q;
            if (merged[k] > merged[heaviest]) heaviest = k;
        }
        taps.weights[offset + heaviest] = std::int16_t(taps.weights[offset + heaviest] + (1 << 14) - total);
    }
    return taps;
}

// A row of picture pixels reduced across into 8.7-bit channels (blue, green, red, alpha).
void reduce_row(const std::uint32_t* row, const AxisTaps& across, int columns, std::int16_t* out) {
    for (int c = 0; c < columns; ++c, out += 4) {
        const std::uint32_t* p = row + across.first[std::size_t(c)];
        const std::int16_t* wt = across.weights.data() + across.offset[std::size_t(c)];
        const int n = across.count[std::size_t(c)];
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128i sum = zero;
        int k = 0;
        for (; k + 1 < n; k += 2) {
            // Two pixels' channels side by side, each pair weighed and summed.
            const __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k)), zero);
            const __m128i pairs = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            const __m128i weights = _mm_set1_epi32(int(std::uint16_t(wt[k]) | std::uint32_t(std::uint16_t(wt[k + 1])) << 16));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, weights));
        }
        if (k < n) {
            const __m128i one = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(one, _mm_set1_epi32(int(std::uint16_t(wt[k])))));
        }
        sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(64)), 7);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(sum, zero));
#else
        std::uint32_t b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < n; ++k) {
            const std::uint32_t v = p[k], f = std::uint32_t(wt[k]);
            b += (v & 0xFF) * f, g += (v >> 8 & 0xFF) * f, r += (v >> 16 & 0xFF) * f, a += (v >> 24) * f;
        }
        out[0] = std::int16_t((b + 64) >> 7), out[1] = std::int16_t((g + 64) >> 7);
        out[2] = std::int16_t((r + 64) >> 7), out[3] = std::int16_t((a + 64) >> 7);
#endif
    }
}

}  // namespace

// A picture drawn smaller than it is: each target pixel averages the picture's pixels under it
// (pixels taken as little squares, a box as wide as the reduction), so that a one-pixel mark
// keeps its ink whatever column it falls on, where nearest-neighbour would drop every third
// column at 2/3. An axis that is not reduced stays nearest (or bilinear when smooth). The
// pixels are premultiplied: a see-through pixel (keyed-out black) adds neither colour nor
// coverage, so edges fade to transparent with no dark fringe. Beyond its edges the picture is
// padded, so its outermost pixels keep their coverage; only target pixels whose centres lie on
// the picture are drawn. The two axes are filtered one after the other: across the picture's
// rows first, into 8.8-bit channels, then down.
void draw_reduced(Image& target, const Image& picture, double x, double y, double w, double h,
                  const Options& options) {
    Box box{int(std::ceil(x - 0.5)), int(std::ceil(y - 0.5)), int(std::ceil(x + w - 0.5)),
            int(std::ceil(y + h - 0.5))};
    box = box & Box{0, 0, target.width(), target.height()};
    if (box.empty() || picture.empty()) return;
    const AxisTaps across = axis_taps(box.x0, box.x1, x, w, picture.width(), options.smooth);
    const AxisTaps down = axis_taps(box.y0, box.y1, y, h, picture.height(), options.smooth);
    const int columns = box.x1 - box.x0, rows = box.y1 - box.y0;
    const int row_first = down.first.front();
    int row_end = 0;
    for (int r = 0; r < rows; ++r) row_end = std::max(row_end, down.first[std::size_t(r)] + down.count[std::size_t(r)]);
    // The picture's rows reduced across, each padded to an even count of pixels.
    const std::size_t lanes = std::size_t(columns + (columns & 1)) * 4;
    const std::unique_ptr<std::int16_t[]> reduced(new std::int16_t[std::size_t(row_end - row_first) * lanes]);
    for (int sy = row_first; sy < row_end; ++sy) {
        std::int16_t* out = reduced.get() + std::size_t(sy - row_first) * lanes;
        reduce_row(picture.data() + std::size_t(sy) * picture.width(), across, columns, out);
        if (columns & 1) std::fill(out + std::size_t(columns) * 4, out + lanes, std::int16_t(0));
    }
    // Then down, two rows at a time, into 32-bit sums of 8.21 bits.
    const std::unique_ptr<std::int32_t[]> sums(new std::int32_t[lanes]);
    for (int r = 0; r < rows; ++r) {
        const std::int16_t* wt = down.weights.data() + down.offset[std::size_t(r)];
        const int n = down.count[std::size_t(r)];
        auto row = [&](int k) { return reduced.get() + std::size_t(down.first[std::size_t(r)] + k - row_first) * lanes; };
        for (int k = 0; k < n; k += 2) {
            const bool first_pair = k == 0;   // stores its sums; the others add to them
            const std::int16_t* a = row(k);
            const std::int16_t* b = k + 1 < n ? row(k + 1) : a;
            const std::int32_t wa = wt[k], wb = k + 1 < n ? wt[k + 1] : 0;
#if defined(__SSE2__)
            const __m128i weights = _mm_set1_epi32(int(std::uint16_t(wa) | std::uint32_t(std::uint16_t(wb)) << 16));
            for (std::size_t i = 0; i < lanes; i += 8) {
                const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
                const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
                __m128i* s0 = reinterpret_cast<__m128i*>(sums.get() + i);
                __m128i* s1 = reinterpret_cast<__m128i*>(sums.get() + i + 4);
                const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi16(va, vb), weights);
                const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi16(va, vb), weights);
                _mm_storeu_si128(s0, first_pair ? low : _mm_add_epi32(_mm_loadu_si128(s0), low));
                _mm_storeu_si128(s1, first_pair ? high : _mm_add_epi32(_mm_loadu_si128(s1), high));
            }
#else
            for (std::size_t i = 0; i < lanes; ++i) sums[i] = (first_pair ? 0 : sums[i]) + a[i] * wa + b[i] * wb;
#endif
        }
        std::uint32_t* out = target.data() + std::size_t(box.y0 + r) * target.width() + box.x0;
        for (int c = 0; c < columns; ++c) {
            auto channel = [&](int k) {
                return std::min<std::uint32_t>(255, std::uint32_t(sums[std::size_t(c) * 4 + k] + (1 << 20)) >> 21);
            };
            const std::uint32_t a = channel(3);
            over(out[c], a << 24 | std::min(a, channel(2)) << 16 | std::min(a, channel(1)) << 8 | std::min(a, channel(0)));
        }
    }
}

}  // namespace drawing

namespace {

using namespace drawing;
using Edges = host::ImageEdges;
constexpr Box everywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

// The drawing side of the element kinds: their images and texts on a picture of the gauge.
class ImageCanvas final : public host::Canvas {
public:
    ImageCanvas(Image& target, const Options& options) : target_(target), options_(options) {}

    void place(const host::Bitmap& image, bool black_transparent, gauge::PixelPoint at) override {
        blit(target_, art_.art(image, black_transparent ? Art::keyed : Art::opaque), at.x, at.y, everywhere);
    }

    void transformed(const host::Bitmap& image, bool black_transparent, const host::PixelTransform& to_image,
                     const host::ImageWindow* window, host::ImageEdges edges) override {
        Window cut;
        if (window != nullptr && window->bitmap != nullptr)
            cut = {art_.drawn_mask(*window->bitmap), window->at.x, window->at.y, window->bitmap->width_px(),
                   window->bitmap->height_px()};
        compose(target_, art_.art(image, black_transparent ? Art::keyed : Art::opaque), to_image, cut, options_, edges,
                everywhere);
    }

    void text(const gauge::TextString& element, const std::string& text) override {
        draw_text(target_, element, text, options_);
    }

private:
    Image& target_;
    const Options& options_;
    ArtCache art_;
};

}  // namespace

Image render_gauge(const host::GaugeInstance& instance, const Options& options) {
    const host::Bitmap* face = instance.background_bitmap();
    Image image(face ? face->width_px() : 0, face ? face->height_px() : 0);
    ImageCanvas canvas(image, options);
    for (const host::ElementState& state : instance.elements) host::draw_element(state, canvas);
    return image;
}

void draw_scaled(Image& target, const Image& picture, double x, double y, double w, double h,
                 const Options& options) {
    if (picture.empty() || !(w > 0) || !(h > 0)) return;
    if (w == picture.width() && h == picture.height() && x == std::floor(x) && y == std::floor(y)) {
        blit(target, picture, int(x), int(y), everywhere);
        return;
    }
    if (picture.width() > w || picture.height() > h) {
        draw_reduced(target, picture, x, y, w, h, options);
        return;
    }
    Affine a;
    a.xx = picture.width() / w, a.x0 = -x * a.xx;
    a.yy = picture.height() / h, a.y0 = -y * a.yy;
    compose(target, picture, a, {}, options, Edges::clear, everywhere);
}

Image scaled(Image picture, const Options& options) {
    if (options.scale == 1 || !(options.scale > 0)) return picture;
    Image out(int(std::lround(picture.width() * options.scale)), int(std::lround(picture.height() * options.scale)));
    draw_scaled(out, picture, 0, 0, out.width(), out.height(), options);
    return out;
}

}  // namespace render
