// The 300 km/h airspeed needle's artwork: an all-black face, which the host leaves undrawn, and
// the needle, which turns over the dial the panel paints beneath the gauge.
#include "modules/Sarnby/Sarnby_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace sarnby::art {

// 4096: every pixel pure black, so nothing of the face is drawn.
void paint_face(paint::Canvas&) {}

// 8192: the needle, pointing right from its pivot (12,12): nothing up to column 23, then a
// white bar to about column 105 and a thin tip to the right end. The pivot and hub belong to
// the dial beneath.
void paint_needle(paint::Canvas& c) {
    const paint::Point pivot = paint::pixel_centre(needle_image_pivot);
    paint::bar_needle(c.cr(), pivot,
                      {.start = needle_bar_first_column - pivot.x, .bar_end = 106 - pivot.x, .bar_width = 11,
                       .length = c.width() - pivot.x, .tip_width = 5, .edge = paint::dial_black});
}

}  // namespace sarnby::art
