// The navigation radar display's artwork.
#include <numbers>

#include "paint/paint.h"
#include "paint/painter.h"

namespace pelorix::art {

using namespace paint;

// The face draws nothing; one near-black pixel keeps it from being empty.
void paint_face(Canvas& c) {
    cairo_rectangle(c.cr(), 65, 65, 1, 1);
    c.set_colour(near_black);
    cairo_fill(c.cr());
}

// The orange radar field with the white target dot, 13 pixels across, on the middle
// pixel (127,127): pixels 121 to 133 both ways. Hard edges keep the two colours exact.
void paint_texture(Canvas& c) {
    cairo_t* cr = c.cr();
    c.set_colour({237, 138, 79});
    cairo_paint(cr);
    c.set_colour({247, 247, 247});
    for (int y = 121; y <= 133; ++y)
        for (int x = 121; x <= 133; ++x)
            if ((x - 127) * (x - 127) + (y - 127) * (y - 127) <= 42)   // within 6.5 pixels
                cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
}

// The window, a disc 101 pixels across in near-black with pure black corners, and faint
// ticks every 10 pixels along both diameters, four each side of the centre: the scale of a
// range ring, each tick one whole pixel column (or row) wide, 5 pixels long across its line.
void paint_window(Canvas& c) {
    cairo_t* cr = c.cr();
    const Point centre = pixel_centre(50, 50);
    // A hard edge: the window cuts the field exactly where it is painted.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_arc(cr, centre.x, centre.y, 50.5, 0, 2 * std::numbers::pi);
    c.set_colour(near_black);
    cairo_fill(cr);
    cairo_restore(cr);
    const gauge::NonlinearityPoint horizontal[] = {{10, 50, -40, {}}, {90, 50, 40, {}}};
    const gauge::NonlinearityPoint vertical[] = {{50, 10, -40, {}}, {50, 90, 40, {}}};
    const double ticks[] = {-40, -30, -20, -10, 10, 20, 30, 40};
    const paint::MarkStyle faint{.length = 5, .width = 1, .colour = {72, 72, 72}};
    paint::line_marks(cr, paint::LineScale(horizontal), ticks, -2.5, faint);
    paint::line_marks(cr, paint::LineScale(vertical), ticks, -2.5, faint);
}

}  // namespace pelorix::art
