// Palettised bitmaps: from a painted canvas to the BMP file that Windows and our host load.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/artgen/art.h"

namespace artgen {

// The image cut from a painted canvas (paint/paint.h: the canvas and the cut are the paint
// library's, shared with every painter).
using paint::IndexedImage;
using paint::quantise;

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
