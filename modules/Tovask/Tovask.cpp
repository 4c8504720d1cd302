// Marker beacon annunciator: three lamps, FM/Z, OM and MM, of which the host's marker state
// lights at most one. The state is the lamp icon's image index; no code of its own.
#include "Tovask_geometry.h"
#include "Tovask_resources.h"
#include "framework/module.h"

namespace tovask {
namespace {

using namespace gauge;

static_assert(om_lit_bitmap == lamps_unlit_bitmap + 3 && mm_lit_bitmap == lamps_unlit_bitmap + 6 &&
              fmz_lit_bitmap == lamps_unlit_bitmap + 9);

constexpr FailureRecord lamp_failures[] = {{failure_electrical, failure_action_hide, 0}, {0, 0, 0}};

extern GaugeRecord marker_panel;

constinit Icon lamps{
    .header = {.kind = kind_icon,
               // Image k is the bitmap 3k further: 0 no lamp, 1 OM, 2 MM, 3 FM/Z.
               .resource_id = lamps_unlit_bitmap,
               .position = lamps_position,
               .gauge = &marker_panel,
               .failures = lamp_failures,
               .image_flags = image_transparent | image_ignored_0x2 | image_bright},
    .source = {.variable_id = host_var_marker_beacon},   // 0 none, 1 outer, 2 middle, 3 inner/fan
    .source_callback = nullptr,
    .image_count = 4,
};

DrawElement* const face_children[] = {&lamps.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &marker_panel,
               .children = face_children,
               .image_flags = image_transparent},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<marker_panel>;

constinit GaugeRecord marker_panel{
    .version = gauge_version_610,
    .name = "rp_Tovask",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace tovask

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage =
    gauge::single_gauge_linkage(tovask::marker_panel);
}
