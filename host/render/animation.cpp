#include "animation.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <zlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace render {
namespace {

constexpr std::size_t sample_every_frames = 8;
constexpr int transparent_index = 255;   // the palette holds 255 colours and this one

std::vector<unsigned char> compressed(const std::vector<std::uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<unsigned char> out(size);
    if (compress2(out.data(), &size, bytes.data(), bytes.size(), 1) != Z_OK)
        throw std::runtime_error("cannot compress a frame");
    out.resize(size);
    return out;
}

std::vector<unsigned char> expanded(const std::vector<unsigned char>& packed, std::size_t size) {
    std::vector<unsigned char> out(size);
    uLongf out_size = size;
    if (uncompress(out.data(), &out_size, packed.data(), packed.size()) != Z_OK || out_size != size)
        throw std::runtime_error("a stored frame is damaged");
    return out;
}

struct LiqImage {
    liq_image* image;
    ~LiqImage() { if (image) liq_image_destroy(image); }
};
struct LiqResult {
    liq_result* result = nullptr;
    ~LiqResult() { if (result) liq_result_destroy(result); }
};
struct GifFile {
    GifFileType* file = nullptr;
    ~GifFile() {
        int ignored;
        if (file) EGifCloseFile(file, &ignored);
    }
};

}  // namespace

Animation::Animation() : attr_(liq_attr_create()), histogram_(liq_histogram_create(attr_)) {
    liq_set_max_colors(attr_, transparent_index);
}

Animation::~Animation() {
    liq_histogram_destroy(histogram_);
    liq_attr_destroy(attr_);
}

void Animation::sample(std::vector<unsigned char>& rgba) {
    LiqImage image{liq_image_create_rgba(attr_, rgba.data(), width_, height_, 0)};
    if (image.image == nullptr || liq_histogram_add_image(histogram_, attr_, image.image) != LIQ_OK)
        throw std::runtime_error("libimagequant refused a frame");
}

void Animation::add_frame(const Image& frame) {
    if (frames_.empty()) {
        width_ = frame.width();
        height_ = frame.height();
    } else if (frame.width() != width_ || frame.height() != height_) {
        throw std::invalid_argument("every frame of an animation has the size of the first");
    }
    Rgba rgba = to_rgba(frame);
    if (frames_.size() % sample_every_frames == 0) sample(rgba.bytes);
    frames_.push_back(compressed(rgba.bytes));
}

bool Animation::write_gif(const std::string& path, int frame_delay_cs, std::string& error,
                          const std::function<void(std::size_t, std::size_t)>& progress) {
    if (frames_.empty()) {
        error = "an animation without frames";
        return false;
    }
    // The palette, from the sampled frames and the last one.
    const std::size_t frame_bytes = std::size_t(width_) * height_ * 4;
    std::vector<unsigned char> last = expanded(frames_.back(), frame_bytes);
    sample(last);
    LiqResult quantised;
    if (liq_histogram_quantize(histogram_, attr_, &quantised.result) != LIQ_OK) {
        error = "libimagequant found no palette";
        return false;
    }
    // No dithering: error diffusion would carry a moving needle's change across still parts.
    liq_set_dithering_level(quantised.result, 0);
    const liq_palette* palette = liq_get_palette(quantised.result);

    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colour_map(
        GifMakeMapObject(256, colours.data()), GifFreeMapObject);

    // Opened here rather than by giflib, which would leave the file readable by its owner only.
    int gif_error = 0;
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    GifFile gif{descriptor < 0 ? nullptr : EGifOpenFileHandle(descriptor, &gif_error)};
    if (descriptor >= 0 && gif.file == nullptr) close(descriptor);
    auto gif_failed = [&](const char* what) {
        error = path + ": " + what + ": " + (GifErrorString(gif.file ? gif.file->Error : gif_error) ?: "error");
        return false;
    };
    if (gif.file == nullptr) return gif_failed("cannot create the file");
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

    std::vector<unsigned char> previous, indexes(std::size_t(width_) * height_);
    for (std::size_t n = 0; n < frames_.size(); ++n) {
        std::vector<unsigned char> rgba = expanded(frames_[n], frame_bytes);
        LiqImage image{liq_image_create_rgba(attr_, rgba.data(), width_, height_, 0)};
        if (image.image == nullptr ||
            liq_write_remapped_image(quantised.result, image.image, indexes.data(), indexes.size()) != LIQ_OK) {
            error = "libimagequant could not map a frame to the palette";
            return false;
        }
        // The box of what changed; the first frame is whole.
        int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
        std::vector<unsigned char> stored = indexes;
        if (!previous.empty()) {
            left = width_, top = height_, right = -1, bottom = -1;
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x) {
                    const std::size_t i = std::size_t(y) * width_ + x;
                    if (indexes[i] == previous[i]) {
                        stored[i] = transparent_index;
                    } else {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
                }
            if (right < 0) left = top = right = bottom = 0;   // nothing changed: one clear pixel
        }
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame_delay_cs, previous.empty() ? NO_TRANSPARENT_COLOR : transparent_index};
        GifByteType extension[4];
        const std::size_t extension_size = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.file, GRAPHICS_EXT_FUNC_CODE, int(extension_size), extension) == GIF_ERROR)
            return gif_failed("cannot write a frame's timing");
        const int w = right - left + 1, h = bottom - top + 1;
        if (EGifPutImageDesc(gif.file, left, top, w, h, false, nullptr) == GIF_ERROR)
            return gif_failed("cannot write a frame");
        for (int y = top; y <= bottom; ++y)
            if (EGifPutLine(gif.file, stored.data() + std::size_t(y) * width_ + left, w) == GIF_ERROR)
                return gif_failed("cannot write a frame");
        previous.swap(indexes);
        indexes.assign(previous.size(), 0);
        if (progress) progress(n + 1, frames_.size());
    }
    GifFileType* file = gif.file;
    gif.file = nullptr;
    if (EGifCloseFile(file, &gif_error) == GIF_ERROR) {
        error = path + ": cannot finish the file: " + (GifErrorString(gif_error) ?: "error");
        return false;
    }
    return true;
}

}  // namespace render
