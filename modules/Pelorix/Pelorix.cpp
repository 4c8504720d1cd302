// Navigation radar display: a white target dot on an orange field behind a round window. The
// dot's distance from the centre follows the target's range, and the whole picture turns
// with its bearing.
#include "Pelorix_geometry.h"
#include "Pelorix_resources.h"
#include "framework/module.h"

namespace pelorix {
namespace {

using namespace gauge;

constexpr double texture_px_per_range_unit = 4.8;

// The range to the texture shift along the picture's vertical axis.
double GAUGE_CALL radar_range_cb(ModuleVariable* range) {
    double shift_px = range->value * texture_px_per_range_unit;
    if (shift_px > edge_shift_px) shift_px = edge_shift_px;
    if (shift_px < 0) shift_px = hidden_shift_px;   // a negative range means no target
    return shift_px;
}

// The bearing in degrees; the sprite's angle scale of -1 turns the picture
// clockwise for a positive bearing.
double GAUGE_CALL radar_bearing_cb(ModuleVariable* bearing) { return bearing->value; }

// A version-610 sprite's window is its texture's id + 3.
static_assert(window_bitmap == texture_bitmap + 3);

extern GaugeRecord radar;

constinit Sprite picture{
    .header = {.kind = kind_sprite,
               .resource_id = texture_bitmap,
               .position = window_position,
               .origin = rotation_centre,
               .gauge = &radar,
               .image_flags = image_ignored_0x2 | image_bright},
    .x_source = {.variable_id = 0},
    .x_callback = nullptr,
    .x_scale = 0,
    .y_source = {.variable_id = host_var_radar_range},
    .y_callback = radar_range_cb,
    .y_scale = 1.0,
    .angle_source = {.variable_id = host_var_radar_bearing_deg},
    .angle_callback = radar_bearing_cb,
    .angle_scale = -1.0,
    .texture_scale_x = texture_scale,
    .texture_scale_y = texture_scale,
};

DrawElement* const face_children[] = {&picture.header, nullptr};

// Black but for one pixel: the panel shows through round the window.
constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &radar,
               .children = face_children,
               .image_flags = image_transparent},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<radar>;

constinit GaugeRecord radar{
    .version = gauge_version_610,
    .name = "Pelorix",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace pelorix

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(pelorix::radar);
}
