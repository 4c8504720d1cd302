#include "renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "text.h"

namespace render {
namespace {

using namespace gauge;

// A bitmap in pixman's terms, made on first use and kept with the bitmap: ARGB with black
// kept or keyed out, and an 8-bit mask of its drawn (non-black) pixels.
struct Converted {
    std::optional<Image> opaque, keyed;
    std::vector<std::uint8_t> mask_bits;
    pixman_image_t* mask = nullptr;
    ~Converted() {
        if (mask != nullptr) pixman_image_unref(mask);
    }
};

Converted& converted(const host::Bitmap& bitmap) {
    if (bitmap.drawing_copy == nullptr) bitmap.drawing_copy = std::make_shared<Converted>();
    return *static_cast<Converted*>(bitmap.drawing_copy.get());
}

const Image& argb(const host::Bitmap& bitmap, bool black_transparent) {
    Converted& c = converted(bitmap);
    std::optional<Image>& slot = black_transparent ? c.keyed : c.opaque;
    if (!slot) {
        Image image(bitmap.width_px(), bitmap.height_px());
        const std::size_t count = std::min(bitmap.pixels_rgb.size(), std::size_t(image.width()) * image.height());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t rgb = bitmap.pixels_rgb[i] & 0xFFFFFF;
            image.data()[i] = black_transparent && rgb == 0 ? 0 : 0xFF000000 | rgb;
        }
        slot = std::move(image);
    }
    return *slot;
}

pixman_image_t* drawn_mask(const host::Bitmap& bitmap) {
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

using Affine = host::PixelTransform;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box operator&(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// The target pixels that a source of w x h can reach through `to_source`.
Box reach(const Affine& to_source, int w, int h) {
    const double det = to_source.xx * to_source.yy - to_source.xy * to_source.yx;
    if (!(std::fabs(det) > 1e-12)) return {};
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (const auto& [sx, sy] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
        const double u = sx - to_source.x0, v = sy - to_source.y0;
        const double x = (to_source.yy * u - to_source.xy * v) / det;
        const double y = (-to_source.yx * u + to_source.xx * v) / det;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    constexpr double limit = 1 << 20;
    if (!(min_x > -limit && max_x < limit && min_y > -limit && max_y < limit)) return {};
    return {int(std::floor(min_x)) - 1, int(std::floor(min_y)) - 1, int(std::ceil(max_x)) + 1,
            int(std::ceil(max_y)) + 1};
}

// A window through which a source shows: an 8-bit mask placed at (x, y) of the target.
struct Window {
    pixman_image_t* mask = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
};

using Edges = host::ImageEdges;

// Composes `source` over `target` through `to_source`, cut to `window` if it has a mask.
// Beyond its edges the source is clear, or repeats (then only a window bounds it).
void compose(Image& target, const Image& source, const Affine& to_source, const Window& window,
             const Options& options, Edges edges = Edges::clear) {
    if (source.empty() || target.empty()) return;
    const bool repeat = edges == Edges::repeat && window.mask != nullptr;
    Box box = Box{0, 0, target.width(), target.height()};
    if (!repeat) box = box & reach(to_source, source.width(), source.height());
    if (window.mask != nullptr)
        box = box & Box{window.x, window.y, window.x + window.width, window.y + window.height};
    if (box.empty()) return;

    // A point exactly on the border between two source pixels takes the right or lower one,
    // as the half-open pixel spans say; the nudge is far below what filtering can show.
    constexpr double nudge = 1.0 / 512;
    pixman_f_transform f{};
    f.m[0][0] = to_source.xx, f.m[0][1] = to_source.xy, f.m[0][2] = to_source.x0 + nudge;
    f.m[1][0] = to_source.yx, f.m[1][1] = to_source.yy, f.m[1][2] = to_source.y0 + nudge;
    f.m[2][2] = 1;
    pixman_transform transform;
    if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return;
    pixman_image_t* src = source.pixman();
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, options.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, repeat ? PIXMAN_REPEAT_NORMAL : PIXMAN_REPEAT_NONE);
    // With the source offset equal to the target's, pixman maps target pixel centres through
    // the transform.
    pixman_image_composite32(PIXMAN_OP_OVER, src, window.mask, target.pixman(), box.x0, box.y0,
                             box.x0 - window.x, box.y0 - window.y, box.x0, box.y0, box.x1 - box.x0,
                             box.y1 - box.y0);
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

void blit(Image& target, const Image& source, int x, int y) {
    if (source.empty() || target.empty()) return;
    pixman_image_composite32(PIXMAN_OP_OVER, source.pixman(), nullptr, target.pixman(), 0, 0, 0, 0, x, y,
                             source.width(), source.height());
}

// A picture drawn smaller than it is: each target pixel averages the picture's pixels under it
// (pixels taken as little squares, a box as wide as the reduction), so that a one-pixel mark
// keeps its ink whatever column it falls on, where nearest-neighbour would drop every third
// column at 2/3. An axis that is not reduced stays nearest (or bilinear when smooth). The
// pixels are premultiplied: a see-through pixel (keyed-out black) adds neither colour nor
// coverage, so edges fade to transparent with no dark fringe. Beyond its edges the picture is
// padded, so its outermost pixels keep their coverage; only target pixels whose centres lie on
// the picture are drawn.
void draw_reduced(Image& target, const Image& picture, double x, double y, double w, double h,
                  const Options& options) {
    const double sx = picture.width() / w, sy = picture.height() / h;   // picture pixels per target pixel
    Box box{int(std::ceil(x - 0.5)), int(std::ceil(y - 0.5)), int(std::ceil(x + w - 0.5)),
            int(std::ceil(y + h - 0.5))};
    box = box & Box{0, 0, target.width(), target.height()};
    if (box.empty()) return;
    pixman_f_transform f{};
    f.m[0][0] = sx, f.m[0][2] = -x * sx;
    f.m[1][1] = sy, f.m[1][2] = -y * sy;
    f.m[2][2] = 1;
    pixman_transform transform;
    if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return;

    const pixman_kernel_t unreduced = options.smooth ? PIXMAN_KERNEL_LINEAR : PIXMAN_KERNEL_BOX;
    auto reconstruct = [&](double s) { return s > 1 ? PIXMAN_KERNEL_BOX : unreduced; };
    auto sample = [](double s) { return s > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE; };
    constexpr int subsample_bits = 4;
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
        reconstruct(sx), reconstruct(sy), sample(sx), sample(sy), subsample_bits, subsample_bits);
    if (params == nullptr) return;
    pixman_image_t* src = picture.pixman();
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    std::free(params);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, target.pixman(), box.x0, box.y0, 0, 0, box.x0,
                             box.y0, box.x1 - box.x0, box.y1 - box.y0);
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

// The drawing side of the element kinds: their images and texts on a picture of the gauge.
class ImageCanvas final : public host::Canvas {
public:
    ImageCanvas(Image& target, const Options& options) : target_(target), options_(options) {}

    void place(const host::Bitmap& image, bool black_transparent, gauge::PixelPoint at) override {
        blit(target_, argb(image, black_transparent), at.x, at.y);
    }

    void transformed(const host::Bitmap& image, bool black_transparent, const host::PixelTransform& to_image,
                     const host::ImageWindow* window, host::ImageEdges edges) override {
        Window cut;
        if (window != nullptr && window->bitmap != nullptr)
            cut = {drawn_mask(*window->bitmap), window->at.x, window->at.y, window->bitmap->width_px(),
                   window->bitmap->height_px()};
        compose(target_, argb(image, black_transparent), to_image, cut, options_, edges);
    }

    void text(const gauge::TextString& element, const std::string& text) override {
        draw_text(target_, element, text, options_);
    }

private:
    Image& target_;
    const Options& options_;
};

}  // namespace

void draw_element(Image& target, const host::ElementState& state, const Options& options) {
    ImageCanvas canvas(target, options);
    host::draw_element(state, canvas);
}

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
        blit(target, picture, int(x), int(y));
        return;
    }
    if (picture.width() > w || picture.height() > h) {
        draw_reduced(target, picture, x, y, w, h, options);
        return;
    }
    Affine a;
    a.xx = picture.width() / w, a.x0 = -x * a.xx;
    a.yy = picture.height() / h, a.y0 = -y * a.yy;
    compose(target, picture, a, {}, options);
}

