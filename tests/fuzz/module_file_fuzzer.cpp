// A native module file as the loader reads it before the system's loader sees it: any bytes
// give the resource directory's section within the file, or an error; the directory found, or
// any bytes taken as one, load or are refused with an error.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "host/core/elf_image.h"
#include "host/core/resource_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    std::span<const std::uint8_t> section;
    std::string error;
    if (host::find_elf_section(image, host::resources::directory_section, section, error)) {
        if (!section.empty() && (section.data() < data || section.data() + section.size() > data + size))
            std::abort();
        error.clear();
        if (!section.empty() && !host::check_resource_directory(section, error) && error.empty())
            std::abort();
    } else if (error.empty()) {
        std::abort();   // a refusal always says why
    }
    error.clear();
    if (!host::check_resource_directory(image, error) && error.empty()) std::abort();
    return 0;
}
