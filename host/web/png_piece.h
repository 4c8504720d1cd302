// A piece of a frame as a PNG file in memory, written for speed: what the live page is sent.
#pragma once

#include <string>

#include "host/render/image.h"

namespace web {

struct FrameBox {
    int x = 0, y = 0, width = 0, height = 0;   // frame pixels
};

// The box of `frame` (clipped to it) as PNG bytes: RGB where every pixel of it is opaque, RGBA
// (straight alpha) otherwise. Empty if the box holds no pixel.
std::string encode_png_piece(const render::Image& frame, FrameBox box);

}  // namespace web
