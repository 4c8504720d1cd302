#include "panel_painter.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "compose.h"
#include "host/core/limits.h"
#include "host/core/number_format.h"
#include "renderer.h"
#include "text.h"

namespace render {

using namespace drawing;

namespace {

// What a string's drawing depends on, besides its text.
struct TextLook {
    gauge::PixelPoint position{};
    std::uint32_t image_flags = 0;
    std::int32_t box_width = 0, box_height = 0;
    std::uint32_t text_color = 0, back_color = 0;
    char font_name[gauge::font_name_size] = {};
    std::int32_t font_weight = 0;
    std::uint32_t text_format = 0;

    explicit TextLook(const gauge::TextString& e)
        : position(e.header.position), image_flags(e.header.image_flags), box_width(e.box_width),
          box_height(e.box_height), text_color(e.text_color), back_color(e.back_color),
          font_weight(e.font_weight), text_format(e.text_format) {
        std::memcpy(font_name, e.font_name, sizeof font_name);
    }
    TextLook() = default;
    bool operator==(const TextLook& o) const {
        return position.x == o.position.x && position.y == o.position.y && image_flags == o.image_flags &&
               box_width == o.box_width && box_height == o.box_height && text_color == o.text_color &&
               back_color == o.back_color && std::memcmp(font_name, o.font_name, sizeof font_name) == 0 &&
               font_weight == o.font_weight && text_format == o.text_format;
    }
};

// One drawing call of a gauge, in its background's pixels: all that its pixels depend on.
struct Call {
    enum class Kind : std::uint8_t { image, text } kind = Kind::image;
    const host::Bitmap* image = nullptr;
    bool keyed = false;
    bool placed = false;                   // unscaled at (to_image.x0, to_image.y0) negated
    host::ImageEdges edges = host::ImageEdges::clear;
    host::PixelTransform to_image;
    const host::Bitmap* window = nullptr;
    gauge::PixelPoint window_at{};
    const gauge::TextString* text_element = nullptr;
    TextLook look;
    std::string text;
    Box drawn;                             // the frame pixels it covers, once drawn or measured

    bool operator==(const Call& o) const {
        if (kind != o.kind) return false;
        if (kind == Kind::text) return text_element == o.text_element && look == o.look && text == o.text;
        const host::PixelTransform &a = to_image, &b = o.to_image;
        return image == o.image && keyed == o.keyed && placed == o.placed && edges == o.edges && a.xx == b.xx &&
               a.xy == b.xy && a.x0 == b.x0 && a.yx == b.yx && a.yy == b.yy && a.y0 == b.y0 &&
               window == o.window && (window == nullptr || (window_at.x == o.window_at.x && window_at.y == o.window_at.y));
    }
};

// Keeps the calls of a gauge's elements: those of its leading static images (its face) apart
// from the rest, as the face goes into the static layer.
class RecordingCanvas final : public host::Canvas {
public:
    std::vector<Call>* calls = nullptr;

    void place(const host::Bitmap& image, bool black_transparent, gauge::PixelPoint at) override {
        Call& c = calls->emplace_back();
        c.image = &image, c.keyed = black_transparent, c.placed = true;
        c.to_image.x0 = -at.x, c.to_image.y0 = -at.y;
    }
    void transformed(const host::Bitmap& image, bool black_transparent, const host::PixelTransform& to_image,
                     const host::ImageWindow* window, host::ImageEdges edges) override {
        Call& c = calls->emplace_back();
        c.image = &image, c.keyed = black_transparent, c.edges = edges, c.to_image = to_image;
        if (window != nullptr && window->bitmap != nullptr) c.window = window->bitmap, c.window_at = window->at;
    }
    void text(const gauge::TextString& element, const std::string& text) override {
        Call& c = calls->emplace_back();
        c.kind = Call::Kind::text, c.text_element = &element, c.look = TextLook(element), c.text = text;
    }
};

// A string drawn alone at its own size, then reduced like art when the gauge is drawn smaller.
struct TextPicture {
    TextLook look;
    std::string text;
    int x = 0, y = 0;                       // its top left pixel on the gauge
    Image image;
    Trimmed visible;
    DrawnArtCache copies;
};

// Where a gauge goes in the frame: gauge pixel (u, v) lands on frame point
// (x + u * scale_x, y + v * scale_y), and only frame pixels of `clip` are its.
struct Placement {
    double x = 0, y = 0, scale_x = 1, scale_y = 1;
    Box clip;
};

struct GaugeState {
    const host::GaugeInstance* instance = nullptr;
    Placement placement;
    std::vector<Call> face, top, next_face, next_top;
    bool drawn = false;
};

Image copy_of(const Image& image) {
    Image out = Image::uninitialized(image.width(), image.height());
    if (!image.empty()) std::memcpy(out.data(), image.data(), std::size_t(image.width()) * image.height() * 4);
    return out;
}

void copy_box(Image& target, const Image& source, const Box& box) {
    for (int y = box.y0; y < box.y1; ++y)
        std::memcpy(target.data() + std::size_t(y) * target.width() + box.x0,
                    source.data() + std::size_t(y) * source.width() + box.x0, std::size_t(box.x1 - box.x0) * 4);
}

}  // namespace

struct PanelPainter::State {
    const host::Panel& panel;
    Options options;
    int width = 0, height = 0;             // of the frame
    Image backgrounds, static_layer, frame;
    std::vector<GaugeState> gauges;
    std::unordered_map<const gauge::TextString*, TextPicture> texts;
    bool painted = false;
    bool redraw_all = false;
    RecordingCanvas recorder;
    std::shared_ptr<ArtCache> art;

