// The entry table of panelview-draw.so, the part of panelview that draws. panelview loads it
// from its own folder only when a command draws, so that commands which draw nothing start
// without the renderer's libraries (cairo, fontconfig, pixman, libpng, giflib...).
#pragma once

#include <cstdint>

extern "C" {

// A command that draws: `panelview NAME ARGS...`. Returns the exit status; `default_gauge_dir`
// is searched after any --gauges folders.
struct PanelviewDrawCommand {
    const char* name;
    int (*run)(int argc, char** argv, const char* default_gauge_dir);
};

struct PanelviewDrawLibrary {
    std::uint32_t version;                     // panelview_draw_library_version
    const PanelviewDrawCommand* commands;      // ends with a row whose name is null
};

}

// Changes whenever the table's layout does, so that a stale library is refused by name.
inline constexpr std::uint32_t panelview_draw_library_version = 2;
inline constexpr const char* panelview_draw_library_file = "panelview-draw.so";
inline constexpr const char* panelview_draw_library_symbol = "panelview_draw_library";
