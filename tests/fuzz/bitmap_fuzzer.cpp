// Device-independent bitmaps as a module's resources hold them: any bytes decode to a bitmap
// of the size its header states, or to an error.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "host/core/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Bitmap bitmap;
    std::string error;
    if (host::decode_dib(std::span<const std::uint8_t>(data, size), 4096, bitmap, error)) {
        if (bitmap.width_px() <= 0 || bitmap.height_px() <= 0 ||
            bitmap.pixels_rgb.size() != std::size_t(bitmap.width_px()) * std::size_t(bitmap.height_px()))
            std::abort();
        for (std::uint32_t pixel : bitmap.pixels_rgb)
            if (pixel > 0xFFFFFF) std::abort();
    } else if (error.find("bitmap 4096 ") != 0) {
        std::abort();   // every error names the resource
    }
    return 0;
}
