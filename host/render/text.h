// Strings: a text in its box, in a fontconfig match for the element's font.
#pragma once

#include <string>

#include "framework/gauge.h"
#include "image.h"

namespace render {

struct Options;

// Draws `text` (code page 1251, as the module wrote it) in the element's box.
void draw_text(Image& target, const gauge::TextString& element, const std::string& text,
               const Options& options);

// Whether the element's text may be drawn beyond its box (DrawText's DT_NOCLIP).
bool text_leaves_box(const gauge::TextString& element);

// The family that a font name resolves to for a text ("Arial" -> "Liberation Sans").
std::string resolved_font_family(const std::string& font_name, int font_weight, const std::string& text);

}  // namespace render
