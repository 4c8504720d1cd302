// Airspeed indicator with one needle and three interchangeable dials: kilometres per hour up to
// 800, knots up to 400 and miles per hour up to 500. A click on the dial steps to the next one;
// the needle's input is rescaled so that one calibration table serves all three.
#include <iterator>

#include "Linmore_geometry.h"
#include "Linmore_resources.h"
#include "framework/module.h"

namespace linmore {
namespace {

using namespace gauge;

constexpr double scale_bottom = 0.0;
constexpr double last_dial = dial_mph;

// Module state: the dial shown, which is also the dial icon's image index.
double dial_mode = dial_kmh;

// The host's airspeed in knots, in the table's unit for the dial shown.
double GAUGE_CALL airspeed_callback(ModuleVariable* airspeed_kt) {
    double v = airspeed_kt->value;
    if (dial_mode == dial_knots) v = v + v;
    else if (dial_mode == dial_kmh) v = v * knots_to_kmh;
    else if (dial_mode == dial_mph) v = v * knots_to_mph_scale;
    if (v > scale_top_kmh) return scale_top_kmh;
    if (v < scale_bottom) return scale_bottom;
    return v;
}

// The icon's variable (the unit system) is read by the host but not used here.
double GAUGE_CALL dial_select_callback(ModuleVariable*) { return dial_mode; }

std::uint32_t GAUGE_CALL dial_cycle(std::uint32_t, std::uint32_t) {
    dial_mode = dial_mode + 1;
    if (dial_mode > last_dial) dial_mode = dial_kmh;
    return 0;
}

constexpr FailureRecord needle_failures[] = {{failure_pitot, failure_action_freeze, 0}, {0, 0, 0}};

constexpr std::uint32_t moving_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000;

extern GaugeRecord airspeed_indicator;

constinit MouseArea mouse_list[] = {
    begin_group(0),
    handler_area(dial_box, cursor_increase, mouse_fires_once, dial_cycle),
    end_group(),
    end_of_list(),
};

constinit Needle needle{
    .header = {.kind = kind_needle,
               .resource_id = needle_bitmap,
               .position = needle_pivot,
               .origin = needle_image_pivot,
               .gauge = &airspeed_indicator,
               .failures = needle_failures,
               .image_flags = moving_flags},
    .source = {.variable_id = host_var_airspeed_kt},
    .source_callback = airspeed_callback,
    .tip = needle_image_tip,
    .nonlinearity = airspeed_scale_kmh,
    .nonlinearity_count = std::size(airspeed_scale_kmh),
    .max_step_degrees = 0,
};

// Images kmh_dial_bitmap + 3k: km/h, knots, mph.
constinit Icon dial{
    .header = {.kind = kind_icon,
               .resource_id = kmh_dial_bitmap,
               .gauge = &airspeed_indicator,
               .image_flags = moving_flags},
    .source = {.variable_id = host_var_unit_system},
    .source_callback = dial_select_callback,
    .image_count = 3,
};

DrawElement* const face_children[] = {&dial.header, &needle.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = case_bitmap,
               .gauge = &airspeed_indicator,
               .children = face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<airspeed_indicator, mouse_list>;

constinit GaugeRecord airspeed_indicator{
    .version = gauge_version_610,
    .name = "Linmore",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace linmore

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage =
    gauge::single_gauge_linkage(linmore::airspeed_indicator);
}
