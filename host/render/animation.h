// Animations as GIF files: every frame drawn with one palette that libimagequant chooses from
// the whole animation, so that a still part of the panel keeps its colours from frame to frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image.h"

struct liq_attr;
struct liq_histogram;

namespace render {

class Animation {
public:
    Animation();
    ~Animation();

    // Frames are kept compressed until `write_gif`, and every few are sampled for the palette.
    void add_frame(const Image& frame);
    std::size_t frame_count() const { return frames_.size(); }

    // `progress(done, total)` after each frame written. Each frame after the first stores only
    // what changed since the one before, the rest transparent.
    bool write_gif(const std::string& path, int frame_delay_cs, std::string& error,
                   const std::function<void(std::size_t, std::size_t)>& progress = {});

private:
    int width_ = 0, height_ = 0;
    std::vector<std::vector<unsigned char>> frames_;    // zlib-compressed RGBA
    liq_attr* attr_;
    liq_histogram* histogram_;   // of the frames sampled for the palette
    void sample(std::vector<unsigned char>& rgba);
};

}  // namespace render
