// The resource directory embedded in a native module (<Module>.so), in the ELF section
// ".gauge_resources". It carries what a .gau carries as Windows resources: a bitmap is stored
// as its DIB (BITMAPINFOHEADER, palette, bottom-up rows), exactly the bytes that
// LockResource gives on Windows, so one decoder serves both hosts.
//
// Layout, all little-endian u32:
//   magic "GAUGERES" (8 bytes), format_version (1), entry_count,
//   entry_count entries of {type, id, name_offset, data_offset, data_size},
//   then the names (NUL-terminated) and the data.
// An entry is found by type and either numeric id (name_offset 0) or name (id 0).
// Offsets count from the start of the directory.
#pragma once

#include <cstdint>

namespace host::resources {

inline constexpr char directory_magic[8] = {'G', 'A', 'U', 'G', 'E', 'R', 'E', 'S'};
inline constexpr std::uint32_t directory_format_version = 1;
inline constexpr const char* directory_section = ".gauge_resources";

inline constexpr std::uint32_t type_bitmap = 2;             // RT_BITMAP
inline constexpr std::uint32_t type_wave = 0x45564157;      // "WAVE" as a u32, named type
// Beside a bitmap with painted lettering, under the same id: one u32, the height of the
// smallest capitals or numerals painted on it, in hundredths of the bitmap's pixels. Only the
// native directory carries it (panelview check reads it); a .gau has no such resource.
inline constexpr std::uint32_t type_lettering = 0x5352544C; // "LTRS" as a u32

struct DirectoryEntry {
    std::uint32_t type;
    std::uint32_t id;
    std::uint32_t name_offset;
    std::uint32_t data_offset;
    std::uint32_t data_size;
};

}  // namespace host::resources
