// Variometer of +-30 m/s: zero at nine o'clock, climb upwards, descent downwards; the needle's
// end stops stand at 40 m/s either way.
#include <iterator>

#include "Quenrik_resources.h"
#include "Quenrik_geometry.h"
#include "framework/module.h"

namespace quenrik {
namespace {

using namespace gauge;

constexpr double end_stop = 10240.0;   // 40 m/s in 1/256 m/s, the table's ends

// Vertical speed, 1/256 m/s, climb positive. The needle's own source is variable 1, which
// nothing reads: the callback looks this record up itself on every call.
constinit ModuleVariable vertical_speed_var{.variable_id = host_var_vertical_speed_mps_x256};

double GAUGE_CALL vario_needle_cb(ModuleVariable*) {
    const double v = read_host_variable(vertical_speed_var);
    if (v > end_stop) return end_stop;
    if (v < -end_stop) return -end_stop;
    return v;
}

// Shared by the face and the needle.
constexpr FailureRecord failures[] = {
    {failure_vertical_speed, failure_action_freeze, 0},
    {failure_pitot_static, failure_action_zero, 0},
    {0, 0, 0},
};

extern GaugeRecord ostrelle;

constinit MouseArea mouse_list[] = {begin_group(0xA306), end_group(), end_of_list()};

constinit Needle needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = needle_pivot,
               .origin = needle_image_pivot,
               .gauge = &ostrelle,
               .failures = failures,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_tick_count},
    .source_callback = vario_needle_cb,
    .tip = needle_image_tip,
    .nonlinearity = vertical_speed_scale,
    .nonlinearity_count = std::size(vertical_speed_scale),
    .max_step_degrees = 6,
};

DrawElement* const face_children[] = {&needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &ostrelle,
               .children = face_children,
               .failures = failures,
               .image_flags = image_transparent},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<ostrelle, mouse_list, nullptr, &vertical_speed_var>;

constinit GaugeRecord ostrelle{
    .version = gauge_version_610,
    .name = "Ostrelle",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace quenrik

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(quenrik::ostrelle);
}
