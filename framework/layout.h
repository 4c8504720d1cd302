// The 32-bit Windows layout of every record that crosses the module boundary. Compiled into
// every .gau and, in the tests, by the i686 mingw-w64 compiler on its own.
#pragma once

#include <cstddef>

#include "gauge.h"

#if defined(_WIN32) && !defined(_WIN64)
namespace gauge::layout_check {

// Stringizes both names, so a failed check stops the build with text such as
// "ModuleVariable::value moved". Being an offsetof test, it catches a shifted field but not a
// changed tail, hence the separate sizeof checks.
#define GAUGE_ASSERT_FIELD(record, field, offset) \
    static_assert(offsetof(record, field) == (offset), #record "::" #field " moved")

// The id and host_words end at 12; the double needs a multiple of 8, so 4 bytes of padding put
// `value` at 16.
static_assert(sizeof(ModuleVariable) == 32);
GAUGE_ASSERT_FIELD(ModuleVariable, variable_id, 0);
GAUGE_ASSERT_FIELD(ModuleVariable, host_words, 4);
GAUGE_ASSERT_FIELD(ModuleVariable, value, 16);
GAUGE_ASSERT_FIELD(ModuleVariable, host_tail, 24);

// Eleven 4-byte words without padding. Mouse lists are arrays, so this size is also the step from
// one area to the next.
static_assert(sizeof(MouseArea) == 44);
GAUGE_ASSERT_FIELD(MouseArea, box, 4);
GAUGE_ASSERT_FIELD(MouseArea, cursor, 20);
GAUGE_ASSERT_FIELD(MouseArea, help_id, 24);
GAUGE_ASSERT_FIELD(MouseArea, mouse_flags, 28);
GAUGE_ASSERT_FIELD(MouseArea, event_id, 32);
GAUGE_ASSERT_FIELD(MouseArea, handler, 36);
GAUGE_ASSERT_FIELD(MouseArea, handler_data, 40);

static_assert(sizeof(NonlinearityPoint) == 24);
GAUGE_ASSERT_FIELD(NonlinearityPoint, value, 8);
GAUGE_ASSERT_FIELD(NonlinearityPoint, host_words, 16);

static_assert(sizeof(FailureRecord) == 12);

static_assert(sizeof(ImportEntry) == 8);
GAUGE_ASSERT_FIELD(ImportEntry, table, 4);

// `gauges` must start exactly where the head ends, at 24. One instantiation is enough, since
// gauge_count only changes the length of the trailing array.
static_assert(sizeof(LinkageHead) == 24);
static_assert(offsetof(ModuleLinkage<1>, gauges) == 24);

// Holds no double, so it aligns to 4 and its size stays 60. That is why what follows it differs by
// kind: a pointer sits at 60, a ModuleVariable moves up to 64.
static_assert(sizeof(DrawElement) == 60);
GAUGE_ASSERT_FIELD(DrawElement, resource_id, 4);
GAUGE_ASSERT_FIELD(DrawElement, position, 8);
GAUGE_ASSERT_FIELD(DrawElement, previous_position, 16);
GAUGE_ASSERT_FIELD(DrawElement, origin, 24);
GAUGE_ASSERT_FIELD(DrawElement, gauge, 32);
GAUGE_ASSERT_FIELD(DrawElement, previous_element, 36);
GAUGE_ASSERT_FIELD(DrawElement, children, 40);
GAUGE_ASSERT_FIELD(DrawElement, failures, 44);
GAUGE_ASSERT_FIELD(DrawElement, image_flags, 48);
GAUGE_ASSERT_FIELD(DrawElement, special_flags, 52);
GAUGE_ASSERT_FIELD(DrawElement, reserved, 56);

GAUGE_ASSERT_FIELD(StaticImage, image, 60);
static_assert(sizeof(StaticImage) == 80);

// The work area fills 120 to 136 and the callback ends at 140; the 8-byte alignment inherited from
// `source` rounds the size up to 144.
GAUGE_ASSERT_FIELD(Needle, source, 64);
GAUGE_ASSERT_FIELD(Needle, source_callback, 96);
GAUGE_ASSERT_FIELD(Needle, tip, 100);
GAUGE_ASSERT_FIELD(Needle, nonlinearity, 108);
GAUGE_ASSERT_FIELD(Needle, nonlinearity_count, 112);
GAUGE_ASSERT_FIELD(Needle, max_step_degrees, 116);
GAUGE_ASSERT_FIELD(Needle, element_callback, 136);
static_assert(sizeof(Needle) == 144);

GAUGE_ASSERT_FIELD(Icon, source, 64);
GAUGE_ASSERT_FIELD(Icon, source_callback, 96);
GAUGE_ASSERT_FIELD(Icon, image_count, 100);
GAUGE_ASSERT_FIELD(Icon, element_callback, 120);
static_assert(sizeof(Icon) == 128);

GAUGE_ASSERT_FIELD(TextString, source, 64);
GAUGE_ASSERT_FIELD(TextString, string_callback, 96);
GAUGE_ASSERT_FIELD(TextString, text, 100);
GAUGE_ASSERT_FIELD(TextString, box_width, 104);
GAUGE_ASSERT_FIELD(TextString, text_color, 112);
GAUGE_ASSERT_FIELD(TextString, highlight_color, 120);
// The 32 characters of font_name run from 124 to 156, so changing font_name_size would move
// font_weight and all after it.
GAUGE_ASSERT_FIELD(TextString, font_name, 124);
GAUGE_ASSERT_FIELD(TextString, font_weight, 156);
GAUGE_ASSERT_FIELD(TextString, font_charset, 160);
GAUGE_ASSERT_FIELD(TextString, text_format, 164);
GAUGE_ASSERT_FIELD(TextString, char_count, 168);
static_assert(sizeof(TextString) == 192);

// Each callback pointer is followed by 4 bytes of padding before its double: x_callback ends at
// 100, x_min starts at 104.
GAUGE_ASSERT_FIELD(MovingImage, x_source, 64);
GAUGE_ASSERT_FIELD(MovingImage, x_callback, 96);
GAUGE_ASSERT_FIELD(MovingImage, x_min, 104);
GAUGE_ASSERT_FIELD(MovingImage, y_source, 120);
GAUGE_ASSERT_FIELD(MovingImage, y_max, 168);
GAUGE_ASSERT_FIELD(MovingImage, x_element_callback, 192);
GAUGE_ASSERT_FIELD(MovingImage, y_element_callback, 196);
static_assert(sizeof(MovingImage) == 200);

// Three groups of source, callback and scale, 48 bytes apart: 64, 112, 160. The two floats share
// the 8 bytes from 208.
GAUGE_ASSERT_FIELD(Sprite, x_source, 64);
GAUGE_ASSERT_FIELD(Sprite, x_scale, 104);
GAUGE_ASSERT_FIELD(Sprite, y_source, 112);
GAUGE_ASSERT_FIELD(Sprite, y_scale, 152);
GAUGE_ASSERT_FIELD(Sprite, angle_source, 160);
GAUGE_ASSERT_FIELD(Sprite, angle_scale, 200);
GAUGE_ASSERT_FIELD(Sprite, texture_scale_x, 208);
GAUGE_ASSERT_FIELD(Sprite, texture_scale_y, 212);
GAUGE_ASSERT_FIELD(Sprite, angle_element_callback, 232);
static_assert(sizeof(Sprite) == 240);

// The seven routine pointers fill 12 to 40 in declaration order. Checking query and kill fixes the
// ends, but two routines swapped between them would still pass.
GAUGE_ASSERT_FIELD(GaugeRecord, name, 4);
GAUGE_ASSERT_FIELD(GaugeRecord, elements, 8);
GAUGE_ASSERT_FIELD(GaugeRecord, query, 12);
GAUGE_ASSERT_FIELD(GaugeRecord, kill, 36);
GAUGE_ASSERT_FIELD(GaugeRecord, reserved, 40);
GAUGE_ASSERT_FIELD(GaugeRecord, default_size, 44);
GAUGE_ASSERT_FIELD(GaugeRecord, reserved_tail, 48);
GAUGE_ASSERT_FIELD(GaugeRecord, mouse_areas, 80);
GAUGE_ASSERT_FIELD(GaugeRecord, gauge_callback, 84);
static_assert(sizeof(GaugeRecord) == 88);

#undef GAUGE_ASSERT_FIELD

}  // namespace gauge::layout_check
#endif
