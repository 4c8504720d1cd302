// One of several images: the input, truncated, is the image index; a negative index hides it.
#include "host/core/element_kind.h"
#include "framework/convert.h"

namespace host {
namespace {

using gauge::Icon;

Icon& icon_of(const ElementState& state) { return *reinterpret_cast<Icon*>(state.element); }

// Loads at most this many images, whatever image_count says.
constexpr std::uint32_t max_icon_images = 256;

// Image k is resource_id + 3k in a version-610 gauge, resource_id + k in a version-700 one.
void install(ElementState& state, const InstallContext& context) {
    const Icon& icon = icon_of(state);
    const std::uint32_t step = context.version_700 ? 1 : 3;
    for (std::uint32_t k = 0; k < icon.image_count && k < max_icon_images; ++k)
        state.icon_images.push_back(context.load(icon.header.resource_id + step * k));
}

void read_inputs(ElementState& state, const EvaluateContext& context, ElementInputs& inputs) {
    Icon& icon = icon_of(state);
    inputs.values[0] = read_input(context, icon.source, icon.source_callback, icon.element_callback,
                                  state.element);
}

void keep_inputs(ElementState& state, ElementInputs& inputs) {
    state.input = inputs.values[0];
    const std::int32_t index = gauge::to_int32(inputs.values[0]);
    state.icon_index = index < 0 ? -1 : index;
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
    fields.push_back({"index", std::to_string(state.icon_index)});
    const Bitmap* image = state.icon_image();
    fields.push_back({"image", image != nullptr ? std::to_string(image->resource_id()) : "none"});
}

// An index of image_count or more draws nothing, as a negative one does.
void draw(const ElementState& state, Canvas& canvas) {
    if (const Bitmap* image = state.icon_image())
        canvas.place(*image, black_transparent(*state.element), state.element->position);
}

}  // namespace

extern const ElementKindDescription icon_kind{
    .kind = gauge::kind_icon,
    .name = "icon",
    .install = install,
    .read_inputs = read_inputs,
    .keep_inputs = keep_inputs,
    .show = show,
    .draw = draw,
    .release = nullptr,
};

}  // namespace host
