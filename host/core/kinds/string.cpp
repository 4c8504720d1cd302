// A short text: the module's string callback writes it into a buffer the host lends; the host
// draws it in its box.
#include <cstring>

#include "host/core/cp1251.h"
#include "host/core/element_kind.h"

namespace host {
namespace {

using gauge::TextString;

TextString& text_of(const ElementState& state) { return *reinterpret_cast<TextString*>(state.element); }

// Room past char_count + 1, so a module that writes too much cannot reach other memory; the
// host still reads at most char_count characters.
constexpr std::size_t text_buffer_slack = 256;

void install(ElementState& state, const InstallContext&) {
    TextString& text = text_of(state);
    state.text_buffer.assign(text.char_count + 1 + text_buffer_slack, '\0');
    text.text = state.text_buffer.data();
}

void read_inputs(ElementState& state, const EvaluateContext& context, ElementInputs& inputs) {
    TextString& text = text_of(state);
    if (text.text == nullptr || state.text_buffer.empty()) return;
    // Two instances share the record: point it at this instance's buffer.
    text.text = state.text_buffer.data();
    std::memset(state.text_buffer.data(), 0, state.text_buffer.size());
    if (text.source.variable_id != 0) text.source.value = context.variables.variable(text.source.variable_id);
    if (text.string_callback != nullptr) text.string_callback(&text.source);
    inputs.text.emplace(state.text_buffer.data(), strnlen(state.text_buffer.data(), text.char_count));
}

void keep_inputs(ElementState& state, ElementInputs& inputs) {
    if (inputs.text) state.text = std::move(*inputs.text);
}

void show(const ElementState& state, ShowFields& fields) {
    fields.push_back({"text", cp1251_to_utf8(state.text)});
}

void draw(const ElementState& state, Canvas& canvas) { canvas.text(text_of(state), state.text); }

void release(ElementState& state) {
    TextString& text = text_of(state);
    if (text.text == state.text_buffer.data()) text.text = nullptr;
}

}  // namespace

extern const ElementKindDescription string_kind{
    .kind = gauge::kind_string,
    .name = "string",
    .install = install,
    .read_inputs = read_inputs,
    .keep_inputs = keep_inputs,
    .show = show,
    .draw = draw,
    .release = release,
};

}  // namespace host
