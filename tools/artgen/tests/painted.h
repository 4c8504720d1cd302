// A registered module's bitmap as artgen would write it.
#pragma once

#include <stdexcept>
#include <string>

#include "tools/artgen/bitmap.h"

namespace artgen {

// Goes from registered painter to canvas to quantise, using the size and depth the painter
// declares. Throws if the module or the id is unknown.
inline IndexedImage painted(const char* module_name, std::uint32_t id) {
    const RegisteredModule* module = find_module(module_name);
    if (!module) throw std::runtime_error(std::string(module_name) + " has no painters");
    for (const Painter& p : module->painters) {
        // The key's name must be empty, so named bitmaps cannot be reached through this function.
        if (p.kind != ResourceKind::bitmap || p.key != ResourceKey{id, {}}) continue;
        Canvas canvas(p.width, p.height);
        p.paint_bitmap(canvas);
        return quantise(canvas, p.bits);
    }
    throw std::runtime_error(std::string(module_name) + " paints no bitmap " + std::to_string(id));
}

}  // namespace artgen
