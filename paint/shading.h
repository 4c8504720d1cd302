// Helpers the parts share: gradients and paths. Not for painters: they use paint.h.
#pragma once

#include <cairo.h>

#include "paint/paint.h"

namespace paint {

void add_stop(cairo_pattern_t* p, double offset, Colour c, double alpha = 1);
// Makes `p` the source and drops the caller's reference.
void set_pattern(cairo_t* cr, cairo_pattern_t* p);
// A linear gradient along the light: `lit` at the upper left of a circle of `reach` round
// `centre`, `shaded` at its lower right.
cairo_pattern_t* light_diagonal(Point centre, double reach, Colour lit, Colour shaded);
// A white needle or hand: fills the current path (and clears it) in mark_white over an opaque
// rim of `edge` that its anti-aliased edge blends into.
void fill_white_over_rim(cairo_t* cr, Colour edge);
// Fills the ring between two radii with the current source.
void fill_annulus(cairo_t* cr, Point c, double outer, double inner);

}  // namespace paint