    State(const host::Panel& p, const Options& o, std::shared_ptr<ArtCache> a)
        : panel(p), options(o), art(a != nullptr ? std::move(a) : std::make_shared<ArtCache>()) {}

    void lay_out();
    void draw_backgrounds(Image& target) const;
    void record(GaugeState& g);
    void draw(Image* target, const GaugeState& g, std::vector<Call>& calls, const Box& box);
    Box draw_image(Image* target, const Image& picture, const std::function<const Trimmed&()>& visible, DrawnArtCache& copies,
                    const Affine& to_image, const Placement& p, const Call* call, const Box& clip);
    TextPicture& text_picture(const Call& call, int gauge_width, int gauge_height);
};

PanelPainter::PanelPainter(const host::Panel& panel, const Options& options, const PanelPainter* sharing_art_with)
    : state_(std::make_unique<State>(panel, options, sharing_art_with != nullptr ? sharing_art_with->state_->art : nullptr)) {
    state_->lay_out();
}

PanelPainter::~PanelPainter() = default;

const Image& PanelPainter::frame() const { return state_->frame; }

Image PanelPainter::draw_alone() {
    State& s = *state_;
    Image frame(s.width, s.height);
    s.draw_backgrounds(frame);
    const Box whole{0, 0, s.width, s.height};
    for (GaugeState& g : s.gauges) {
        s.record(g);
        s.draw(&frame, g, g.next_face, whole);
    }
    for (GaugeState& g : s.gauges) s.draw(&frame, g, g.next_top, whole);
    return frame;
}

void PanelPainter::invalidate_all() { state_->redraw_all = true; }

void PanelPainter::State::draw_backgrounds(Image& target) const {
    const double k = options.scale > 0 ? options.scale : 1;
    double top = 0;
    for (const host::PanelWindow& window : panel.windows) {
        if (!window.visible) continue;
        // Black in a panel background is the simulator's see-through colour, as in gauges.
        if (window.background != nullptr)
            draw_scaled(target, art->art(*window.background, Art::keyed), 0, top, window.width * k, window.height * k,
                        options);
        top += std::lround(window.height * k);
    }
}

void PanelPainter::State::lay_out() {
    const double k = options.scale > 0 ? options.scale : 1;
    int width = 0, height = 0;
    for (const host::PanelWindow& window : panel.windows) {
        if (!window.visible) continue;
        width = std::max(width, int(std::lround(window.width * k)));
        height += int(std::lround(window.height * k));
    }
    this->width = width, this->height = height;
    const Box frame_box{0, 0, width, height};
    double top = 0;
    for (const host::PanelWindow& window : panel.windows) {
        if (!window.visible) continue;
        for (const host::PlacedGauge& placed : window.gauges) {
            const host::Bitmap* face = placed.instance->background_bitmap();
            if (face == nullptr || face->width_px() <= 0 || face->height_px() <= 0 || placed.width <= 0 ||
                placed.height <= 0)
                continue;
            GaugeState& g = gauges.emplace_back();
            g.instance = placed.instance;
            Placement& p = g.placement;
            p.x = placed.x * k, p.y = top + placed.y * k;
            const double w = placed.width * k, h = placed.height * k;
            p.scale_x = w / face->width_px(), p.scale_y = h / face->height_px();
            // The frame pixels whose centres lie on the gauge.
            p.clip = Box{int(std::ceil(p.x - 0.5)), int(std::ceil(p.y - 0.5)), int(std::ceil(p.x + w - 0.5)),
                         int(std::ceil(p.y + h - 0.5))} &
                     frame_box;
        }
        top += std::lround(window.height * k);
    }
}

void PanelPainter::State::record(GaugeState& g) {
    g.next_face.clear();
    g.next_top.clear();
    recorder.calls = &g.next_face;
    for (const host::ElementState& element : g.instance->elements) {
        if (recorder.calls == &g.next_face && element.description->kind != gauge::kind_static_image)
            recorder.calls = &g.next_top;
        host::draw_element(element, recorder);
    }
}

TextPicture& PanelPainter::State::text_picture(const Call& call, int gauge_width, int gauge_height) {
    TextPicture& t = texts[call.text_element];
    if (!t.image.empty() && t.look == call.look && t.text == call.text) return t;
    t.look = call.look, t.text = call.text, t.copies = {};
    // Its box, or the whole gauge where the text may leave its box.
    const gauge::TextString& e = *call.text_element;
    gauge::TextString moved = e;
    const bool clipped = !text_leaves_box(e);
    t.x = clipped ? e.header.position.x : 0;
    t.y = clipped ? e.header.position.y : 0;
    const int w = clipped ? e.box_width : gauge_width, h = clipped ? e.box_height : gauge_height;
    t.image = Image(w, h);
    moved.header.position.x -= t.x, moved.header.position.y -= t.y;
    draw_text(t.image, moved, call.text, options);
    t.visible = trimmed_view(t.image);
    return t;
}

// Draws `picture` at the gauge's placement, `to_image` mapping gauge points to its points;
// `visible` gives its trimmed part, made only where it is drawn. What is drawn straight
// (unturned) comes from copies drawn once at its size and placement, placed on whole pixels:
// the exact drawing of its pixels there, or,
// under a window (a drum or tape sliding under it), drawn at its size and placed on the nearest
// whole pixel. A turned picture drawn smaller is reduced once to that size, then turned there.
Box PanelPainter::State::draw_image(Image* target, const Image& picture,
                                    const std::function<const Trimmed&()>& visible, DrawnArtCache& copies,
                                    const Affine& to_image, const Placement& p, const Call* call,
                                    const Box& clip) {
    if (picture.empty()) return {};
    // Frame point to picture point.
    Affine t;
    t.xx = to_image.xx / p.scale_x, t.xy = to_image.xy / p.scale_y;
    t.yx = to_image.yx / p.scale_x, t.yy = to_image.yy / p.scale_y;
    t.x0 = to_image.x0 - t.xx * p.x - t.xy * p.y;
    t.y0 = to_image.y0 - t.yx * p.x - t.yy * p.y;
    Affine to_frame;
    if (!invert(t, to_frame)) return {};
    const bool straight = t.xy == 0 && t.yx == 0 && t.xx > 0 && t.yy > 0;
    const bool windowed = call != nullptr && call->window != nullptr;
    const host::ImageEdges edges = windowed ? call->edges : host::ImageEdges::clear;

    Window window;
    if (windowed) {
        const host::Bitmap& w = *call->window;
        const double wx = p.x + call->window_at.x * p.scale_x, wy = p.y + call->window_at.y * p.scale_y;
        if (p.scale_x == 1 && p.scale_y == 1 && wx == std::floor(wx) && wy == std::floor(wy)) {
            window = {art->drawn_mask(w), int(wx), int(wy), w.width_px(), w.height_px()};
        } else {
            int left = 0, top = 0;
            const Image& mask = art->drawn_art(w, Art::mask).drawn(art->art(w, Art::mask), wx, wy, w.width_px() * p.scale_x,
                                                              w.height_px() * p.scale_y, options, left, top);
            if (mask.empty()) return {};
            window = {mask.pixman(), left, top, mask.width(), mask.height()};
        }
    }
    int left = 0, top = 0;
    if (edges == host::ImageEdges::clear && straight) {
        auto place = [&](const Image& r, int x, int y) {
            if (target != nullptr) blit(*target, r, x, y, clip, window);
            return blit_reach(r, x, y, window) & p.clip;
        };
        if (t.xx == 1 && t.yy == 1 && t.x0 == std::floor(t.x0) && t.y0 == std::floor(t.y0)) {
            const Trimmed& v = visible();
            if (v.image().empty()) return {};
            return place(v.image(), v.left - int(t.x0), v.top - int(t.y0));
        }
        const double w = picture.width() / t.xx, h = picture.height() / t.yy;
        if (!windowed) {
            const Image& r = copies.drawn(picture, to_frame.x0, to_frame.y0, w, h, options, left, top);
            return place(r, left, top);
        }
        const Image& r = copies.drawn(picture, 0, 0, w, h, options, left, top);
        return place(r, int(std::floor(to_frame.x0 + 0.5)) + left, int(std::floor(to_frame.y0 + 0.5)) + top);
    }
    // Turned (or repeating): through `to_source`, by the span-limited sampler where no window
    // cuts it.
    auto draw_through = [&](const Image& source, const Affine& to_source) {
        if (target != nullptr) {
            if (window.mask == nullptr && edges == host::ImageEdges::clear) turn(*target, source, to_source, options, clip);
            else compose(*target, source, to_source, window, options, edges, clip);
        }
        return compose_reach(source, to_source, window, edges) & p.clip;
    };
    // Frame pixels per picture pixel along the picture's axes.
    const double along_x = std::hypot(to_frame.xx, to_frame.yx), along_y = std::hypot(to_frame.xy, to_frame.yy);
    if (along_x >= 1 - 1e-9 && along_y >= 1 - 1e-9) {
        if (edges == host::ImageEdges::repeat) return draw_through(picture, t);
        // Only the visible part: beyond it the picture is clear.
        const Trimmed& v = visible();
        if (v.image().empty()) return {};
        t.x0 -= v.left, t.y0 -= v.top;
        return draw_through(v.image(), t);
    }
    // Reduced once to the size it is drawn at, then drawn through the rest of the transform.
    const double w = std::max(1.0, std::round(picture.width() * std::min(along_x, 1.0)));
    const double h = std::max(1.0, std::round(picture.height() * std::min(along_y, 1.0)));
    const Image& r = copies.drawn(picture, 0, 0, w, h, options, left, top, edges == host::ImageEdges::repeat);
    if (r.empty()) return {};
    const double kx = w / picture.width(), ky = h / picture.height();
    Affine to_reduced = t;
    to_reduced.xx *= kx, to_reduced.xy *= kx, to_reduced.x0 = to_reduced.x0 * kx - left;
    to_reduced.yx *= ky, to_reduced.yy *= ky, to_reduced.y0 = to_reduced.y0 * ky - top;
    return draw_through(r, to_reduced);
}

// Draws the calls of a gauge that reach into `box`, or with no target only measures them; each
// call keeps the frame pixels it covers.
void PanelPainter::State::draw(Image* target, const GaugeState& g, std::vector<Call>& calls, const Box& box) {
    const Box clip = g.placement.clip & box;
    if (target != nullptr && clip.empty()) return;
    for (Call& call : calls) {
        if (target != nullptr && (call.drawn & clip).empty() && call.drawn != Box{}) continue;
        if (call.kind == Call::Kind::text) {
            const host::Bitmap* face = g.instance->background_bitmap();
            TextPicture& t = text_picture(call, face->width_px(), face->height_px());
            Affine to_picture;
            to_picture.x0 = -t.x, to_picture.y0 = -t.y;
            call.drawn = draw_image(target, t.image, [&t]() -> const Trimmed& { return t.visible; }, t.copies,
                                    to_picture, g.placement, nullptr, clip);
            continue;
        }
        const Art kind = call.keyed ? Art::keyed : Art::opaque;
        // The trimmed art only where it is drawn at its own size.
        const host::Bitmap& bitmap = *call.image;
        call.drawn = draw_image(target, art->art(bitmap, kind), [&]() -> const Trimmed& { return art->trimmed_art(bitmap, kind); },
                                art->drawn_art(bitmap, kind), call.to_image, g.placement, &call, clip);
    }
}

namespace {

// Adds `box` to `boxes`, merged with those it overlaps, so that no pixel is redrawn twice.
void add_box(std::vector<Box>& boxes, Box box) {
    if (box.empty()) return;
    for (std::size_t i = 0; i < boxes.size();) {
        const Box& b = boxes[i];
        if ((b & box).empty()) {
            ++i;
            continue;
        }
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        boxes.erase(boxes.begin() + std::ptrdiff_t(i));
        i = 0;
    }
    boxes.push_back(box);
}

Box united(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

std::vector<PixelBox> PanelPainter::paint() {
    State& s = *state_;
    for (GaugeState& g : s.gauges) s.record(g);
    const Box whole{0, 0, s.width, s.height};
    std::vector<PixelBox> changed;
    if (!s.painted) {
        s.backgrounds = Image(s.width, s.height);
        s.draw_backgrounds(s.backgrounds);
        s.static_layer = copy_of(s.backgrounds);
        for (GaugeState& g : s.gauges) s.draw(&s.static_layer, g, g.next_face, whole);
        s.frame = copy_of(s.static_layer);
        for (GaugeState& g : s.gauges) {
            for (Call& call : g.next_top) call.drawn = {};
            s.draw(&s.frame, g, g.next_top, whole);
            std::swap(g.face, g.next_face);
            std::swap(g.top, g.next_top);
        }
        s.painted = true;
        s.redraw_all = false;
        if (!whole.empty()) changed.push_back({0, 0, whole.x1, whole.y1});
        return changed;
    }
    // A changed face is redrawn in the static layer with whatever else lies in its gauge's box,
    // and the box redrawn in the frame. Otherwise only what the gauge's changed calls covered
    // and now cover is redrawn, with every call that reaches into it.
    std::vector<Box> faces, boxes;
    for (GaugeState& g : s.gauges) {
        const bool face_changed = g.next_face != g.face;
        if (face_changed) {
            add_box(faces, g.placement.clip);
            add_box(boxes, g.placement.clip);
        }
        const bool same_count = g.next_top.size() == g.top.size();
        Box damage;
        for (std::size_t i = 0; i < g.next_top.size(); ++i) {
            Call& call = g.next_top[i];
            if (same_count && !s.redraw_all && call == g.top[i]) {
                call.drawn = g.top[i].drawn;
                continue;
            }
            s.draw(nullptr, g, g.next_top, whole);   // measures where the new calls go
            break;
        }
        for (std::size_t i = 0; i < g.next_top.size() || i < g.top.size(); ++i) {
            const bool in_next = i < g.next_top.size(), in_last = i < g.top.size();
            if (in_next && in_last && !s.redraw_all && g.next_top[i] == g.top[i]) continue;
            if (in_next) damage = united(damage, g.next_top[i].drawn);
            if (in_last) damage = united(damage, g.top[i].drawn);
        }
        add_box(boxes, damage & g.placement.clip);
        std::swap(g.face, g.next_face);
        std::swap(g.top, g.next_top);
    }
    s.redraw_all = false;
    for (const Box& box : faces) {
        copy_box(s.static_layer, s.backgrounds, box);
        for (GaugeState& g : s.gauges) s.draw(&s.static_layer, g, g.face, box);
    }
    for (const Box& box : boxes) {
        copy_box(s.frame, s.static_layer, box);
        for (GaugeState& g : s.gauges) s.draw(&s.frame, g, g.top, box);
        changed.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    }
    return changed;
}

Image render_panel(const host::Panel& panel, const Options& options) {
    return PanelPainter(panel, options).draw_alone();
}

bool judge_drawing(const host::Panel& panel, const Options& options, std::string& error) {
    const double k = options.scale > 0 ? options.scale : 1;
    auto pixels = [k](std::int64_t w, std::int64_t h) { return std::llround(w * k) * std::llround(h * k); };
    auto too_large = [&](const std::string& what, std::int64_t w, std::int64_t h) {
        error = what + " drawn at scale " + host::format_number(k) + " is " + std::to_string(std::llround(w * k)) +
                "x" + std::to_string(std::llround(h * k)) + " pixels, more than the " +
                std::to_string(host::max_picture_pixels >> 20) + " million this host draws; draw it at a smaller scale";
        return false;
    };
    std::int64_t width = 0, height = 0, gauges = 0;
    for (const host::PanelWindow& window : panel.windows) {
        width = std::max<std::int64_t>(width, window.width);
        height += window.height;
    }
    if (pixels(width, height) > host::max_picture_pixels) return too_large("the panel", width, height);
    for (const host::PanelWindow& window : panel.windows)
        for (const host::PlacedGauge& placed : window.gauges) {
            if (pixels(placed.width, placed.height) > host::max_picture_pixels)
                return too_large("the gauge " + placed.instance->name, placed.width, placed.height);
            gauges += pixels(placed.width, placed.height);
        }
    if (gauges > host::max_picture_pixels) {
        error = "the panel's gauges drawn at scale " + host::format_number(k) + " cover " + std::to_string(gauges) +
                " pixels together, more than the " + std::to_string(host::max_picture_pixels >> 20) +
                " million this host draws; draw it at a smaller scale";
        return false;
    }
    return true;
}

}  // namespace render
