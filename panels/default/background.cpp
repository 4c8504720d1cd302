// Paints the default panel's background: a Soviet cockpit's blue-green panel with screwed
// corners, and the radar display's case, which its gauge leaves to the panel (the gauge draws
// only its round picture).
//
//   default_panel_background FILE.bmp
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>

#include "tools/artgen/art.h"
#include "tools/artgen/bitmap.h"

namespace {

using namespace artgen;

constexpr int panel_width = 340, panel_height = 190;
// Where panel.cfg puts the radar gauge, and the centre of its window in gauge pixels.
constexpr double radar_x = 190, radar_y = 30, radar_size = 131;
constexpr double radar_window_centre = 65.5, radar_window_radius = 50.5;

void set_rgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void screw(cairo_t* cr, Point at, double radius, double slot_deg) {
    cairo_arc(cr, at.x, at.y, radius + 0.8, 0, 2 * M_PI);
    set_rgb(cr, {20, 30, 32});
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(at.x - radius / 3, at.y - radius / 3, 0, at.x, at.y, radius);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.78, 0.80, 0.78);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.32, 0.34, 0.33);
    cairo_arc(cr, at.x, at.y, radius, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    const Point a = polar(at, slot_deg, radius * 0.9), b = polar(at, slot_deg + 180, radius * 0.9);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, 1.1);
    set_rgb(cr, {28, 30, 30});
    cairo_stroke(cr);
}

void paint_panel(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = panel_width, h = panel_height;

    // The panel: painted sheet, lighter at the top, with a bevelled edge.
    cairo_pattern_t* sheet = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sheet, 0, 76 / 255.0, 128 / 255.0, 130 / 255.0);
    cairo_pattern_add_color_stop_rgb(sheet, 1, 56 / 255.0, 100 / 255.0, 104 / 255.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sheet);
    cairo_fill(cr);
    cairo_pattern_destroy(sheet);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    set_rgb(cr, {34, 62, 66});
    cairo_stroke(cr);
    cairo_move_to(cr, 3, h - 3);
    cairo_line_to(cr, 3, 3);
    cairo_line_to(cr, w - 3, 3);
    cairo_set_line_width(cr, 1);
    set_rgb(cr, {104, 156, 158});
    cairo_stroke(cr);
    for (const Point at : {Point{10, 10}, Point{w - 10, 10}, Point{10, h - 10}, Point{w - 10, h - 10}})
        screw(cr, at, 3.6, 30);

    // The radar's case: a dark square flange, a turned bezel round the window, four screws.
    const double x = radar_x, y = radar_y, s = radar_size;
    rounded_rectangle(cr, x, y, s, s, 9);
    cairo_pattern_t* flange = cairo_pattern_create_linear(x, y, x + s, y + s);
    cairo_pattern_add_color_stop_rgb(flange, 0, 44 / 255.0, 44 / 255.0, 46 / 255.0);
    cairo_pattern_add_color_stop_rgb(flange, 1, 22 / 255.0, 22 / 255.0, 24 / 255.0);
    cairo_set_source(cr, flange);
    cairo_fill(cr);
    cairo_pattern_destroy(flange);
    const Point centre{x + radar_window_centre, y + radar_window_centre};
    const double bezel = radar_window_radius + 7;
    cairo_pattern_t* metal = cairo_pattern_create_linear(centre.x - bezel, centre.y - bezel, centre.x + bezel,
                                                         centre.y + bezel);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.62, 0.63, 0.62);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.18, 0.18, 0.19);
    cairo_arc(cr, centre.x, centre.y, bezel, 0, 2 * M_PI);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    cairo_arc(cr, centre.x, centre.y, radar_window_radius + 2, 0, 2 * M_PI);
    set_rgb(cr, {12, 12, 13});
    cairo_fill(cr);
    for (const Point at : {Point{x + 9, y + 9}, Point{x + s - 9, y + 9}, Point{x + 9, y + s - 9},
                           Point{x + s - 9, y + s - 9}})
        screw(cr, at, 3.8, 60);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: default_panel_background FILE.bmp\n";
        return 2;
    }
    try {
        Canvas canvas(panel_width, panel_height);
        paint_panel(canvas);
        const std::vector<std::uint8_t> bmp = encode_bmp(quantise(canvas, 8));
        std::ofstream file(argv[1], std::ios::binary);
        file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "default_panel_background: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
