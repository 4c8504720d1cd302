// Bitmaps as the host keeps them once loaded from a module's resources.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/gauge.h"

namespace host {

// Starts with the words a module reads through the background's `image` pointer.
struct Bitmap {
    gauge::ImageRecordHead head{};          // head.host_word holds the resource id
    std::uint32_t bits_per_pixel = 0;
    // 0x00RRGGBB, rows top-down. Empty for a bitmap loaded by a host that decodes pixels on
    // demand, until decode_pixels().
    mutable std::vector<std::uint32_t> pixels_rgb;
    // Of a shared bitmap: its resource's bytes, and what keeps them.
    std::span<const std::uint8_t> dib;
    std::shared_ptr<const void> dib_owner;
    mutable bool pixels_pending = false;

    std::int32_t width_px() const { return head.width_px; }
    std::int32_t height_px() const { return head.height_px; }
    std::uint32_t resource_id() const { return head.host_word; }
    // Decodes a shared bitmap's pixels if they are pending; safe from any thread.
    void decode_pixels() const;
    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels_rgb[static_cast<std::size_t>(y) * head.width_px + x];
    }
};

// The largest side of a bitmap, and of a panel window, that the host draws.
inline constexpr std::int32_t max_bitmap_side_px = 16384;

// What the header at the start of a DIB promises (BITMAPINFOHEADER or a larger one).
struct DibLayout {
    std::int32_t width_px = 0, height_px = 0;
    std::uint16_t bits_per_pixel = 0;
    std::size_t bytes = 0;         // header, colour masks, palette and rows: the whole DIB
    std::size_t rows_offset = 0;   // where the rows start in it, after the palette
};
inline constexpr std::size_t dib_header_bytes = 40;

// Judges a DIB by its first dib_header_bytes alone, so that a bitmap this host will not draw
// (too large, an unknown depth, compressed) is refused before the rest is read. False with
// what is wrong in `reason`, worded to follow the bitmap's name ("is 20000x20000 pixels, ...").
bool judge_dib_header(std::span<const std::uint8_t> header, DibLayout& layout, std::string& reason);

// Decodes a device-independent bitmap as stored in a resource (BITMAPINFOHEADER, palette,
// rows): 1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down, uncompressed.
// Returns false with a reason in `error` that starts with `name`, "bitmap <resource_id>" if empty.
bool decode_dib(std::span<const std::uint8_t> dib, std::uint32_t resource_id, Bitmap& out,
                std::string& error, const std::string& name = {});

// decode_dib, once per process for the same bytes under the same id: every caller gets the same
// Bitmap, and with it the drawing backend's one converted copy. Keyed by the bytes themselves
// (compared in full, the hash only finds the candidates), so a module file changed between two
// loads is never served the pixels of the old one. Bitmaps no caller holds any longer are kept
// for the next caller up to bitmap_cache_limit_bytes, the least recently used leaving first.
// Null with the reason in `error` when the bytes do not decode. Safe from any thread.
// With `pixels_now` false the bytes are checked as decoding would check them, but the pixels
// wait for decode_pixels(). The bitmap keeps `dib` through `owner` where one is given, else
// through a copy.
std::shared_ptr<const Bitmap> shared_bitmap(std::span<const std::uint8_t> dib, std::uint32_t resource_id,
                                            std::string& error, bool pixels_now = true,
                                            std::shared_ptr<const void> owner = nullptr);

struct BitmapCacheUse {
    std::size_t decodes = 0;        // since the process started
    std::size_t cached_bytes = 0;   // the resource bytes and decoded pixels the cache keeps
    std::size_t limit_bytes = 0;
};
BitmapCacheUse bitmap_cache_use();
inline constexpr std::size_t bitmap_cache_default_limit_bytes = std::size_t(64) << 20;
void set_bitmap_cache_limit(std::size_t bytes);

}  // namespace host
