// Palettised bitmaps: from a painted canvas to the BMP file that Windows and our host load.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/artgen/art.h"

namespace artgen {

struct IndexedImage {
    int width = 0, height = 0;
    int bits = 8;                        // 8 or 4
    std::vector<Rgb> palette;            // at most 2^bits entries; entry 0 is (0,0,0)
    std::vector<std::uint8_t> pixels;    // palette indexes, top row first
    Rgb at(int x, int y) const { return palette[pixels[std::size_t(y) * width + x]]; }
};

// Pixels less than half covered become entry 0, (0,0,0), the only black in the palette;
// every other pixel gets its own colour (exact black moved to near-black), reduced to the
// rest of the palette by median cut when there are more colours than entries. The same
// canvas gives the same image on every run.
IndexedImage quantise(const Canvas& canvas, int bits);

// The .bmp file: BITMAPFILEHEADER, BITMAPINFOHEADER (40 bytes), a palette of 2^bits entries,
// rows bottom-up, each padded to 4 bytes. A DIB resource is the same without the first
// bmp_file_header_size bytes.
inline constexpr std::size_t bmp_file_header_size = 14;
std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);
// Reads back what encode_bmp writes (uncompressed 4 and 8 bits, either row order).
IndexedImage decode_bmp(std::span<const std::uint8_t> file);

// RGBA picture for previews: entry 0 transparent, `scale` times larger.
void write_png(const IndexedImage& image, const char* path, int scale = 1);

}  // namespace artgen
