/*
 * Checks and decodes uncompressed DIBs into top-down 0x00RRGGBB pixels, and shares the results
 * through one cache for the process. judge_dib_header works out the layout from the header, and
 * read_dib measures the real bytes against it before it touches palette or rows. shared_bitmap
 * looks the bytes up by hash, and on a miss reads them and files the result, with the pixels
 * decoded at once or left to decode_pixels. The cache and the pending pixels have separate locks;
 * where both are held, the cache lock is taken first, so decoding must not call back into the
 * cache.
 */
#include "bitmap.h"

#include <array>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>

namespace host {
namespace {

// MinGW's win32 thread model (the Windows build of the host) has no std::mutex; an uncontended
// spin lock does there what the mutex does elsewhere.
#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
using PixelLock = std::mutex;
#else
class PixelLock {
public:
    void lock() {
        // Acquire here pairs with the release in unlock(), so a new holder sees what the previous
        // one wrote.
        while (held_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};
#endif

// Built byte by byte as little-endian, so p needs no alignment. The top byte is widened to
// unsigned first because shifting it as an int could reach the sign bit.
std::uint32_t read_u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_bitfields = 3;

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3 words or 12
// bytes.
std::size_t row_stride(std::int32_t width, std::uint32_t bits) {
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// Where the palette starts: after the header, and after the three colour masks that follow a
// plain 40-byte header when the rows are bit fields.
std::size_t palette_offset(std::uint32_t header_size, std::uint32_t compression) {
    return header_size + (compression == compression_bitfields && header_size == dib_header_bytes ? 12 : 0);
}

// A count of 0, or one larger than the depth can index, means the full table: at 4 bits, 0 and 300
// both give 16, while 10 stays 10.
std::uint32_t palette_entries(std::uint32_t bits, std::uint32_t colours_used) {
    if (bits > 8) return 0;
    return colours_used == 0 || colours_used > (1u << bits) ? 1u << bits : colours_used;
}

}  // namespace

bool judge_dib_header(std::span<const std::uint8_t> header, DibLayout& layout, std::string& reason) {
    if (header.size() < dib_header_bytes) {
        reason = "is too short for its header";
        return false;
    }
    const std::uint8_t* p = header.data();
    const std::uint32_t header_size = read_u32(p);
    const std::int32_t width = static_cast<std::int32_t>(read_u32(p + 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(read_u32(p + 8));
    const std::uint16_t bits = read_u16(p + 14);
    const std::uint32_t compression = read_u32(p + 16);
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const std::int64_t height = raw_height < 0 ? -static_cast<std::int64_t>(raw_height) : raw_height;
    if (header_size < dib_header_bytes || header_size > (1u << 16) || width <= 0 || height <= 0) {
        reason = "has a bad header";
        return false;
    }
    // Capping the sides before any size is computed keeps the rows within 16384 x 16384 x 4 bytes,
    // or 1 GiB.
    if (width > max_bitmap_side_px || height > max_bitmap_side_px) {
        reason = "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
                 std::to_string(max_bitmap_side_px) + " a side";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        reason = "has " + std::to_string(bits) + " bits per pixel";
        return false;
    }
    if (compression != compression_none && !(bits == 32 && compression == compression_bitfields)) {
        reason = "is compressed";
        return false;
    }
    layout.width_px = width;
    layout.height_px = static_cast<std::int32_t>(height);
    layout.bits_per_pixel = bits;
    // A 10x10 bitmap of 8 bits with a 40-byte header and a colour count of 0 has its rows at 40 +
    // 256 * 4 = 1064, and ends at 1064 + 12 * 10 = 1184.
    layout.rows_offset = palette_offset(header_size, compression) + palette_entries(bits, read_u32(p + 32)) * 4;
    layout.bytes = layout.rows_offset + row_stride(width, bits) * static_cast<std::size_t>(height);
    return true;
}

namespace {

// decode_dib, the pixels left out unless `pixels`.
bool read_dib(std::span<const std::uint8_t> dib, std::uint32_t resource_id, Bitmap& out,
              std::string& error, const std::string& shown_name, bool pixels) {
    auto fail = [&](const std::string& reason) {
        error = (shown_name.empty() ? "bitmap " + std::to_string(resource_id) : shown_name) + " " + reason;
        return false;
    };
    DibLayout layout;
    std::string reason;
    if (!judge_dib_header(dib, layout, reason)) return fail(reason);
    const std::uint8_t* p = dib.data();
    const std::uint32_t header_size = read_u32(p);
    const bool top_down = static_cast<std::int32_t>(read_u32(p + 8)) < 0;
    const std::uint32_t compression = read_u32(p + 16);
    const std::int32_t width = layout.width_px, height = layout.height_px;
    const std::uint32_t bits = layout.bits_per_pixel;
    // The header was judged by its first 40 bytes; the size it declares for itself may still run
    // past the data.
    if (header_size > dib.size()) return fail("has a bad header");
    std::size_t offset = palette_offset(header_size, compression);
    std::array<std::uint32_t, 256> palette{};   // entries past the file's own stay black
    if (bits <= 8) {
        const std::uint32_t colours_used = palette_entries(bits, read_u32(p + 32));
        if (offset + colours_used * 4 > dib.size()) return fail("has a truncated palette");
        for (std::uint32_t i = 0; i < colours_used; ++i) {
            const std::uint8_t* q = p + offset + i * 4;   // blue, green, red, reserved
            palette[i] = (q[2] << 16) | (q[1] << 8) | q[0];
        }
        offset += colours_used * 4;
    }
    const std::size_t stride = row_stride(width, bits);
    // The loops below do no bounds checks of their own and rely on this one. Up to here `out` is
    // untouched, so a failure leaves it as it was.
    if (layout.bytes > dib.size()) return fail("has truncated pixel rows");

    out.head = {resource_id, width, height};
    out.bits_per_pixel = bits;
    if (!pixels) return true;
    out.pixels_rgb.resize(static_cast<std::size_t>(width) * height);
    // One loop per depth: deciding the depth per pixel costs more than the pixel.
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* line = p + offset + stride * row;
        // Rows are stored bottom first unless the height is negative: with 4 rows, stored row 0
        // becomes y = 3.
        const std::int32_t y = top_down ? row : height - 1 - row;
        std::uint32_t* dest = &out.pixels_rgb[static_cast<std::size_t>(y) * width];
        switch (bits) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 0 shifts by 7, x = 7 by 0.
                // Four-bit rows likewise keep the left pixel in the high half of the byte.
                for (std::int32_t x = 0; x < width; ++x) dest[x] = palette[(line[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                for (std::int32_t x = 0; x < width; ++x) dest[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                for (std::int32_t x = 0; x < width; ++x) dest[x] = palette[line[x]];
                break;
            case 24:
                for (std::int32_t x = 0; x < width; ++x, line += 3)
                    dest[x] = (line[2] << 16) | (line[1] << 8) | line[0];
                break;
            default:
                for (std::int32_t x = 0; x < width; ++x) dest[x] = read_u32(line + x * 4) & 0xFFFFFF;
                break;
        }
    }
    return true;
}

// One lock serves all bitmaps, so pending pixels are decoded one bitmap at a time. It is never
// deleted, so it can still be used during static destruction.
PixelLock& pixel_mutex() {
    static PixelLock* mutex = new PixelLock;
    return *mutex;
}

}  // namespace

bool decode_dib(std::span<const std::uint8_t> dib, std::uint32_t resource_id, Bitmap& out,
                std::string& error, const std::string& name) {
    return read_dib(dib, resource_id, out, error, name, true);
}

void Bitmap::decode_pixels() const {
    std::lock_guard lock(pixel_mutex());
    // Tested under the lock: a second thread waits for the first to finish decoding, then finds
    // nothing left to do.
    if (!pixels_pending) return;
    std::string error;   // checked when loaded
    // The resource id is passed back in from the head, so read_dib rewrites head and depth with
    // the values they already hold and adds the pixels.
    read_dib(dib, head.host_word, const_cast<Bitmap&>(*this), error, {}, true);
    pixels_pending = false;
}

namespace {

struct CachedBitmap {
    std::uint64_t hash;
    std::uint32_t resource_id;
    std::shared_ptr<const Bitmap> bitmap;
    // As decoded, whether or not it is yet.
    std::size_t bytes() const {
        // Counting pixels that are still pending keeps this figure the same when an entry is added
        // and when it is evicted, even if the pixels were decoded in between.
        return bitmap->dib.size() + std::size_t(bitmap->width_px()) * bitmap->height_px() * sizeof(std::uint32_t);
    }
};

// The mutex guards all the other fields. Each entry in `recent` has one iterator in `by_hash`;
// list iterators stay valid while other entries are added, moved or erased. A multimap is needed
// because different bytes can share a hash.
struct BitmapCache {
    PixelLock mutex;
    std::list<CachedBitmap> recent;   // most recently used first
    std::unordered_multimap<std::uint64_t, std::list<CachedBitmap>::iterator> by_hash;
    std::size_t bytes = 0;
    std::size_t limit_bytes = bitmap_cache_default_limit_bytes;
    std::size_t decodes = 0;

    // Call with the mutex held. Eviction drops the cache's own reference, so a bitmap that a
    // caller still holds lives on.
    void evict_to(std::size_t limit) {
        while (bytes > limit && !recent.empty()) {
            const auto last = std::prev(recent.end());
            auto [first, end] = by_hash.equal_range(last->hash);
            // Several entries may share the hash, so the one that points at this list node is
            // searched for. It must go before the node does, or the index would keep a dangling
            // iterator.
            for (; first != end; ++first)
                if (first->second == last) {
                    by_hash.erase(first);
                    break;
                }
            bytes -= last->bytes();
            recent.erase(last);
        }
    }
};

// Never destroyed: hosts in other static objects may still ask for bitmaps at exit.
BitmapCache& bitmap_cache() {
    static BitmapCache* cache = new BitmapCache;
    return *cache;
}

// A fast 64-bit hash of the bytes, eight at a time; only a hint, the bytes are compared.
std::uint64_t hash_bytes(std::span<const std::uint8_t> bytes, std::uint32_t resource_id) {
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = (bytes.size() ^ (std::uint64_t(resource_id) << 32)) * multiplier;
    std::size_t i = 0;
    // A 20-byte input takes two steps of eight bytes here, and its last four bytes go through the
    // loop below. The copy into `word` avoids an unaligned read.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = ((hash ^ word) * multiplier);
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * multiplier;
    return hash ^ (hash >> 32);
}

}  // namespace

std::shared_ptr<const Bitmap> shared_bitmap(std::span<const std::uint8_t> dib, std::uint32_t resource_id,
                                            std::string& error, bool pixels_now, std::shared_ptr<const void> owner) {
    BitmapCache& cache = bitmap_cache();
    const std::uint64_t hash = hash_bytes(dib, resource_id);
    {
        std::lock_guard lock(cache.mutex);
        auto [first, end] = cache.by_hash.equal_range(hash);
        for (; first != end; ++first) {
            const auto entry = first->second;
            const std::span<const std::uint8_t> known = entry->bitmap->dib;
            // Equal sizes must be established before memcmp, which reads dib.size() bytes from
            // both.
            if (entry->resource_id != resource_id || known.size() != dib.size() ||
                std::memcmp(known.data(), dib.data(), dib.size()) != 0)
                continue;
            // Splicing moves the node to the front without copying it, so the iterator in by_hash
            // stays valid.
            cache.recent.splice(cache.recent.begin(), cache.recent, entry);
            std::shared_ptr<const Bitmap> bitmap = entry->bitmap;
            if (pixels_now) bitmap->decode_pixels();
            return bitmap;
        }
    }
    auto bitmap = std::make_shared<Bitmap>();
    // The cache lock is not held here, so other callers can be served during a decode. A failure
    // is not remembered: the same bytes are checked again next time.
    if (!read_dib(dib, resource_id, *bitmap, error, {}, pixels_now)) return nullptr;
    if (owner == nullptr) {
        auto copy = std::make_shared<const std::vector<std::uint8_t>>(dib.begin(), dib.end());
        // `dib` must point into the copy before the bitmap stores it, as the caller's bytes may go
        // away. Moving the pointer into `owner` leaves the bytes where they are.
        dib = *copy;
        owner = std::move(copy);
    }
    bitmap->dib = dib;
    bitmap->dib_owner = std::move(owner);
    bitmap->pixels_pending = !pixels_now;
    std::lock_guard lock(cache.mutex);
    // Counts loads that missed the cache, including those whose pixels are still pending.
    ++cache.decodes;
    CachedBitmap entry{hash, resource_id, bitmap};
    // A bitmap larger than the whole limit is returned but not cached; adding it would push out
    // all the others and then itself.
    if (entry.bytes() <= cache.limit_bytes) {
        cache.bytes += entry.bytes();
        cache.recent.push_front(std::move(entry));
        cache.by_hash.emplace(hash, cache.recent.begin());
        cache.evict_to(cache.limit_bytes);
    }
    return bitmap;
}

BitmapCacheUse bitmap_cache_use() {
    BitmapCache& cache = bitmap_cache();
    std::lock_guard lock(cache.mutex);
    return {cache.decodes, cache.bytes, cache.limit_bytes};
}

void set_bitmap_cache_limit(std::size_t bytes) {
    BitmapCache& cache = bitmap_cache();
    std::lock_guard lock(cache.mutex);
    cache.limit_bytes = bytes;
    cache.evict_to(bytes);
}

}  // namespace host
