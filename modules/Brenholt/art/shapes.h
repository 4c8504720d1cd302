// Small shapes the module's painters share.
#pragma once

#include <cmath>

#include "framework/gauge.h"
#include "paint/paint.h"

namespace brenholt::art {

// A pixel box as the rectangle it covers, and a pixel's top left corner.
inline paint::Rect covered(gauge::PixelBox box) {
    return {double(box.x), double(box.y), double(box.width), double(box.height)};
}
inline paint::Point corner(gauge::PixelPoint p) { return {double(p.x), double(p.y)}; }

inline void fill_circle(cairo_t* cr, paint::Point c, double r, paint::Colour colour) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    paint::set_source(cr, colour);
    cairo_fill(cr);
}

}  // namespace brenholt::art
