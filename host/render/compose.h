// The renderer's compositing steps, shared by the gauge renderer and the panel painter.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/core/element_kind.h"
#include "image.h"
#include "options.h"

namespace render::drawing {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box operator&(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const Box&) const = default;
};

// Maps a target pixel's point to the source's.
using Affine = host::PixelTransform;

// A picture drawn at another size and placement, kept for the next frame: reducing (and
// enlarging) is the costly step, done once per drawn size and placement instead of per frame.
struct DrawnArt {
    bool smooth = false;
    double width = 0, height = 0;         // the picture's drawn size in target pixels
    double phase_x = 0, phase_y = 0;      // its top left corner less the reduced image's
    bool whole = false;
    Image image;                          // cut to its visible pixels,
    int left = 0, top = 0;                // which lie this far right and down of that corner
};

// The drawn copies of one picture, the least recently used dropped beyond a handful.
class DrawnArtCache {
public:
    // `picture` as draw_scaled draws it at `width` x `height` target pixels with its top left
    // corner at (x, y); the result's top left pixel is (left, top) of the target. `whole`: the
    // drawing of a picture that repeats, at (0, 0) and of whole pixels, as it is, untrimmed.
    const Image& drawn(const Image& picture, double x, double y, double width, double height,
                       const Options& options, int& left, int& top, bool whole = false);

private:
    std::list<DrawnArt> entries_;   // most recently used first
};

// The smallest part of a picture that holds all its visible (not fully clear) pixels, and where
// it lies in the picture; drawing it there draws the whole picture, as the rest is clear.
struct Trimmed {
    Image cut;                      // that part, where it is smaller than the picture
    const Image* whole = nullptr;   // else the picture itself
    int left = 0, top = 0;
    const Image& image() const { return whole != nullptr ? *whole : cut; }
};
Trimmed trimmed(Image image);
// The same without a copy where every edge of the picture has a visible pixel: the result then
// refers to `picture`, which must outlive it.
Trimmed trimmed_view(const Image& picture);

// Bitmaps as the renderer draws them: ARGB with black kept or keyed out, an 8-bit mask of their
// drawn (non-black) pixels, and their reductions, each made on first use and kept for as long
// as the cache lives. The bitmaps must outlive the cache. One thread at a time uses a cache;
// painters that draw at once each keep their own.
enum class Art { opaque, keyed, mask };
class ArtCache {
public:
    ArtCache();
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    const Image& art(const host::Bitmap& bitmap, Art kind);
    DrawnArtCache& drawn_art(const host::Bitmap& bitmap, Art kind);
    const Trimmed& trimmed_art(const host::Bitmap& bitmap, Art kind);
    pixman_image_t* drawn_mask(const host::Bitmap& bitmap);

private:
    struct Converted;
    Converted& converted(const host::Bitmap& bitmap);
    std::unordered_map<const host::Bitmap*, std::unique_ptr<Converted>> copies_;
};

// A window through which a source shows: a mask placed at (x, y) of the target.
struct Window {
    pixman_image_t* mask = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
};

// The target pixels that compose can change, before clipping.
Box compose_reach(const Image& source, const Affine& to_source, const Window& window, host::ImageEdges edges);
// The target pixels that blit can change, before clipping.
Box blit_reach(const Image& source, int x, int y, const Window& window);
// The target pixels that a source of w x h can reach through `to_source`.
Box reach(const Affine& to_source, int w, int h);

// Composes `source` over `target` through `to_source`, cut to `window` if it has a mask and to
// `clip`. Beyond its edges the source is clear, or repeats (then only a window bounds it).
void compose(Image& target, const Image& source, const Affine& to_source, const Window& window,
             const Options& options, host::ImageEdges edges, Box clip);

// `source` over `target` through `to_source` (any affine map), clear beyond its edges, cut to
// `clip`: what compose does without a window, sampling each target pixel's centre as pixman
// does, but only along each row's span that can reach the source, for turned needles and cards
// whose bounding boxes are mostly empty.
void turn(Image& target, const Image& source, const Affine& to_source, const Options& options, Box clip);

// `source` over `target` with its top left pixel at (x, y), cut to `clip` and to `window` if it
// has a mask.
void blit(Image& target, const Image& source, int x, int y, Box clip, const Window& window = {});

// Draws `picture` over the target box at (x, y) of w x h pixels, where it is smaller than the
// picture: each target pixel averages the picture's pixels under it.
void draw_reduced(Image& target, const Image& picture, double x, double y, double w, double h,
                  const Options& options);

// Inverse of an affine map; false when it has none.
bool invert(const Affine& a, Affine& inverse);

}  // namespace render::drawing
