// Dual flap position indicator: a needle for each flap, each on its own arc from 0 (retracted,
// top) to 35 (extended, bottom). Clicking the upper half of the dial raises the flaps, the
// lower half lowers them; the host sends the key events itself.
#include <iterator>

#include "tessin_resources.h"
#include "tessin_geometry.h"
#include "framework/module.h"

namespace tessin {
namespace {

using namespace gauge;

// The host's tick: bound on initialize and looked up before every update, as the instrument
// always did, though nothing reads its value.
constinit ModuleVariable tick_var{.variable_id = host_var_tick_count};

// Flap position, 0 retracted to 16384 fully extended.
double GAUGE_CALL left_flap_needle_cb(ModuleVariable* position) { return position->value; }

// The right table runs from the bottom tick up, clockwise; inverted, 0 stands at the top.
double GAUGE_CALL right_flap_needle_cb(ModuleVariable* position) {
    return flap_full_extension - position->value;
}

constexpr FailureRecord face_failures[] = {{0, 0, 0}};
constexpr FailureRecord left_failures[] = {{failure_electrical, failure_action_freeze, 0},
                                           {0, 0, 0}};
constexpr FailureRecord right_failures[] = {{failure_electrical, failure_action_freeze, 0},
                                            {0, 0, 0}};


extern GaugeRecord merovel;

constinit MouseArea mouse_list[] = {
    begin_group(0),
    begin_group(0xA414, dial_box),
    click_event_area(raise_box, cursor_increase, key_flaps_retract),
    click_event_area(lower_box, cursor_decrease, key_flaps_extend),
    end_group(),
    end_group(),
    end_of_list(),
};

constinit Needle right_needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = right_pivot,
               .origin = needle_image_pivot,
               .gauge = &merovel,
               .failures = right_failures,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_right_flap_x16384},
    .source_callback = right_flap_needle_cb,
    .tip = needle_image_tip,
    .nonlinearity = right_flap_scale,
    .nonlinearity_count = std::size(right_flap_scale),
    .max_step_degrees = 0,
};

DrawElement* const left_needle_children[] = {&right_needle.header, nullptr};

constinit Needle left_needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = left_pivot,
               .origin = needle_image_pivot,
               .gauge = &merovel,
               .children = left_needle_children,
               .failures = left_failures,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_left_flap_x16384},
    .source_callback = left_flap_needle_cb,
    .tip = needle_image_tip,
    .nonlinearity = left_flap_scale,
    .nonlinearity_count = std::size(left_flap_scale),
    .max_step_degrees = 0,
};

DrawElement* const face_children[] = {&left_needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &merovel,
               .children = face_children,
               .failures = face_failures,
               .image_flags = image_transparent | image_ignored_0x2},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<merovel, mouse_list, nullptr, &tick_var, &tick_var>;

constinit GaugeRecord merovel{
    .version = gauge_version_610,
    .name = "Merovel",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace tessin

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(tessin::merovel);
}
