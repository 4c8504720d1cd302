// What a panel builder checks before copying a panel into the simulator: every gauge's module
// and gauge found, every gauge inside its window's background and clear of the others, no
// gauge drawn too small to read (its strings' text, or the lettering painted on its bitmaps),
// no window without a background or gauges.
#pragma once

#include <string>
#include <vector>

#include "panel_config.h"

namespace host {

// Each finding reads "PATH:LINE: what is wrong", PATH being the panel.cfg as `config` names it.
// Every module file it loaded goes to `module_files` (loading a module runs its code).
std::vector<std::string> check_panel(const PanelConfig& config, const std::vector<std::string>& gauge_dirs,
                                     std::vector<std::string>* module_files = nullptr);

// Overlapping pairs of gauges listed in one window; the rest are counted in one finding.
inline constexpr std::size_t max_overlaps_listed = 100;

// The findings that need no module: no window, a window without a background or without gauges.
std::vector<std::string> check_windows(const PanelConfig& config);
// The findings on gauges already placed: a gauge beyond its background, drawn too small to read,
// overlapping another. `panel`'s window w is config.windows[w], and lines_of[w][k] the line of its
// gauge k. check_panel judges with it, and so does a live editor after every edit.
std::vector<std::string> check_placed_gauges(const PanelConfig& config, const Panel& panel,
                                             const std::vector<std::vector<const PanelGaugeEntry*>>& lines_of);
// Findings in the order of the file's lines.
void sort_by_line(const PanelConfig& config, std::vector<std::string>& findings);

// The least height, in panel pixels, at which the text of a gauge's string stays legible.
inline constexpr double least_legible_text_box_px = 8;
// The least height, in panel pixels, of the capitals and numerals painted on a gauge's bitmaps.
inline constexpr double least_legible_lettering_px = 5;

}  // namespace host
