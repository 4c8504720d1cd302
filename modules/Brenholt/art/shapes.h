// Small shapes the module's painters share.
#pragma once

#include <cmath>

#include "paint/paint.h"

namespace brenholt::art {

inline void fill_circle(cairo_t* cr, paint::Point c, double r, paint::Colour colour) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    paint::set_source(cr, colour);
    cairo_fill(cr);
}

}  // namespace brenholt::art
