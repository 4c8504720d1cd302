// A bitmap of the module under test as its artgen writes it: painted by the module's painter
// at the size and depth its manifest states; and how tall its lettering stands.
#pragma once

#include <cstdint>

#include "tools/artgen/manifest.h"

inline artgen::IndexedImage painted(std::uint32_t id) {
    const artgen::ModuleArt& art = artgen::module_art();
    return art.paint_bitmap(art.bitmap(id));
}

// A box of a painted bitmap, in its pixels.
struct PaintedBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// How tall the ink stands inside `box` of a painted bitmap, first row to last, where ink is
// every pixel `is_ink` accepts; 0 where there is none. With the width a panel draws the bitmap
// at, this is how tall a caption or numeral reads there.
template <class IsInk>
int ink_height_px(const artgen::IndexedImage& image, PaintedBox box, IsInk is_ink) {
    int top = -1, bottom = -1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (is_ink(image.at(x, y))) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}
