// Paints the default panel's background: a Soviet cockpit's blue-green panel with screwed
// corners, and the radar display's case, which its gauge leaves to the panel (the gauge draws
// only its round picture).
//
//   default_panel_background FILE.bmp
#include <exception>
#include <fstream>
#include <iostream>

#include "paint/paint.h"
#include "tools/artgen/art.h"
#include "tools/artgen/bitmap.h"

namespace {

using namespace paint;

constexpr int panel_width = 340, panel_height = 190;
// Where panel.cfg puts the radar gauge, and the centre and radius of its round window in gauge
// pixels (the window is 101 pixels across from gauge pixel 15).
constexpr double radar_x = 190, radar_y = 30, radar_size = 131;
constexpr double radar_window_centre = 65.5, radar_window_radius = 50.5;

void paint_panel(cairo_t* cr) {
    plate(cr, {0, 0, panel_width, panel_height}, 0, panel_green, 2.5);
    for (const Point at : {Point{10, 10}, Point{panel_width - 10, 10}, Point{10, panel_height - 10},
                           Point{panel_width - 10, panel_height - 10}})
        screw(cr, at, 3.6, 30);

    // The radar's case: a black flange, a black-painted bezel round the window, four screws.
    const double x = radar_x, y = radar_y, s = radar_size;
    plate(cr, {x, y, s, s}, 9, case_black, 1.5);
    const Point centre{x + radar_window_centre, y + radar_window_centre};
    bezel(cr, centre, radar_window_radius + 9, radar_window_radius + 1.5, {64, 64, 68});
    cairo_arc(cr, centre.x, centre.y, radar_window_radius + 1.5, 0, 6.283185307179586);
    set_source(cr, ink_black);
    cairo_fill(cr);
    for (const Point at : {Point{x + 9.5, y + 9.5}, Point{x + s - 9.5, y + 9.5}, Point{x + 9.5, y + s - 9.5},
                           Point{x + s - 9.5, y + s - 9.5}})
        screw(cr, at, 4.2, 60);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: default_panel_background FILE.bmp\n";
        return 2;
    }
    try {
        artgen::Canvas canvas(panel_width, panel_height);
        paint_panel(canvas.cr());
        const std::vector<std::uint8_t> bmp = artgen::encode_bmp(artgen::quantise(canvas, 8));
        std::ofstream file(argv[1], std::ios::binary);
        file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "default_panel_background: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
