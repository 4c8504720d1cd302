// The two forms a module's resources ship in: the native resource directory
// (host/core/resource_directory.h) and a Windows resource script for windres.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/art.h"

namespace artgen {

// "FILE:LINE: what is wrong", or "FILE: ..." when no one line is to blame.
struct ListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "bitmap 4096", "wave NAME": how messages name a resource.
std::string describe(ResourceKind kind, const ResourceKey& key);
// "4096.bmp", "NAME.wav": the file beside resources.rc.
std::string file_name(ResourceKind kind, const ResourceKey& key);

// RIFF WAVE: "fmt " (PCM), "data", and "smpl" when the wave loops.
std::vector<std::uint8_t> encode_wave(const Wave& wave);

struct PackedResource {
    ResourceKind kind;
    ResourceKey key;
    std::vector<std::uint8_t> data;   // a bitmap's DIB, a wave's whole file
    // A bitmap's smallest painted capitals or numerals, pixels tall; 0 without lettering.
    double smallest_lettering_px = 0;
};

// Entries in the given order; each resource's data starts on a 4-byte boundary. A numbered
// bitmap with lettering is followed by its lettering record (host/core/resource_directory.h);
// the resource script leaves it out.
std::vector<std::uint8_t> pack_directory(const std::vector<PackedResource>& resources);
std::string resource_script(const std::vector<PackedResource>& resources);

}  // namespace artgen
