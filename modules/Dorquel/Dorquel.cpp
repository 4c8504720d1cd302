// Mach meter: one needle once round the dial clockwise from Mach 0 at the top, 0.1 Mach every
// 36 degrees, as far as Mach 0.975.
#include <iterator>

#include "Dorquel_resources.h"
#include "Dorquel_geometry.h"
#include "framework/module.h"

namespace dorquel {
namespace {

using namespace gauge;

// The host's tick: bound on initialize and looked up before every update, as the instrument
// always did, though nothing reads its value.
constinit ModuleVariable tick_var{.variable_id = host_var_tick_count};

// Mach in 1/20480 to hundredths of Mach; no upper limit, negative rests at 0.
double GAUGE_CALL mach_needle_cb(ModuleVariable* mach) {
    const double hundredths = mach->value * (100.0 / 20480.0);
    if (hundredths < 0) return 0;
    return hundredths;
}

constexpr FailureRecord needle_failures[] = {{failure_pitot, failure_action_freeze, 0}, {0, 0, 0}};

extern GaugeRecord mach_meter;

constinit MouseArea mouse_list[] = {
    begin_group(0),
    begin_group(0xA1E1, dial_box),
    end_group(),
    end_group(),
    end_of_list(),
};

constinit Needle needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = needle_pivot,
               .origin = needle_image_pivot,
               .gauge = &mach_meter,
               .failures = needle_failures,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_mach_x20480},
    .source_callback = mach_needle_cb,
    .tip = needle_image_tip,
    .nonlinearity = mach_scale,
    .nonlinearity_count = std::size(mach_scale),
    .max_step_degrees = 6,
};

DrawElement* const face_children[] = {&needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &mach_meter,
               .children = face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<mach_meter, mouse_list, nullptr, &tick_var, &tick_var>;

constinit GaugeRecord mach_meter{
    .version = gauge_version_610,
    .name = "Dorquel",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace dorquel

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage =
    gauge::single_gauge_linkage(dorquel::mach_meter);
}
