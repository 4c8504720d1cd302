#include "animation.h"

#include <gif_lib.h>
#include <libdeflate.h>
#include <libimagequant.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "host/core/files.h"

namespace render {
namespace {

constexpr int transparent_index = 255;   // the palette holds 255 colours and this one

// Colours (0xRRGGBB) to a value: open addressing, grown at half full. A frame holds far fewer
// colours than pixels, and runs of one colour are looked up once.
template <class Value>
class ColourTable {
public:
    ColourTable() : keys_(1024, 0), values_(1024) {}

    Value& operator[](std::uint32_t rgb) {
        const std::uint32_t key = rgb | 0x01000000;   // 0 marks an empty slot
        std::size_t i = slot(key);
        if (keys_[i] == key) return values_[i];
        if (2 * (size_ + 1) > keys_.size()) {
            grow();
            i = slot(key);
        }
        keys_[i] = key;
        ++size_;
        return values_[i] = Value{};
    }

    template <class Visit>
    void each(Visit visit) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] != 0) visit(keys_[i] & 0xFFFFFF, values_[i]);
    }

private:
    std::vector<std::uint32_t> keys_;
    std::vector<Value> values_;
    std::size_t size_ = 0;

    std::size_t slot(std::uint32_t key) const {
        const std::size_t mask = keys_.size() - 1;
        std::size_t i = (key * 0x9E3779B1u) >> 8 & mask;
        while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<std::uint32_t> keys(keys_.size() * 2, 0);
        std::vector<Value> values(keys.size());
        keys.swap(keys_), values.swap(values_);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) {
                const std::size_t j = slot(keys[i]);
                keys_[j] = keys[i], values_[j] = values[i];
            }
    }
};

// Adds `weight` to the count of every pixel's colour (as it looks over black) in a row.
void count_row(ColourTable<std::int64_t>& counts, const std::uint32_t* row, int width, std::int64_t weight) {
    for (int x = 0; x < width;) {
        const std::uint32_t rgb = row[x] & 0xFFFFFF;
        int run = 1;
        while (x + run < width && (row[x + run] & 0xFFFFFF) == rgb) ++run;
        counts[rgb] += weight * run;
        x += run;
    }
}

// The box of the pixels in which two frames of one size differ; empty if none.
PixelBox changed_box(const Image& before, const Image& after) {
    const int w = after.width(), h = after.height();
    auto row = [w](const Image& image, int y) { return image.data() + std::size_t(y) * w; };
    int top = 0, bottom = h;
    while (top < h && std::memcmp(row(before, top), row(after, top), std::size_t(w) * 4) == 0) ++top;
    if (top == h) return {};
    while (std::memcmp(row(before, bottom - 1), row(after, bottom - 1), std::size_t(w) * 4) == 0) --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t *a = row(before, y), *b = row(after, y);
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        int end = w;
        while (end > right && a[end - 1] == b[end - 1]) --end;
        right = std::max(right, end);
    }
    return {left, top, right - left, bottom - top};
}

struct LiqAttr {
    liq_attr* attr = liq_attr_create();
    ~LiqAttr() { if (attr) liq_attr_destroy(attr); }
};
struct LiqHistogram {
    liq_histogram* histogram;
    ~LiqHistogram() { if (histogram) liq_histogram_destroy(histogram); }
};
struct LiqResult {
    liq_result* result = nullptr;
    ~LiqResult() { if (result) liq_result_destroy(result); }
};
// Where giflib's bytes go, and the first write's error.
struct GifOutput {
    host::OutputFile file;
    std::string error;
};

int write_gif_bytes(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* output = static_cast<GifOutput*>(gif->UserData);
    if (!output->error.empty()) return 0;
    return output->file.write(bytes, std::size_t(size), output->error) ? size : 0;
}

struct GifFile {
    GifFileType* file = nullptr;
    ~GifFile() {
        int ignored;
        if (file) EGifCloseFile(file, &ignored);
    }
};

}  // namespace

struct Animation::State {
    Image last;                                   // the last frame added
    // Each colour's count of pixels over every frame, gathered as frames come: the pixels of
    // frame F's changed box add -F for their new colour and +F for the colour they had, and the
    // last frame adds the frame count for each of its pixels; a pixel's colour that showed from
    // frame A to frame B - 1 so adds B - A.
    ColourTable<std::int64_t> counts;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    std::vector<std::uint8_t> box_bytes, packed;  // reused from frame to frame
    ~State() { if (compressor) libdeflate_free_compressor(compressor); }
};

Animation::Animation() : state_(std::make_unique<State>()) {
    if (state_->compressor == nullptr) throw std::bad_alloc();
}

Animation::~Animation() = default;

std::size_t Animation::kept_bytes() const {
    std::size_t bytes = 0;
    for (const Kept& kept : frames_) bytes += kept.packed.size();
    return bytes;
}

