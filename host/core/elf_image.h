// What the native loader reads of a module file before handing it to the system's loader:
// the resource directory in its ELF section. Both take the file's bytes as they are on disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// The named section of a 64-bit little-endian ELF image; an empty span when it has none.
// False, with the reason, when the image is not such a file or its section table is damaged.
bool find_elf_section(std::span<const std::uint8_t> image, const char* section_name,
                      std::span<const std::uint8_t>& section, std::string& error);

// False, with the reason, when a resource directory would not load.
bool check_resource_directory(std::span<const std::uint8_t> directory, std::string& error);

}  // namespace host
