// The panel configuration (panel.cfg): the windows of a panel, their backgrounds, and which
// gauges each shows, where and at what size.
//
//   [Window Titles]
//   Window00=Main panel
//   [Window00]
//   file=background.bmp          background bitmap, in the panel folder
//   size_mm=640                  the window's width in the units of the positions below
//   visible=1
//   gauge00=Oskavel!Oskavel, 20, 30, 150     Module!Gauge, x, y[, width[, height]]
//   gauge01=Pelorix, 200, 30                 Module alone: its first gauge
//
// `//` and `;` start comments; keys and section names are case-insensitive; unknown sections
// and keys are ignored. A position or size converts to pixels as value * background width /
// size_mm. A missing width draws the gauge `default_size` pixels of the background wide (at
// scale 1), as the platform does; a missing height keeps the proportions of the gauge's bitmap.
// A background is judged by its header before it is read: one larger than the host draws
// (max_bitmap_side_px a side) is refused with its size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "panel_host.h"

namespace host {

struct PanelGaugeEntry {
    std::string key;                        // "gauge00"
    int line = 0;
    std::string module;
    std::string gauge;                      // empty: the module's first gauge
    double x = 0, y = 0;                    // size_mm units
    std::optional<double> width, height;    // size_mm units
};

struct PanelWindowEntry {
    std::string section;                    // "Window00"
    int line = 0;                           // of the section header
    std::string title;                      // from [Window Titles], else the section name
    std::string file;                       // empty: no background
    int file_line = 0;
    std::optional<double> size_mm_width, size_mm_height;
    bool visible = true;
    std::vector<PanelGaugeEntry> gauges;    // in file order, which is drawing order
};

struct PanelConfig {
    std::string path;                       // the file, as errors name it
    std::string dir;                        // the panel folder
    std::vector<PanelWindowEntry> windows;  // in file order
};

// Errors read "PATH:LINE: what is wrong".
bool parse_panel_config(const std::string& path, const std::string& text, PanelConfig& config,
                        std::string& error);
// `path` names a panel folder (its panel.cfg is read) or the file itself; config.path is the
// file. With `text`, the file's bytes go there too (what an editor writes back).
bool read_panel_config(const std::string& path, PanelConfig& config, std::string& error,
                       std::string* text = nullptr);

// Where a panel's modules are looked up: its own folder, then `gauge_dirs` in order.
std::vector<std::string> panel_module_dirs(const PanelConfig& config,
                                           const std::vector<std::string>& gauge_dirs);

struct PlacedGauge {
    GaugeInstance* instance = nullptr;
    std::int32_t x = 0, y = 0, width = 0, height = 0;   // window pixels
};

struct PanelWindow {
    std::string title;
    bool visible = true;
    std::int32_t width = 0, height = 0;
    std::shared_ptr<const Bitmap> background;            // null: none
    std::vector<PlacedGauge> gauges;
    double pixels_per_unit = 1;                          // of the window's size_mm units
};

struct Panel {
    std::vector<PanelWindow> windows;
};

// Loads each window's background, creates its gauges in `host` (instances named
// "Window00.gauge00") and places them in pixels. With `problems`, a gauge line that cannot be
// created or placed is told there ("PATH:LINE: ...") and left out, and the rest opens (what a
// check of the panel judges); without, it fails the whole panel.
bool open_panel(PanelHostCore& host, const PanelConfig& config, Panel& panel, std::string& error,
                std::vector<std::string>* problems = nullptr);

// What a line's position or size in size_mm units is in pixels: rounded, and saturated at the
// integer's limits (the checks then refuse the value).
std::int32_t panel_units_to_pixels(double units, double pixels_per_unit);
// The height that keeps a bitmap's proportions at `width_px` (the width itself without a bitmap).
std::int32_t proportional_height_px(std::int32_t width_px, std::int32_t bitmap_width_px,
                                     std::int32_t bitmap_height_px);

// Every instance of `host` at its own size, side by side in creation order, top-aligned,
// `gap_px` apart, on no background: the panel of a scenario.
Panel panel_of_instances(const PanelHostCore& host, std::int32_t gap_px);

}  // namespace host
