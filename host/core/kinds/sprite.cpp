// A texture turned and shifted behind a window (the bitmap 3 after the texture's in a
// version-610 gauge, 1 after in a version-700 one).
#include <cmath>
#include <numbers>

#include "host/core/element_kind.h"
#include "host/core/number_format.h"

namespace host {
namespace {

using gauge::Sprite;

Sprite& sprite_of(const ElementState& state) { return *reinterpret_cast<Sprite*>(state.element); }

void install(ElementState& state, const InstallContext& context) {
    const std::uint32_t id = state.element->resource_id;
    state.image = context.load(id);
    state.window = context.load(id + (context.version_700 ? 1 : 3));
}

// Shifts have no element callback of their own.
void read_inputs(ElementState& state, const EvaluateContext& context, ElementInputs& inputs) {
    Sprite& sprite = sprite_of(state);
    inputs.values[0] = read_input(context, sprite.x_source, sprite.x_callback, nullptr, state.element);
    inputs.values[1] = read_input(context, sprite.y_source, sprite.y_callback, nullptr, state.element);
    inputs.values[2] = read_input(context, sprite.angle_source, sprite.angle_callback,
                                  sprite.angle_element_callback, state.element);
}

// Kept in texture pixels and degrees.
void keep_inputs(ElementState& state, ElementInputs& inputs) {
    const Sprite& sprite = sprite_of(state);
    state.x = inputs.values[0] * sprite.x_scale;
    state.y = inputs.values[1] * sprite.y_scale;
    state.angle = inputs.values[2] * sprite.angle_scale;
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
    fields.push_back({"x", format_number(state.x)});
    fields.push_back({"y", format_number(state.y)});
    fields.push_back({"angle", format_number(state.angle)});
}

// The texture, reduced by its texture scales, is centred on `origin`, shifted, and turned
// about `origin` counter-clockwise on the screen for a positive angle.
//
// It repeats beyond its edges, as a texture does, so that a shifted picture still fills its
// window: the radar's field stays whole round its moving target.
//
// A shift moves the texture along its own axes, +y downwards: the radar's target goes down
// with its range before the turn. Its numbers hold that way: with the centre of rotation one
// pixel below the window's middle, 110 texture pixels keep the target just inside the bottom
// of the window, and 125 put it just outside.
void draw(const ElementState& state, Canvas& canvas) {
    if (state.image == nullptr || state.window == nullptr) return;
    const Sprite& sprite = sprite_of(state);
    const gauge::DrawElement& e = sprite.header;
    const Bitmap& texture = *state.image;
    auto usable = [](float scale) { return scale > 0 && std::isfinite(scale) ? double(scale) : 1.0; };
    const double sx = usable(sprite.texture_scale_x), sy = usable(sprite.texture_scale_y);
    // The texture point drawn on the origin.
    const double cx = texture.width_px() / 2.0 - (std::isfinite(state.x) ? state.x : 0);
    const double cy = texture.height_px() / 2.0 - (std::isfinite(state.y) ? state.y : 0);
    const double turn = (std::isfinite(state.angle) ? state.angle : 0) * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    const double ox = e.origin.x + 0.5, oy = e.origin.y + 0.5;
    PixelTransform to_image;
    to_image.xx = sx * c, to_image.xy = -sx * s, to_image.x0 = cx - to_image.xx * ox - to_image.xy * oy;
    to_image.yx = sy * s, to_image.yy = sy * c, to_image.y0 = cy - to_image.yx * ox - to_image.yy * oy;
    const ImageWindow through{state.window, e.position};
    canvas.transformed(texture, black_transparent(e), to_image, &through, ImageEdges::repeat);
}

}  // namespace

extern const ElementKindDescription sprite_kind{
    .kind = gauge::kind_sprite,
    .name = "sprite",
    .install = install,
    .read_inputs = read_inputs,
    .keep_inputs = keep_inputs,
    .show = show,
    .draw = draw,
    .release = nullptr,
};

}  // namespace host
