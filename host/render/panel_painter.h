// One panel's frame kept between passes, redrawn where the gauges' drawing changed.
#pragma once

#include <memory>
#include <vector>

#include "host/core/panel_config.h"
#include "image.h"
#include "renderer.h"

namespace render {

// Keeps one panel's frame between passes and redraws only what moved since the last paint.
// The panel and its instances must outlive the painter; the panel's layout must not change
// under it (make a new painter for a new layout). Painters keep the art they reduce with the
// bitmaps, which every instance of a module shares: paint from one thread at a time.
class PanelPainter {
public:
    PanelPainter(const host::Panel& panel, const Options& options);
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

}  // namespace render
