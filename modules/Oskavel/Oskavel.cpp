// Radio altimeter, 0 to 600 m on a non-linear dial. The reading grows with bank and pitch as a
// slanted beam would measure it, and goes to full scale when the aircraft is inverted.
#include <cmath>

#include "Oskavel_resources.h"
#include "Oskavel_geometry.h"
#include "framework/module.h"

namespace oskavel {
namespace {

using namespace gauge;

constexpr double full_scale_m = 600;
// 1/57.3, not pi/180: kept so that readings match the original instrument.
constexpr double degrees_to_radians = 0.017452006980802792;
constexpr double min_cosine = 0.01;

constinit ModuleVariable bank_deg{.variable_id = host_var_bank_deg};
constinit ModuleVariable pitch_deg{.variable_id = host_var_pitch_deg};

double GAUGE_CALL radio_height_callback(ModuleVariable* height_above_ground) {
    const double height_m = height_above_ground->value;
    const double bank = read_host_variable(bank_deg);
    if (bank > 89 && bank < 271) return full_scale_m;   // inverted
    const double bank_cosine = std::fmax(std::cos(bank * degrees_to_radians), min_cosine);
    // Pitch has no inverted test: any cosine below the floor counts as the floor.
    const double pitch_cosine =
        std::fmax(std::cos(read_host_variable(pitch_deg) * degrees_to_radians), min_cosine);
    const double slant_m = height_m / pitch_cosine / bank_cosine;
    if (slant_m > full_scale_m) return full_scale_m;
    if (slant_m < 0) return 0;
    return slant_m;
}

constexpr FailureRecord needle_failures[] = {{failure_electrical, failure_action_zero, 0}, {0, 0, 0}};

extern GaugeRecord radio_altimeter;

constinit MouseArea mouse_list[] = GAUGE_EMPTY_MOUSE_LIST;

constinit Needle needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = needle_pivot,
               .origin = needle_image_pivot,
               .gauge = &radio_altimeter,
               .failures = needle_failures,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .source = {.variable_id = host_var_radio_height_m},
    .source_callback = radio_height_callback,
    .tip = needle_image_tip,
    .nonlinearity = radio_height_scale,
    .nonlinearity_count = std::size(radio_height_scale),
    .max_step_degrees = 0,
};

constinit Icon dial{
    .header = {.kind = kind_icon,
               .resource_id = dial_bitmap,
               .gauge = &radio_altimeter,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000},
    .image_count = 1,
};

DrawElement* const face_children[] = {&dial.header, &needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = case_bitmap,
               .gauge = &radio_altimeter,
               .children = face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<radio_altimeter, mouse_list>;

constinit GaugeRecord radio_altimeter{
    .version = gauge_version_610,
    .name = "Oskavel",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace oskavel

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(oskavel::radio_altimeter);
}
