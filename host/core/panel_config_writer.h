// panel.cfg written back after its gauges were placed anew, as a panel builder would edit it by
// hand: every line kept byte for byte (comments, order, spacing, sections and keys this host
// does not know, line endings, the file's code page) except the lines of the gauges that moved,
// were resized, added or removed; and in those, only the numbers that changed, in the window's
// size_mm units with no more decimals than the pixel needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel_config.h"

namespace host {

// A gauge as an editor leaves it.
struct GaugePlacement {
    int source_line = 0;                       // its line in the file as read; 0: added
    std::string module, gauge;                 // what an added line names
    std::int32_t x_px = 0, y_px = 0, width_px = 0, height_px = 0;   // window pixels
    // What a line without a width stands for (its default_size), and the bitmap whose
    // proportions a line without a height keeps.
    std::int32_t default_width_px = 0;
    std::int32_t bitmap_width_px = 0, bitmap_height_px = 0;
};

struct WindowPlacement {
    double pixels_per_unit = 1;                // background pixels a size_mm unit
    std::vector<GaugePlacement> gauges;        // those of the file in file order, then the added
};

struct WrittenPanelConfig {
    std::string text;
    // Each gauge's line in `text` (from 1), as `windows` lists them.
    std::vector<std::vector<int>> gauge_lines;
};

// `windows` follows config.windows one for one; `text` is what `config` was parsed from. A
// gauge of the file that `windows` no longer lists loses its line; added gauges get the next
// free keys of their window, after its last gauge line, written in the style of its other lines.
WrittenPanelConfig write_panel_config(const std::string& text, const PanelConfig& config,
                                      const std::vector<WindowPlacement>& windows);

// The pixels as size_mm units, as a person writes them: the fewest decimals that still convert
// back to the same pixel ("20", "12.5").
std::string panel_units_text(std::int32_t pixels, double pixels_per_unit);

// Saves an edited panel.cfg in place of `path`, whose bytes when it was read were `read_text`:
// refused, with `changed_on_disk` set, when the file no longer holds them (someone else edited
// it meanwhile); otherwise the previous file is kept as PATH.bak and the new one written whole
// or not at all (write_file_atomically). Errors name the file.
bool save_panel_config(const std::string& path, const std::string& read_text, const std::string& new_text,
                       bool& changed_on_disk, std::string& error);

}  // namespace host
