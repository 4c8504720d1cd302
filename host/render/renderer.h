// Draws evaluated gauge instances, alone or laid out as a panel, into RGBA images.
#pragma once

#include "host/core/panel_config.h"
#include "host/core/panel_host.h"
#include "image.h"

namespace render {

struct Options {
    // Bilinear filtering; nearest-neighbour otherwise (whole pixels). Reductions are filtered
    // either way (draw_scaled).
    bool smooth = false;
    double scale = 1;      // panels and scaled(): output pixels per panel pixel
};

// One element as the last pass evaluated it, in the gauge's background pixels.
void draw_element(Image& target, const host::ElementState& state, const Options& options);

// The gauge alone: a picture of its background's size, transparent wherever nothing of it is
// drawn. Elements follow the drawing order of the instance.
Image render_gauge(const host::GaugeInstance& instance, const Options& options);

// Composes `picture` over `target`, stretched to the box at (x, y) of w x h target pixels.
// A reduction averages the pixels each target pixel covers, so thin marks stay.
void draw_scaled(Image& target, const Image& picture, double x, double y, double w, double h,
                 const Options& options);

// `picture` resized by options.scale (itself when the scale is 1).
Image scaled(Image picture, const Options& options);

// Every visible window of the panel, its background then its gauges each rendered alone and
// stretched to its place, the windows stacked top to bottom; sizes times options.scale.
Image render_panel(const host::Panel& panel, const Options& options);

// Whether `panel` drawn at `options.scale` stays within what the host draws: the picture, each
// gauge in it and all its gauges together at most host::max_picture_pixels. False with what is
// too large in `error`. Run before drawing: the painter keeps copies of each gauge's art at its
// drawn size.
bool judge_drawing(const host::Panel& panel, const Options& options, std::string& error);

}  // namespace render
