// An image sliding behind a window (the bitmap after the image's): x and y map linearly onto
// the image's travel, its size minus the window's.
#include <algorithm>
#include <cmath>

#include "host/core/element_kind.h"
#include "host/core/number_format.h"

namespace host {
namespace {

using gauge::MovingImage;

MovingImage& moving_of(const ElementState& state) { return *reinterpret_cast<MovingImage*>(state.element); }

void install(ElementState& state, const InstallContext& context) {
    const std::uint32_t id = state.element->resource_id;
    state.image = context.load(id);
    state.window = context.load(id + 1);
}

void read_inputs(ElementState& state, const EvaluateContext& context, ElementInputs& inputs) {
    MovingImage& moving = moving_of(state);
    inputs.values[0] = read_input(context, moving.x_source, moving.x_callback, moving.x_element_callback,
                                  state.element);
    inputs.values[1] = read_input(context, moving.y_source, moving.y_callback, moving.y_element_callback,
                                  state.element);
}

void keep_inputs(ElementState& state, ElementInputs& inputs) {
    state.x = inputs.values[0];
    state.y = inputs.values[1];
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
    fields.push_back({"x", format_number(state.x)});
    fields.push_back({"y", format_number(state.y)});
}

// Where an input lies between its two ends, 0 to 1; an input beyond an end stops there.
double fraction(double value, double at_0, double at_1) {
    if (!(at_1 != at_0) || std::isnan(value)) return 0;
    return std::clamp((value - at_0) / (at_1 - at_0), 0.0, 1.0);
}

// At the minimum the image's left (top) edge lies on the window's, at the maximum its right
// (bottom) edge; the travel is negative for an image smaller than its window and the same two
// end rules hold.
void draw(const ElementState& state, Canvas& canvas) {
    if (state.image == nullptr || state.window == nullptr) return;
    const MovingImage& moving = moving_of(state);
    const gauge::DrawElement& e = moving.header;
    const Bitmap& image = *state.image;
    const Bitmap& window = *state.window;
    const double left = e.position.x - fraction(state.x, moving.x_min, moving.x_max) *
                                           (image.width_px() - window.width_px());
    const double top = e.position.y - fraction(state.y, moving.y_min, moving.y_max) *
                                          (image.height_px() - window.height_px());
    PixelTransform to_image;
    to_image.x0 = -left, to_image.y0 = -top;
    const ImageWindow through{&window, e.position};
    canvas.transformed(image, black_transparent(e), to_image, &through, ImageEdges::clear);
}

}  // namespace

extern const ElementKindDescription moving_image_kind{
    .kind = gauge::kind_moving_image,
    .name = "moving_image",
    .install = install,
    .read_inputs = read_inputs,
    .keep_inputs = keep_inputs,
    .show = show,
    .draw = draw,
    .release = nullptr,
};

}  // namespace host
