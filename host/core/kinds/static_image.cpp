// A fixed bitmap: every gauge's face is one, the root of its element tree.
#include "host/core/element_kind.h"

namespace host {
namespace {

// The picture comes from the record's own id and can be null afterwards, which show and draw both
// allow for.
void install(ElementState& state, const InstallContext& context) {
    state.image = context.load(state.element->resource_id);
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
    const Bitmap* image = state.image;
    // A bitmap 200 pixels wide and 100 high shows as "200x100".
    fields.push_back({"size", image != nullptr ? std::to_string(image->width_px()) + "x" +
                                                     std::to_string(image->height_px())
                                               : "none"});
}

void draw(const ElementState& state, Canvas& canvas) {
    if (state.image != nullptr)
        canvas.place(*state.image, black_transparent(*state.element), state.element->position);
}

}  // namespace

// The null entries stand because a fixed picture reads no inputs, and install lends the record
// nothing that a release would have to take back.
extern const ElementKindDescription static_image_kind{
    .kind = gauge::kind_static_image,
    .name = "static_image",
    .install = install,
    .read_inputs = nullptr,
    .keep_inputs = nullptr,
    .show = show,
    .draw = draw,
    .release = nullptr,
};

}  // namespace host
