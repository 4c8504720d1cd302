// Small shapes the module's painters share.
#pragma once

#include "framework/gauge.h"
#include "paint/paint.h"

namespace brenholt::art {

// A pixel box as the rectangle it covers, and a pixel's top left corner.
inline paint::Rect covered(gauge::PixelBox box) {
    return {double(box.x), double(box.y), double(box.width), double(box.height)};
}
inline paint::Point corner(gauge::PixelPoint p) { return {double(p.x), double(p.y)}; }

}  // namespace brenholt::art
