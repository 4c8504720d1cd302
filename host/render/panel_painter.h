// One panel's frame kept between passes, redrawn where the gauges' drawing changed.
#pragma once

#include <memory>
#include <vector>

#include "host/core/panel_config.h"
#include "image.h"
#include "options.h"

namespace render {

// Keeps one panel's frame between passes and redraws only what moved since the last paint.
// The panel and its instances must outlive the painter; the panel's layout must not change
// under it (make a new painter for a new layout). A painter keeps its own copies of the art it
// draws, converted and reduced, and may paint while other painters do on other threads.
class PanelPainter {
public:
    // With `sharing_art_with`, the two keep one set of copies of the art (the bitmaps converted
    // once for both) and must then paint from one thread.
    PanelPainter(const host::Panel& panel, const Options& options, const PanelPainter* sharing_art_with = nullptr);
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // Brings the frame up to date with the instances' last pass; returns the boxes of the frame
    // that changed since the previous call (the whole frame on the first call).
    std::vector<PixelBox> paint();
    const Image& frame() const;

    // The frame drawn from nothing, as the first paint draws it, without the layers that paint
    // keeps for the next (a third of the memory): for a single picture.
    Image draw_alone();

    // The next paint redraws every gauge as if all had changed (their faces and the panel's
    // backgrounds, composed once, are kept).
    void invalidate_all();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Every visible window of the panel, its background then its gauges each rendered alone and
// stretched to its place, the windows stacked top to bottom; sizes times options.scale.
Image render_panel(const host::Panel& panel, const Options& options);

// Whether `panel` drawn at `options.scale` stays within what the host draws: the picture, each
// gauge in it and all its gauges together at most host::max_picture_pixels. False with what is
// too large in `error`. Run before drawing: the painter keeps copies of each gauge's art at its
// drawn size.
bool judge_drawing(const host::Panel& panel, const Options& options, std::string& error);

}  // namespace render