void Animation::add_frame(const Image& frame) {
    State& s = *state_;
    const std::int64_t index = std::int64_t(frames_.size());
    PixelBox box;
    if (frames_.empty()) {
        width_ = frame.width();
        height_ = frame.height();
        s.last = Image(width_, height_);
        box = {0, 0, width_, height_};
    } else if (frame.width() != width_ || frame.height() != height_) {
        throw std::invalid_argument("every frame of an animation has the size of the first");
    } else {
        box = changed_box(s.last, frame);
    }
    Kept& kept = frames_.emplace_back();
    kept.box = box;
    if (box.width == 0) return;
    const std::size_t row_bytes = std::size_t(box.width) * 4;
    s.box_bytes.resize(row_bytes * box.height);
    for (int y = 0; y < box.height; ++y) {
        const std::size_t at = std::size_t(box.y + y) * width_ + box.x;
        std::uint32_t* last_row = s.last.data() + at;
        const std::uint32_t* row = frame.data() + at;
        if (index > 0) {
            count_row(s.counts, last_row, box.width, index);
            count_row(s.counts, row, box.width, -index);
        }
        std::memcpy(last_row, row, row_bytes);
        std::memcpy(s.box_bytes.data() + row_bytes * y, row, row_bytes);
    }
    // Compressed into a scratch buffer of the bound's size, kept at its own.
    s.packed.resize(libdeflate_deflate_compress_bound(s.compressor, s.box_bytes.size()));
    const std::size_t size =
        libdeflate_deflate_compress(s.compressor, s.box_bytes.data(), s.box_bytes.size(), s.packed.data(), s.packed.size());
    if (size == 0) throw std::runtime_error("cannot compress a frame");
    kept.packed.assign(s.packed.begin(), s.packed.begin() + std::ptrdiff_t(size));
}

