// The communication radio's panel COM_1: a dark panel, one window over four digit drums between
// a printed 1 and a printed 0 with the decimal point, the two tuning knobs, a centre knob and a
// two-position toggle.
#include <array>
#include <string>

#include "modules/Brenholt/radio_geometry.h"
#include "paint/paint.h"
#include "paint/painter.h"

namespace brenholt::art {

using namespace paint;
namespace geo = brenholt::radio;

namespace {

const Colour panel_grey{46, 49, 52};
constexpr double panel_width = 200, panel_height = 93;

// Each drum shows through a window 9 pixels wide in the middle of its 11, rows 14.5 to 30.5 of
// its 45: one digit and a sliver of its neighbours.
constexpr double drum_opening_top = geo::drum_reading_row - 8, drum_opening_height = 16;
constexpr double drum_opening_left = 1, drum_opening_width = 9;

// The whole reading on the panel: the printed 1, the four drums, the point and the printed 0.
const double reading_y = geo::mhz_tens_drum_corner.y + geo::drum_reading_row;
const Rect reading_window{70, reading_y - 9, 66, 18};

const Point mhz_knob{48, 55.5}, khz_knob{156, 55.5}, centre_knob{96, 74};
constexpr double tuning_knob_radius = 16, centre_knob_radius = 10;

Font drum_font() { return numeral_font(legible_size_px(numeral_font(13), panel_width, geo::com_default_size)); }

}  // namespace

// 13824: the panel, and in its window the printed 1, the point and the 0 between the drums.
void paint_com_base(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, panel_width, panel_height}, 6, panel_grey, 2);
    rounded_rect_path(cr, reading_window, 2);
    set_source(cr, dial_black);
    cairo_fill(cr);
    const double x0 = reading_window.x;
    const DrumWindowCell cells[] = {
        {geo::mhz_tens_drum_corner.x - x0, "1"},
        {double(geo::mhz_units_drum_corner.x - geo::mhz_tens_drum_corner.x), ""},
        {double(geo::drum_width), ""},
        {double(geo::khz_tens_drum_corner.x - geo::mhz_units_drum_corner.x - geo::drum_width), "."},
        {double(geo::khz_units_drum_corner.x - geo::khz_tens_drum_corner.x), ""},
        {double(geo::drum_width), ""},
        {reading_window.x + reading_window.width - geo::khz_units_drum_corner.x - geo::drum_width, "0"},
    };
    drum_window(cr, reading_window, cells, drum_font());
}

// 13829: the window's frame again, the knobs, the centre knob and the toggle's base.
void paint_com_overlay(Canvas& c) {
    cairo_t* cr = c.cr();
    for (Point p : {Point{7, 7}, Point{193, 7}, Point{7, 86}, Point{193, 86}}) screw(cr, p, 3.5, 40);
    knob(cr, mhz_knob, tuning_knob_radius, case_black, 22);
    knob(cr, khz_knob, tuning_knob_radius, case_black, 22);
    knob(cr, centre_knob, centre_knob_radius, case_black, 16);
}

// 13840, 13845, 13856, 13861: a drum, 9 at the top down to 0, with the 0 above and the 9 below
// that a real drum shows past its ends.
void paint_com_drum(Canvas& c) {
    std::array<std::string, 12> labels;
    for (int row = 0; row < 12; ++row) labels[std::size_t(row)] = std::to_string((10 - row + 10) % 10);
    drum_strip(c.cr(), {0, 0, double(geo::drum_width), double(geo::drum_height)}, labels, geo::drum_pitch,
               drum_font());
}

// 13841, 13846, 13857, 13862: a drum's window.
void paint_com_drum_window(Canvas& c) {
    cairo_rectangle(c.cr(), drum_opening_left, drum_opening_top, drum_opening_width, drum_opening_height);
    set_source(c.cr(), ink_black);
    cairo_fill(c.cr());
}

// 13904: the front over the drums: the window's frame, open (black) where the reading shows.
void paint_com_front(Canvas& c) {
    cairo_t* cr = c.cr();
    window_frame(cr, reading_window, 2, 2.5, case_black, 0);
    rounded_rect_path(cr, reading_window, 2);
    c.fill_transparent();
}

// 13920, 13921: the toggle, lever down and up.
void paint_com_switch_down(Canvas& c) { toggle_switch(c.cr(), {9, 18}, 16, TogglePosition::down); }
void paint_com_switch_up(Canvas& c) { toggle_switch(c.cr(), {9, 18}, 16, TogglePosition::up); }

}  // namespace brenholt::art
