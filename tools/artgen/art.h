// The art tool's names for what it paints: the painting API is paint's (paint/painter.h), and a
// resource is a bitmap or a sound, named by a number or by a name.
#pragma once

#include <cstdint>
#include <string>

#include "paint/painter.h"

namespace artgen {

using paint::BitmapPainter;
using paint::Canvas;
using paint::Point;
using paint::Wave;
using paint::WavePainter;
using Rgb = paint::Colour;
using paint::near_black;
using paint::transparent_black;

enum class ResourceKind { bitmap, wave };

// A numeric id, or a name when `name` is not empty.
struct ResourceKey {
    std::uint32_t id = 0;
    std::string name;
    bool operator==(const ResourceKey&) const = default;
    std::string text() const { return name.empty() ? std::to_string(id) : name; }
};

}  // namespace artgen
