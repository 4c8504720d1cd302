// Paints the default panel's background from its panel.cfg: a Soviet cockpit's blue-green
// panel above a darker console, and what two gauges leave to the panel because they draw only
// their moving part: the 300 km/h airspeed dial under Sarnby's needle, and the radar's case
// round Pelorix's round picture. Both are placed from the gauges' lines, so that moving a
// gauge in panel.cfg moves its dial with it.
//
//   default_panel_background PANEL.cfg FILE.bmp
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Pelorix_geometry.h"
#include "Sarnby_geometry.h"
#include "host/core/panel_config.h"
#include "paint/paint.h"
#include "tools/artgen/bitmap.h"

namespace {

using namespace paint;

constexpr int panel_width = 1100, panel_height = 560;
constexpr double console_top = 334;                      // where the console's sheet begins
const Colour console_green = darker(panel_green, 0.25);

// Both gauges' faces are this wide in their own pixels.
constexpr double sarnby_face_px = 315, pelorix_face_px = 131;

struct Placed {
    double x = 0, y = 0, width = 0;
};

const host::PanelGaugeEntry* find_gauge(const host::PanelConfig& config, const std::string& module) {
    for (const auto& window : config.windows)
        for (const auto& gauge : window.gauges)
            if (gauge.module == module) return &gauge;
    return nullptr;
}

// The gauge's place on the background; its width is the line's, or `face_px` without one.
Placed place(const host::PanelConfig& config, const host::PanelGaugeEntry& gauge, double face_px) {
    const auto& window = config.windows.front();
    const double px_per_unit = panel_width / window.size_mm_width.value_or(panel_width);
    return {gauge.x * px_per_unit, gauge.y * px_per_unit, gauge.width.value_or(face_px) * px_per_unit};
}

// The 300 km/h dial in the needle's own pixels (the caller scales them to the drawn size):
// km/h marks on the needle's scale of knots, 0 at the top, one turn for 188 knots, so that 300
// km/h stands at 310 degrees and the last stretch of the circle stays blank.
void paint_airspeed_300_dial(cairo_t* cr, double drawn_px) {
    const ArcScale knots(sarnby::needle_pivot, sarnby::airspeed_scale);
    const Point pivot = knots.pivot();
    constexpr double kmh_per_kt = 1.852;
    dial_face(cr, {.centre = pivot, .outer_radius = 155, .opening_radius = 141,
                   .flange = Rect{0, 0, sarnby_face_px, sarnby_face_px}});
    std::vector<double> every_10, every_50;
    for (int kmh = 0; kmh <= 300; kmh += 10) (kmh % 50 == 0 ? every_50 : every_10).push_back(kmh / kmh_per_kt);
    arc_marks(cr, knots, every_10, {.outer_radius = 134, .length = 13, .width = 3.2});
    arc_marks(cr, knots, every_50, {.outer_radius = 134, .length = 24, .width = 5.5});
    std::vector<Numeral> numerals;
    for (int kmh = 50; kmh <= 300; kmh += 50) numerals.push_back({kmh / kmh_per_kt, std::to_string(kmh)});
    const Font numeral = numeral_font(legible_size_px(numeral_font(30), sarnby_face_px, drawn_px, 6));
    arc_numerals(cr, knots, numerals, {.font = numeral, .inner_edge_radius = 104});
    const Font caption = caption_font(legible_size_px(caption_font(20), sarnby_face_px, drawn_px, 6));
    text(cr, "КМ/Ч", {pivot.x, pivot.y + 52}, caption, letter_white);
    face_cap(cr, pivot, sarnby::needle_bar_first_column - sarnby::needle_image_pivot.x);
}

// The radar's case: a flange, a bezel round the 101-pixel window, four screws (gauge pixels).
void paint_radar_case(cairo_t* cr) {
    const Point centre{pelorix::window_position.x + 50.5, pelorix::window_position.y + 50.5};
    round_case(cr, {.centre = centre, .outer_radius = 60, .opening_radius = 51.5,
                    .flange = Rect{0, 0, pelorix_face_px, pelorix_face_px}});
    cairo_arc(cr, centre.x, centre.y, 51.5, 0, 2 * M_PI);
    set_source(cr, ink_black);
    cairo_fill(cr);
}

// Paints `paint_at` in the gauge's own pixels, scaled to where panel.cfg draws it.
template <typename Painter>
void at_gauge(cairo_t* cr, const Placed& placed, double face_px, Painter paint_at) {
    cairo_save(cr);
    cairo_translate(cr, placed.x, placed.y);
    cairo_scale(cr, placed.width / face_px, placed.width / face_px);
    paint_at();
    cairo_restore(cr);
}

void caption_above(cairo_t* cr, std::string_view words, double centre_x, double bottom_y) {
    const Font font = caption_font(11);
    text(cr, words, {centre_x, bottom_y - measure(cr, words, font).height / 2}, font, letter_white);
}

void paint_panel(cairo_t* cr, const host::PanelConfig& config) {
    plate(cr, {0, 0, panel_width, console_top}, 0, panel_green, 2.5);
    plate(cr, {0, console_top, panel_width, panel_height - console_top}, 0, console_green, 2.5);
    for (const Point at : {Point{10, 10}, Point{panel_width - 10, 10}, Point{10, console_top - 10},
                           Point{panel_width - 10, console_top - 10}, Point{10, console_top + 10},
                           Point{panel_width - 10, console_top + 10}, Point{10, panel_height - 10},
                           Point{panel_width - 10, panel_height - 10}})
        screw(cr, at, 4, 30);

    if (const auto* gauge = find_gauge(config, "Sarnby")) {
        const Placed placed = place(config, *gauge, sarnby_face_px);
        at_gauge(cr, placed, sarnby_face_px, [&] { paint_airspeed_300_dial(cr, placed.width); });
    }
    if (const auto* gauge = find_gauge(config, "Pelorix")) {
        const Placed placed = place(config, *gauge, pelorix_face_px);
        at_gauge(cr, placed, pelorix_face_px, [&] { paint_radar_case(cr); });
    }
    // The console's sections, lettered on the sheet above their gauges.
    const struct {
        const char* module;
        const char* gauge;
        const char* words;
        double face_px;
    } sections[] = {{"Brenholt", "COM_1", "УКВ РАДИО", 200}, {"Brenholt", "ADF", "АРК", 396},
                    {"Brenholt", "PultGMK", "ПУЛЬТ ГМК", 287}, {"Velmora", "Velmora", "АВТОПИЛОТ", 167}};
    for (const auto& section : sections)
        for (const auto& window : config.windows)
            for (const auto& gauge : window.gauges)
                if (gauge.module == section.module && gauge.gauge == section.gauge) {
                    const Placed placed = place(config, gauge, section.face_px);
                    caption_above(cr, section.words, placed.x + placed.width / 2, placed.y - 3);
                }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: default_panel_background PANEL.cfg FILE.bmp\n";
        return 2;
    }
    try {
        host::PanelConfig config;
        std::string error;
        if (!host::read_panel_config(argv[1], config, error) || config.windows.empty())
            throw std::runtime_error(error.empty() ? std::string(argv[1]) + ": no window" : error);
        Canvas canvas(panel_width, panel_height);
        paint_panel(canvas.cr(), config);
        const std::vector<std::uint8_t> bmp = artgen::encode_bmp(quantise(canvas, 8));
        std::ofstream file(argv[2], std::ios::binary);
        file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "default_panel_background: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
