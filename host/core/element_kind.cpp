/*
 * Runs gauge elements through a table of functions per kind, in which a null entry means that the
 * kind skips that step. evaluate_element reads the inputs and keeps them in the ElementState along
 * with the failure action; draw_element and element_fields later work from that state alone.
 * read_input settles which source an input's value comes from.
 */
#include "element_kind.h"

namespace host {

// A const object at namespace scope is private to its source file unless declared extern, so the
// definitions need extern linkage too.
extern const ElementKindDescription static_image_kind;
extern const ElementKindDescription needle_kind;
extern const ElementKindDescription string_kind;
extern const ElementKindDescription icon_kind;
extern const ElementKindDescription moving_image_kind;
extern const ElementKindDescription sprite_kind;

namespace {

void show_resource(const ElementState& state, ShowFields& fields) {
    fields.push_back({"res", std::to_string(state.element->resource_id)});
}

// Stands in for a kind that is not in the list, so element_kind never has to return null. Such an
// element draws nothing but still shows its resource id.
const ElementKindDescription unknown_kind{
    .kind = 0xFFFFFFFF,
    .name = "unknown",
    .install = nullptr,
    .read_inputs = nullptr,
    .keep_inputs = nullptr,
    .show = show_resource,
    .draw = nullptr,
    .release = nullptr,
};

}  // namespace

const Bitmap* ElementState::icon_image() const {
    if (icon_index < 0 || static_cast<std::size_t>(icon_index) >= icon_images.size()) return nullptr;
    return icon_images[icon_index];
}

const ElementKindDescription& element_kind(std::uint32_t kind) {
    // A new kind has to be added to this list, or its elements are treated as unknown.
    for (const ElementKindDescription* description :
         {&static_image_kind, &needle_kind, &string_kind, &icon_kind, &moving_image_kind, &sprite_kind})
        if (description->kind == kind) return *description;
    return unknown_kind;
}

double read_input(const EvaluateContext& context, gauge::ModuleVariable& source,
                  gauge::SourceCallback source_callback, gauge::ElementCallback element_callback,
                  gauge::DrawElement* element) {
    // The variable is refreshed before any callback runs, so a source callback finds the current
    // value in the record it is given. An element callback wins over a source callback, but counts
    // only for version 700.
    if (source.variable_id != 0) {
        context.variables.note_variable_read(source.variable_id);
        source.value = context.variables.variable(source.variable_id);
    }
    if (element_callback != nullptr && context.version_700) return element_callback(element);
    if (source_callback != nullptr) return source_callback(&source);
    return source.variable_id != 0 ? source.value : 0.0;
}

void evaluate_element(ElementState& state, const EvaluateContext& context, std::uint32_t failure_action) {
    const ElementKindDescription& kind = *state.description;
    ElementInputs inputs;
    // Callbacks run whatever the failure: modules keep counters in them.
    if (kind.read_inputs != nullptr) kind.read_inputs(state, context, inputs);
    state.failure_action = failure_action;
    // Freezing takes hold after a first evaluation, so an element that starts out failed still
    // keeps one set of inputs to show.
    const bool frozen = failure_action == gauge::failure_action_freeze && state.evaluated;
    if (!frozen) {
        // Zeroing comes after the callbacks have run and replaces what they returned; the zeros
        // are then kept like ordinary readings.
        if (failure_action == gauge::failure_action_zero) inputs.values.fill(0);
        if (kind.keep_inputs != nullptr) kind.keep_inputs(state, inputs);
    }
    state.evaluated = true;
}

void draw_element(const ElementState& state, Canvas& canvas) {
    if (state.failure_action == gauge::failure_action_hide) return;
    if (state.description->draw != nullptr) state.description->draw(state, canvas);
}

ShowFields element_fields(const ElementState& state) {
    ShowFields fields{{"kind", state.description->name}};
    if (state.description->show != nullptr) state.description->show(state, fields);
    if (state.failure_action != gauge::failure_action_none)
        fields.push_back({"failed", std::to_string(state.failure_action)});
    return fields;
}

bool black_transparent(const gauge::DrawElement& element) {
    return element.image_flags & gauge::image_transparent;
}

}  // namespace host
