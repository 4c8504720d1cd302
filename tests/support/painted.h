// A bitmap of the module under test as its artgen writes it: painted by the module's painter
// at the size and depth its manifest states; and how tall its lettering stands.
#pragma once

#include <cstdint>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/manifest.h"

inline paint::IndexedImage painted(std::uint32_t id) {
    const artgen::ModuleArt& art = artgen::module_art();
    return art.paint_bitmap(art.bitmap(id));
}

// A box of a painted bitmap, in its pixels.
struct PaintedBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// How tall the ink stands inside `box` of a painted bitmap, first row to last, where ink is
// every pixel `is_ink` accepts; 0 where there is none.
template <class IsInk>
int ink_height_px(const paint::IndexedImage& image, PaintedBox box, IsInk is_ink) {
    int top = -1, bottom = -1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (is_ink(image.at(x, y))) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A caption or numeral of a painted bitmap: the box that holds it alone.
struct Lettering {
    const char* text = "";
    PaintedBox box;
};

struct LetteringHeight {
    const char* text = "";
    double drawn_px = 0;   // how tall its ink stands where the bitmap is drawn that wide
};

// The lowest of `lettering` where the bitmap is drawn `drawn_width_px` wide.
template <class IsInk>
LetteringHeight lowest_lettering(const paint::IndexedImage& image, std::span<const Lettering> lettering,
                                 double drawn_width_px, IsInk is_ink) {
    LetteringHeight lowest{"", 1e9};
    for (const Lettering& l : lettering) {
        const double drawn_px = ink_height_px(image, l.box, is_ink) * drawn_width_px / image.width;
        if (drawn_px < lowest.drawn_px) lowest = {l.text, drawn_px};
    }
    return lowest;
}

// The first radius, from `from` out to `to`, at which ink lies under a needle resting at
// `bearing_deg` from `pivot`, `half_width_px` either side of its axis; -1 where none does.
template <class IsInk>
double ink_under_needle(const paint::IndexedImage& image, paint::Point pivot, double bearing_deg, double from,
                        double to, double half_width_px, IsInk is_ink) {
    for (double r = from; r < to; r += 0.5)
        for (double side = -half_width_px; side <= half_width_px; side += 0.5) {
            const paint::Point p = paint::polar(paint::polar(pivot, bearing_deg, r), bearing_deg + 90, side);
            if (is_ink(image.at(int(p.x), int(p.y)))) return r;
        }
    return -1;
}

struct RecordedLetteringHeight {
    std::string text;
    double drawn_px = 0;   // how tall its ink stands where the bitmap is drawn that wide
};

// The lowest of the texts the painter of bitmap `id` records, measured in the painted bitmap
// inside each text's box (grown by a pixel), where the bitmap is drawn `drawn_width_px` wide.
template <class IsInk>
RecordedLetteringHeight lowest_recorded_lettering(std::uint32_t id, double drawn_width_px, IsInk is_ink) {
    const artgen::ModuleArt& art = artgen::module_art();
    std::vector<paint::PaintedLettering> recorded;
    const paint::IndexedImage image = art.paint_bitmap(art.bitmap(id), &recorded);
    RecordedLetteringHeight lowest{"", 1e9};
    for (const paint::PaintedLettering& l : recorded) {
        if (l.text.find_first_not_of(" .,-/") == std::string::npos) continue;
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const paint::Point p : l.box_corners)
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        const int x0 = std::max(0, int(left) - 1), y0 = std::max(0, int(top) - 1);
        const int x1 = std::min(image.width, int(right) + 2), y1 = std::min(image.height, int(bottom) + 2);
        const double drawn_px = ink_height_px(image, {x0, y0, x1 - x0, y1 - y0}, is_ink) * drawn_width_px / image.width;
        if (drawn_px < lowest.drawn_px) lowest = {l.text, drawn_px};
    }
    return lowest;
}
