// Draws evaluated gauge instances, alone or laid out as a panel, into RGBA images.
#pragma once

#include "host/core/panel_host.h"
#include "image.h"
#include "options.h"

namespace render {

// The gauge alone: a picture of its background's size, transparent wherever nothing of it is
// drawn. Elements follow the drawing order of the instance.
Image render_gauge(const host::GaugeInstance& instance, const Options& options);

// Composes `picture` over `target`, stretched to the box at (x, y) of w x h target pixels.
// A reduction averages the pixels each target pixel covers, so thin marks stay.
void draw_scaled(Image& target, const Image& picture, double x, double y, double w, double h,
                 const Options& options);

// `picture` resized by options.scale (itself when the scale is 1).
Image scaled(Image picture, const Options& options);
}  // namespace render
