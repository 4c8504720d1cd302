// Animations as GIF files: every frame drawn with one palette that libimagequant chooses from
// the colours of the whole animation, so that a still part of the panel keeps its colours from
// frame to frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image.h"

namespace render {

class Animation {
public:
    Animation();
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Each frame is kept as the box of what changed since the one before, compressed; its
    // colours are counted for the palette as it comes.
    void add_frame(const Image& frame);
    std::size_t frame_count() const { return frames_.size(); }
    // The bytes the frames are kept in, compressed.
    std::size_t kept_bytes() const;

    // `progress(done, total)` after each frame written. Each frame after the first stores only
    // what changed since the one before, the rest transparent. Pixels are shown as they look
    // over black (GIF has no partial transparency).
    bool write_gif(const std::string& path, int frame_delay_cs, std::string& error,
                   const std::function<void(std::size_t, std::size_t)>& progress = {});

    // After write_gif: the mean distance, over every pixel of every frame, between the colour
    // the GIF shows and the frame's own (over black), in 8-bit RGB units (0 to 441).
    double mean_colour_error() const { return mean_colour_error_; }

private:
    struct State;
    struct Kept {
        PixelBox box;
        std::vector<std::uint8_t> packed;   // the box's premultiplied pixels, deflated
    };
    int width_ = 0, height_ = 0;
    std::vector<Kept> frames_;
    std::unique_ptr<State> state_;           // the last frame, colour counts, the compressor
    double mean_colour_error_ = 0;
};

}  // namespace render
