// Whether a module's lettering keeps clear of everything else painted: every caption and numeral
// inside its bitmap, and nothing but plain ground under it (no rim, screw, tick, plate edge or
// other mark). Each bitmap is painted twice by its painter, once as the module ships it and once
// with its texts recorded but not drawn; under each text's ink box, grown by a margin, the second
// painting must be one colour give or take `contrast` per channel (soft shading passes, an edge
// does not).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/art.h"
#include "tools/artgen/manifest.h"

struct LetteringRule {
    double margin_px = 1.5;   // the ground that must be plain round the ink
    int contrast = 24;      // per channel, against the ground's most common colour
    // Texts engraved on a part on purpose (a type label in a bezel's ring, a scale on a knob's
    // skirt): only kept inside the bitmap.
    std::set<std::string> engraved;
    // Strips seen through a window (a tape, whose labels run off its ends): lettering wholly
    // inside them is not asked for.
    std::set<std::uint32_t> strips;
    // Bitmaps drawn beneath a bitmap at the same place (an overlay's plate), nearest first:
    // its lettering keeps clear of what they show too.
    std::map<std::uint32_t, std::vector<std::uint32_t>> under;
};

// One line for each text that meets something: "bitmap 4096 "РВ-УМ": ... at (x, y)".
inline std::vector<std::string> lettering_clashes(const artgen::ManifestEntry& entry, const LetteringRule& rule = {}) {
    const artgen::ModuleArt& art = artgen::module_art();
    std::vector<paint::PaintedLettering> lettering;
    artgen::IndexedImage ground = art.paint_bitmap(entry, &lettering, false);
    // What shows through where the bitmap itself paints nothing.
    std::vector<artgen::Rgb> seen(std::size_t(ground.width) * ground.height);
    std::vector<bool> shown(seen.size(), false);
    for (int y = 0; y < ground.height; ++y)
        for (int x = 0; x < ground.width; ++x)
            if (!ground.undrawn(x, y)) seen[std::size_t(y) * ground.width + x] = ground.at(x, y), shown[std::size_t(y) * ground.width + x] = true;
    if (entry.key.name.empty() && rule.under.count(entry.key.id))
        for (std::uint32_t id : rule.under.at(entry.key.id)) {
            const artgen::IndexedImage below = art.paint_bitmap(art.bitmap(id));
            for (int y = 0; y < std::min(ground.height, below.height); ++y)
                for (int x = 0; x < std::min(ground.width, below.width); ++x) {
                    const std::size_t i = std::size_t(y) * ground.width + x;
                    if (!shown[i] && !below.undrawn(x, y)) seen[i] = below.at(x, y), shown[i] = true;
                }
        }
    auto ground_at = [&](int x, int y) { return seen[std::size_t(y) * ground.width + x]; };
    std::vector<std::string> clashes;
    std::set<std::string> reported;   // a text on an arc is recorded a letter at a time: one line each
    const std::string bitmap = "bitmap " + entry.key.text() + " \"";
    for (const paint::PaintedLettering& l : lettering) {
        if (l.text.find_first_not_of(" .,") == std::string::npos) continue;   // a point has no box to keep clear
        if (reported.count(l.text)) continue;
        const paint::Point c0 = l.box_corners[0], c1 = l.box_corners[1], c3 = l.box_corners[3];
        const double length = paint::distance(c0, c1), height = paint::distance(c0, c3);
        if (length <= 0 || height <= 0) continue;
        const paint::Point u{(c1.x - c0.x) / length, (c1.y - c0.y) / length};
        const paint::Point v{(c3.x - c0.x) / height, (c3.y - c0.y) / height};
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const paint::Point p : l.box_corners) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        const bool strip = entry.key.name.empty() && rule.strips.count(entry.key.id);
        // Ink within a pixel of the edge reads as cut off there.
        const double edge = std::min(1.0, rule.margin_px);
        if (!strip && (left < edge || top < edge || right > ground.width - edge || bottom > ground.height - edge)) {
            clashes.push_back(bitmap + l.text + "\" reaches the bitmap's edge");
            reported.insert(l.text);
            continue;
        }
        if (rule.engraved.count(l.text)) continue;
        // The pixels whose centres lie in the grown box, and the colours the ground has there.
        std::vector<std::pair<int, int>> under;
        std::map<std::uint32_t, int> counts;
        const double m = rule.margin_px;
        for (int y = std::max(0, int(top - m - 1)); y < std::min(ground.height, int(bottom + m + 2)); ++y)
            for (int x = std::max(0, int(left - m - 1)); x < std::min(ground.width, int(right + m + 2)); ++x) {
                const double dx = x + 0.5 - c0.x, dy = y + 0.5 - c0.y;
                const double s = dx * u.x + dy * u.y, t = dx * v.x + dy * v.y;
                if (s < -m || s > length + m || t < -m || t > height + m) continue;
                under.emplace_back(x, y);
                const artgen::Rgb colour = ground_at(x, y);
                ++counts[std::uint32_t(colour.r) << 16 | colour.g << 8 | colour.b];
            }
        if (under.empty()) continue;
        const std::uint32_t common =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        const artgen::Rgb plain{std::uint8_t(common >> 16), std::uint8_t(common >> 8), std::uint8_t(common)};
        for (const auto& [x, y] : under) {
            const artgen::Rgb colour = ground_at(x, y);
            const int difference = std::max({std::abs(colour.r - plain.r), std::abs(colour.g - plain.g),
                                             std::abs(colour.b - plain.b)});
            if (difference > rule.contrast) {
                clashes.push_back(bitmap + l.text + "\" meets something painted at (" + std::to_string(x) + ", " +
                                  std::to_string(y) + ")");
                reported.insert(l.text);
                break;
            }
        }
    }
    return clashes;
}

// The clashes of every bitmap of the module under test.
inline std::vector<std::string> lettering_clashes_in_every_bitmap(const LetteringRule& rule = {}) {
    std::vector<std::string> clashes;
    for (const artgen::ManifestEntry& entry : artgen::module_art().manifest().entries) {
        if (entry.kind != artgen::ResourceKind::bitmap) continue;
        for (std::string& clash : lettering_clashes(entry, rule)) clashes.push_back(std::move(clash));
    }
    return clashes;
}
