// An image turned about a pivot: the input through the calibration table (or, without one, in
// degrees) to an angle, limited to max_step_degrees a pass.
#include <cmath>
#include <numbers>

#include "host/core/element_kind.h"
#include "host/core/number_format.h"

namespace host {
namespace {

using gauge::Needle;
using gauge::NeedleScale;
using gauge::slew_towards;
using gauge::tableless_unwrapped_angle_deg;
using gauge::wrap_degrees;

Needle& needle_of(const ElementState& state) { return *reinterpret_cast<Needle*>(state.element); }

void install(ElementState& state, const InstallContext& context) {
    const Needle& needle = needle_of(state);
    state.image = context.load(needle.header.resource_id);
    state.scale = NeedleScale(needle.header.position, needle.nonlinearity, needle.nonlinearity_count);
}

void read_inputs(ElementState& state, const EvaluateContext& context, ElementInputs& inputs) {
    Needle& needle = needle_of(state);
    inputs.values[0] = read_input(context, needle.source, needle.source_callback, needle.element_callback,
                                  state.element);
}

void keep_inputs(ElementState& state, ElementInputs& inputs) {
    const double input = inputs.values[0];
    const double target = state.scale.empty() ? tableless_unwrapped_angle_deg(input)
                                              : state.scale.unwrapped_angle_deg(input);
    state.input = input;
    // The first pass jumps straight to the target.
    state.needle_unwrapped_deg =
        state.evaluated ? slew_towards(state.needle_unwrapped_deg, target, needle_of(state).max_step_degrees)
                        : target;
    state.needle_angle_deg = wrap_degrees(state.needle_unwrapped_deg);
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
    fields.push_back({"input", format_number(state.input)});
    fields.push_back({"angle", format_number(state.needle_angle_deg)});
}

// The image point `origin` lies on the background point `position`; the image, drawn with its
// +x axis pointing right (90 degrees), turns clockwise on the screen by the rest of its angle.
void draw(const ElementState& state, Canvas& canvas) {
    if (state.image == nullptr) return;
    const gauge::DrawElement& e = *state.element;
    const double turn = (state.needle_angle_deg - 90) * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    const double px = e.position.x + 0.5, py = e.position.y + 0.5;
    const double ox = e.origin.x + 0.5, oy = e.origin.y + 0.5;
    PixelTransform to_image;
    to_image.xx = c, to_image.xy = s, to_image.x0 = ox - c * px - s * py;
    to_image.yx = -s, to_image.yy = c, to_image.y0 = oy + s * px - c * py;
    canvas.transformed(*state.image, black_transparent(e), to_image, nullptr, ImageEdges::clear);
}

}  // namespace

extern const ElementKindDescription needle_kind{
    .kind = gauge::kind_needle,
    .name = "needle",
    .install = install,
    .read_inputs = read_inputs,
    .keep_inputs = keep_inputs,
    .show = show,
    .draw = draw,
    .release = nullptr,
};

}  // namespace host
