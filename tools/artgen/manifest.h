// A module's resource manifest, modules/<Module>/resources.manifest: every bitmap and sound of
// the module, stated once. Everything else is derived from it: the header of ids that the
// module's code includes, the painter registry that artgen is built with, and through artgen
// the native resource directory, the .rc script and the list the Win32 check reads.
//
// One resource a line, '#' to the end of the line is a comment:
//   bitmap <id-or-name> <symbol> size=<W>x<H> bits=<8|4> painter=<function>
//   sound  <id-or-name> <symbol> painter=<function> [rate=<Hz>] [bits=<8|16>]
//          [channels=<1|2>] [loop=<whole|none|FIRST-LAST>]
// An id is decimal (1 to 65535); a name is an identifier, stored as written (Windows finds it
// in any case). <symbol> is the constant the generated header gives the module's code;
// <function> is a painter in namespace <module in lower case>::art. A sound's format and loop,
// where stated, are applied to what the painter paints; FIRST and LAST are sample frames, LAST
// included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/bitmap.h"
#include "tools/artgen/resources.h"

namespace artgen {

enum class LoopRule {
    painter,   // not stated: as the painter leaves it
    none,
    whole,     // from the first frame to the last
    frames,    // loop_first to loop_last
};

struct ManifestEntry {
    ResourceKind kind = ResourceKind::bitmap;
    ResourceKey key;
    std::string symbol;
    std::string painter;
    int width = 0, height = 0, bits = 0;   // bitmaps
    std::uint32_t sample_rate = 0;         // sounds: 0 where the manifest leaves it to the painter
    int sample_bits = 0;
    int channels = 0;
    LoopRule loop = LoopRule::painter;
    std::uint32_t loop_first = 0, loop_last = 0;
    int line = 0;
};

struct Manifest {
    std::string file;
    std::vector<ManifestEntry> entries;
};

// Throws ListError ("FILE:LINE: what is wrong") on the first mistake.
Manifest parse_manifest(std::string_view text, const std::string& file_name);

// The C++ namespace of a module's code and painters: its name in lower case.
std::string module_namespace(std::string_view module);

// The header for the module's code: each resource's id or name, and each bitmap's size as
// <symbol>_width and <symbol>_height in pixels.
std::string generated_header(const Manifest& manifest, std::string_view module);
// The source that builds ModuleArt for the module's artgen: the manifest's text and a pointer
// to each painter it names.
std::string generated_registry(const Manifest& manifest, std::string_view manifest_text,
                               std::string_view module);

// The resource list that tests/win32/check_gau.cmake reads: "<key> bitmap <w> <h> <bits>" and
// "<key> wave - - -", in manifest order.
std::string check_list(const Manifest& manifest);

// ---------------------------------------------------------------------------------------------
// The module's artwork as artgen and the module's tests see it: the manifest and its painters.

struct NamedPainter {
    std::string name;
    BitmapPainter bitmap = nullptr;
    WavePainter wave = nullptr;
};

class ModuleArt {
public:
    // Parses the manifest; throws ListError if it is wrong or names a painter not given.
    ModuleArt(std::string module, std::string manifest_file, std::string_view manifest_text,
              std::vector<NamedPainter> painters);

    const std::string& module() const { return module_; }
    const Manifest& manifest() const { return manifest_; }
    // The entry of bitmap `id`, or of the resource called `name`; throws if there is none.
    const ManifestEntry& bitmap(std::uint32_t id) const;
    const ManifestEntry& find(ResourceKind kind, std::string_view name) const;

    // Paints one resource as the manifest states it. A sound's stated format must be kept by
    // its painter; its stated loop is applied afterwards. Errors name the manifest's line.
    // With `lettering`, the texts the painter drew are put there; with `lettering_drawn` false
    // they are measured and recorded but not drawn (what lies under them).
    IndexedImage paint_bitmap(const ManifestEntry& entry, std::vector<paint::PaintedLettering>* lettering = nullptr,
                              bool lettering_drawn = true) const;
    Wave paint_sound(const ManifestEntry& entry) const;

private:
    const NamedPainter& painter(const ManifestEntry& entry) const;

    std::string module_;
    Manifest manifest_;
    std::vector<NamedPainter> painters_;
};

// Defined by the registry generated from the module's manifest, which the module's artgen
// and its tests are linked with.
const ModuleArt& module_art();

}  // namespace artgen
