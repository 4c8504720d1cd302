// A bitmap of the module under test as its artgen writes it: painted by the module's painter
// at the size and depth its manifest states.
#pragma once

#include <cstdint>

#include "tools/artgen/manifest.h"

inline artgen::IndexedImage painted(std::uint32_t id) {
    const artgen::ModuleArt& art = artgen::module_art();
    return art.paint_bitmap(art.bitmap(id));
}