bool Animation::write_gif(const std::string& path, int frame_delay_cs, std::string& error,
                          const std::function<void(std::size_t, std::size_t)>& progress) {
    if (frames_.empty() || width_ <= 0 || height_ <= 0) {
        error = frames_.empty() ? "an animation without frames" : "an animation of empty frames";
        return false;
    }
    State& s = *state_;
    // The palette from every colour each frame showed, weighed by how many pixels showed it.
    const std::int64_t frame_count = std::int64_t(frames_.size());
    ColourTable<std::int64_t> counts = s.counts;
    for (int y = 0; y < height_; ++y) count_row(counts, s.last.data() + std::size_t(y) * width_, width_, frame_count);
    std::vector<liq_histogram_entry> entries;
    std::int64_t most = 1;
    counts.each([&](std::uint32_t, std::int64_t count) { most = std::max(most, count); });
    const std::int64_t divisor = most / INT_MAX + 1;   // counts are unsigned ints
    counts.each([&](std::uint32_t rgb, std::int64_t count) {
        if (count <= 0) return;
        const liq_color colour{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
        entries.push_back({colour, unsigned(std::max<std::int64_t>(1, count / divisor))});
    });
    LiqAttr attr;
    if (attr.attr == nullptr) throw std::bad_alloc();
    liq_set_max_colors(attr.attr, transparent_index);
    LiqHistogram histogram{liq_histogram_create(attr.attr)};
    LiqResult quantised;
    if (histogram.histogram == nullptr ||
        liq_histogram_add_colors(histogram.histogram, attr.attr, entries.data(), int(entries.size()), 0) != LIQ_OK ||
        liq_histogram_quantize(histogram.histogram, attr.attr, &quantised.result) != LIQ_OK) {
        error = "libimagequant found no palette";
        return false;
    }
    const liq_palette* palette = liq_get_palette(quantised.result);
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colour_map(
        GifMakeMapObject(256, colours.data()), GifFreeMapObject);

    // Each colour's nearest in the palette (no dithering: error diffusion would carry a moving
    // needle's change across still parts), and its distance from it.
    struct Mapped {
        std::uint8_t index = 0;
        bool found = false;
        float distance = 0;
    };
    ColourTable<Mapped> nearest;
    auto map = [&](std::uint32_t rgb) -> const Mapped& {
        Mapped& m = nearest[rgb];
        if (m.found) return m;
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        int best = INT_MAX;
        for (unsigned i = 0; i < palette->count; ++i) {
            const int dr = r - palette->entries[i].r, dg = g - palette->entries[i].g, db = b - palette->entries[i].b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < best) best = d, m.index = std::uint8_t(i);
        }
        m.found = true;
        m.distance = std::sqrt(float(best));
        return m;
    };

    // Written through an OutputFile: the GIF replaces the file at `path` only once whole.
    int gif_error = 0;
    GifOutput output;
    if (!output.file.open(path, error)) return false;
    GifFile gif{EGifOpen(&output, write_gif_bytes, &gif_error)};
    auto gif_failed = [&](const char* what) {
        if (!output.error.empty()) {
            error = output.error;   // the system's reason, naming the file
            return false;
        }
        error = path + ": " + what + ": " + (GifErrorString(gif.file ? gif.file->Error : gif_error) ?: "error");
        return false;
    };
    if (gif.file == nullptr) return gif_failed("cannot start the file");
    EGifSetGifVersion(gif.file, true);
    if (EGifPutScreenDesc(gif.file, width_, height_, 8, 0, colour_map.get()) == GIF_ERROR)
        return gif_failed("cannot write the header");
    // Loop for ever.
    unsigned char netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.file, sizeof netscape, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.file, sizeof loop, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.file) == GIF_ERROR)
        return gif_failed("cannot write the loop");

    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (decompressor == nullptr) throw std::bad_alloc();
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor_owner(
        decompressor, libdeflate_free_decompressor);
    // The frame as it stands, and the palette index each of its pixels shows.
    std::vector<std::uint32_t> shown(std::size_t(width_) * height_, 0);
    std::vector<std::uint8_t> indexes(shown.size(), 0), stored;
    std::vector<std::uint32_t> changed_in(shown.size(), 0);   // the last frame that changed each index
    double frame_error = 0, total_error = 0;   // the frame's summed distances, and all frames'
    for (std::size_t n = 0; n < frames_.size(); ++n) {
        const Kept& kept = frames_[n];
        const PixelBox& box = kept.box;
        // The box of indexes that changed; the first frame is whole.
        int left = n == 0 ? 0 : width_, top = n == 0 ? 0 : height_, right = n == 0 ? width_ - 1 : -1,
            bottom = n == 0 ? height_ - 1 : -1;
        if (box.width > 0) {
            s.box_bytes.resize(std::size_t(box.width) * box.height * 4);
            if (libdeflate_deflate_decompress(decompressor, kept.packed.data(), kept.packed.size(), s.box_bytes.data(),
                                              s.box_bytes.size(), nullptr) != LIBDEFLATE_SUCCESS)
                throw std::runtime_error("a kept frame is damaged");
            const std::uint32_t* pixel = reinterpret_cast<const std::uint32_t*>(s.box_bytes.data());
            for (int y = box.y; y < box.y + box.height; ++y) {
                for (int x = box.x; x < box.x + box.width; ++x, ++pixel) {
                    const std::size_t i = std::size_t(y) * width_ + x;
                    const std::uint32_t rgb = *pixel & 0xFFFFFF;
                    if (n > 0 && rgb == shown[i]) continue;
                    if (n > 0) frame_error -= map(shown[i]).distance;
                    const Mapped& m = map(rgb);
                    frame_error += m.distance;
                    shown[i] = rgb;
                    if (n > 0 && m.index == indexes[i]) continue;
                    indexes[i] = m.index;
                    changed_in[i] = std::uint32_t(n);
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        total_error += frame_error;
        if (right < 0) left = top = right = bottom = 0;   // nothing changed: one clear pixel
        const int w = right - left + 1, h = bottom - top + 1;
        // Within the box, what shows the index it showed before is clear.
        stored.resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const std::size_t at = std::size_t(top + y) * width_ + left;
            for (int x = 0; x < w; ++x)
                stored[std::size_t(y) * w + x] = n == 0 || changed_in[at + x] == n ? indexes[at + x] : transparent_index;
        }
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame_delay_cs, n == 0 ? NO_TRANSPARENT_COLOR : transparent_index};
        GifByteType extension[4];
        const std::size_t extension_size = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.file, GRAPHICS_EXT_FUNC_CODE, int(extension_size), extension) == GIF_ERROR)
            return gif_failed("cannot write a frame's timing");
        if (EGifPutImageDesc(gif.file, left, top, w, h, false, nullptr) == GIF_ERROR)
            return gif_failed("cannot write a frame");
        for (int y = 0; y < h; ++y)
            if (EGifPutLine(gif.file, stored.data() + std::size_t(y) * w, w) == GIF_ERROR)
                return gif_failed("cannot write a frame");
        if (progress) progress(n + 1, frames_.size());
    }
    mean_colour_error_ = total_error / (double(frames_.size()) * width_ * height_);
    GifFileType* file = gif.file;
    gif.file = nullptr;
    if (EGifCloseFile(file, &gif_error) == GIF_ERROR) {
        if (!output.error.empty()) {
            error = output.error;
            return false;
        }
        error = path + ": cannot finish the file: " + (GifErrorString(gif_error) ?: "error");
        return false;
    }
    if (!output.file.commit(error)) return false;
    return true;
}

}  // namespace render
