// A gauge module file opened by the platform's loader, and access to its resources through the
// handle that the module's install routine receives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/gauge.h"

namespace host {

class ModuleLibrary {
public:
    virtual ~ModuleLibrary() = default;
    virtual void* symbol(const char* name) const = 0;
    // The bytes from an exported symbol to the end of what it names (natively: its object; on
    // Windows: the section holding it); 0 where the file does not tell.
    virtual std::size_t symbol_bytes(const char* name) const = 0;
    // What the host hands to install; the module passes it back to elements_install.
    virtual gauge::ResourceHandle resource_handle() const = 0;
};

// The folder holding the running program.
std::string executable_dir();

// The file name suffix of a module on this platform: ".so" natively, ".gau" on Windows.
const char* module_file_suffix();

// A name that stays inside the folder it is looked up in: not empty, no folder separators, no
// "..", no control characters (a NUL would cut the path short when the system opens it).
bool is_plain_file_name(const std::string& name);

std::unique_ptr<ModuleLibrary> open_module_library(const std::string& path, std::string& error);

// The bytes of bitmap `id` (a DIB) behind a handle given out by resource_handle(), or nothing.
std::optional<std::span<const std::uint8_t>> find_bitmap_resource(gauge::ResourceHandle handle,
                                                                   std::uint32_t id);

// The height, in the bitmap's pixels, of the smallest lettering painted on bitmap `id` (as the
// painters recorded it beside the bitmap), or nothing when it has none or the module does not
// tell (a .gau).
std::optional<double> find_smallest_lettering_px(gauge::ResourceHandle handle, std::uint32_t id);

// What keeps the bytes find_bitmap_resource gives alive after the module is gone, so that they
// can be kept without a copy (natively: the resource directory read from the file); null where
// they live and die with the module.
std::shared_ptr<const void> resource_bytes_owner(gauge::ResourceHandle handle);

}  // namespace host