Image scaled(Image picture, const Options& options) {
    if (options.scale == 1 || !(options.scale > 0)) return picture;
    Image out(int(std::lround(picture.width() * options.scale)), int(std::lround(picture.height() * options.scale)));
    draw_scaled(out, picture, 0, 0, out.width(), out.height(), options);
    return out;
}

Image render_panel(const host::Panel& panel, const Options& options) {
    const double k = options.scale > 0 ? options.scale : 1;
    int width = 0, height = 0;
    for (const host::PanelWindow& window : panel.windows) {
        if (!window.visible) continue;
        width = std::max(width, int(std::lround(window.width * k)));
        height += int(std::lround(window.height * k));
    }
    Image image(width, height);
    double top = 0;
    for (const host::PanelWindow& window : panel.windows) {
        if (!window.visible) continue;
        // Black in a panel background is the simulator's see-through colour, as in gauges.
        if (window.background != nullptr)
            draw_scaled(image, argb(*window.background, true), 0, top, window.width * k, window.height * k, options);
        for (const host::PlacedGauge& g : window.gauges) {
            const Image picture = render_gauge(*g.instance, options);
            draw_scaled(image, picture, g.x * k, top + g.y * k, g.width * k, g.height * k, options);
        }
        top += std::lround(window.height * k);
    }
    return image;
}

}  // namespace render
