// The needle of a 300 km/h airspeed indicator: once round clockwise from the top for 188 units
// of the host's airspeed, stopping there. The face is all black, so only the needle shows over
// the dial that the panel paints beneath the gauge.
#include <iterator>

#include "Sarnby_geometry.h"
#include "Sarnby_resources.h"
#include "framework/module.h"

namespace sarnby {
namespace {

using namespace gauge;

constexpr double once_round = std::end(airspeed_scale)[-1].value;

// Airspeed in the host's unit, unconverted. No lower limit: negative values pass through.
double GAUGE_CALL airspeed300_needle_cb(ModuleVariable* airspeed) {
    if (airspeed->value > once_round) return once_round;
    return airspeed->value;
}

// Shared by the face and the needle.
constexpr FailureRecord failures[] = {
    {failure_pitot, failure_action_freeze, 0},
    {failure_pitot_static, failure_action_freeze, 0},
    {0, 0, 0},
};

extern GaugeRecord tamsk;

constinit MouseArea mouse_list[] = {begin_group(0xA302), end_group(), end_of_list()};

constinit Needle needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = needle_pivot,
               .origin = needle_image_pivot,
               .gauge = &tamsk,
               .failures = failures,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_airspeed_kt},
    .source_callback = airspeed300_needle_cb,
    .tip = needle_image_tip,
    .nonlinearity = airspeed_scale,
    .nonlinearity_count = std::size(airspeed_scale),
    .max_step_degrees = 5,
};

DrawElement* const face_children[] = {&needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .gauge = &tamsk,
               .children = face_children,
               .failures = failures,
               .image_flags = image_transparent},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<tamsk, mouse_list>;

constinit GaugeRecord tamsk{
    .version = gauge_version_610,
    .name = "Tamsk",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace sarnby

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(sarnby::tamsk);
}
