// Two-hand barometric altimeter reading in metres or, after a click on the dial, in feet. The
// long hand turns once per 1000 units, the short hand once per 10 000; a disc in millimetres of
// mercury shows the pressure setting through the dial's window, and two indexes mark the
// altitude correction of that setting. The knob below the dial steps the host's setting.
#include <iterator>

#include "Harvenel_geometry.h"
#include "Harvenel_resources.h"
#include "framework/module.h"

namespace harvenel {
namespace {

using namespace gauge;

constexpr double mm_per_inch = 25.4;
constexpr double standard_pressure_mmhg = 760.0;
constexpr double metres_per_mmhg = 11.0726;
constexpr double tenth_metres_per_mmhg = 1.10726;   // the inner index, a tenth of the outer's rate
constexpr double feet_to_metres = 0.3048;
constexpr double metres_to_feet = 3.28084;
constexpr double disc_lowest_mmhg = 700.0;
constexpr double disc_highest_mmhg = 900.0;
constexpr int long_hand_lowest = -750;   // the hand table's first entry

// Module state, shared by every instance and kept for the life of the library.
int units_mode = 0;       // 0: the gauge reads metres (dial 12288); 1: feet (dial 12291)
int host_in_feet = 0;     // 1 while the host's unit system is feet
int altitude_count = 0;   // the short hand's reading, then the long hand's remainder

constexpr int units_metres = 0, units_feet = 1;

// The setting in inches of mercury, shown in millimetres.
double GAUGE_CALL baro_disc_callback(ModuleVariable* setting_inhg) {
    const double mmhg = setting_inhg->value * mm_per_inch;
    if (mmhg > disc_highest_mmhg) return disc_highest_mmhg;
    if (mmhg < disc_lowest_mmhg) return disc_lowest_mmhg;
    return mmhg;
}

// Runs before every needle on the dial in each pass: notes the host's unit for the short hand.
double GAUGE_CALL face_units_callback(ModuleVariable* unit_system) {
    host_in_feet = unit_system->value == 0.0 ? 1 : 0;
    return units_mode;
}

// The altitude correction of the set pressure against the standard 760 mm Hg; the indexes
// rest at the top in feet mode.
double pressure_correction(double setting_inhg, double rate) {
    const double correction = -((setting_inhg * mm_per_inch - standard_pressure_mmhg) * rate);
    return units_mode == units_feet ? 0 : correction;
}

double GAUGE_CALL metre_index_callback(ModuleVariable* setting_inhg) {
    return pressure_correction(setting_inhg->value, metres_per_mmhg);
}

double GAUGE_CALL km_index_callback(ModuleVariable* setting_inhg) {
    return pressure_correction(setting_inhg->value, tenth_metres_per_mmhg);
}

// The host's altitude, in the host's unit, converted to the gauge's.
double GAUGE_CALL short_hand_callback(ModuleVariable* altitude) {
    int count = to_int32(altitude->value);
    if (units_mode == units_feet && host_in_feet == 0) count = to_int32(count * metres_to_feet);
    else if (units_mode == units_metres && host_in_feet == 1) count = to_int32(count * feet_to_metres);
    altitude_count = count;
    return count;
}

// Reads what the short hand's callback left earlier in the same pass: the hundreds and units,
// with the altitude's sign, no lower than the hand table's first entry.
double GAUGE_CALL long_hand_callback(ModuleVariable*) {
    int remainder = altitude_count % 1000;
    if (remainder < long_hand_lowest) remainder = long_hand_lowest;
    altitude_count = remainder;
    return remainder;
}

std::uint32_t GAUGE_CALL units_toggle(std::uint32_t, std::uint32_t) {
    units_mode = units_mode == units_metres ? units_feet : units_metres;
    return 0;
}

// Shared by the four needles on the dial.
constexpr FailureRecord hand_failures[] = {
    {failure_pitot_static, failure_action_zero, 0},
    {failure_altimeter, failure_action_freeze, 0},
    {0, 0, 0},
};

constexpr std::uint32_t needle_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000;

extern GaugeRecord altimeter;

constinit MouseArea mouse_list[] = {
    begin_group(0),
    event_area(knob_left_half, cursor_decrease, mouse_fires_repeating, key_pressure_setting_down),
    event_area(knob_right_half, cursor_increase, mouse_fires_repeating, key_pressure_setting_up),
    handler_area(dial_centre, cursor_increase, mouse_fires_once, units_toggle),
    end_group(),
    end_of_list(),
};

constinit Needle long_hand{
    .header = {.kind = kind_needle,
               .resource_id = long_hand_bitmap,
               .position = dial_pivot,
               .origin = hand_image_pivot,
               .gauge = &altimeter,
               .failures = hand_failures,
               .image_flags = needle_flags},
    .source_callback = long_hand_callback,
    .tip = long_hand_image_tip,
    .nonlinearity = hand_scale,
    .nonlinearity_count = std::size(hand_scale),
    .max_step_degrees = 0,
};

DrawElement* const short_hand_children[] = {&long_hand.header, nullptr};

constinit Needle short_hand{
    .header = {.kind = kind_needle,
               .resource_id = short_hand_bitmap,
               .position = dial_pivot,
               .origin = hand_image_pivot,
               .gauge = &altimeter,
               .children = short_hand_children,
               .failures = hand_failures,
               .image_flags = needle_flags},
    .source = {.variable_id = host_var_altitude_ft_or_m},
    .source_callback = short_hand_callback,
    .tip = short_hand_image_tip,
    .nonlinearity = short_hand_scale,
    .nonlinearity_count = std::size(short_hand_scale),
    .max_step_degrees = 0,
};

DrawElement* const inner_index_children[] = {&short_hand.header, nullptr};

constinit Needle inner_index{
    .header = {.kind = kind_needle,
               .resource_id = inner_index_bitmap,
               .position = dial_pivot,
               .origin = inner_index_image_pivot,
               .gauge = &altimeter,
               .children = inner_index_children,
               .failures = hand_failures,
               .image_flags = needle_flags},
    .source = {.variable_id = host_var_pressure_setting_inhg},
    .source_callback = km_index_callback,
    .tip = inner_index_image_tip,
    .nonlinearity = inner_index_scale,
    .nonlinearity_count = std::size(inner_index_scale),
    .max_step_degrees = 0,
};

constinit Needle outer_index{
    .header = {.kind = kind_needle,
               .resource_id = outer_index_bitmap,
               .position = dial_pivot,
               .origin = outer_index_image_pivot,
               .gauge = &altimeter,
               .failures = hand_failures,
               .image_flags = needle_flags},
    .source = {.variable_id = host_var_pressure_setting_inhg},
    .source_callback = metre_index_callback,
    .tip = outer_index_image_tip,
    .nonlinearity = hand_scale,
    .nonlinearity_count = std::size(hand_scale),
    .max_step_degrees = 0,
};

// The outer index first: the inner index carries the hands, so they lie over both.
DrawElement* const dial_children[] = {&outer_index.header, &inner_index.header, nullptr};

// Images metres_dial_bitmap + 3k: metres (0), then feet (1).
constinit Icon dial{
    .header = {.kind = kind_icon,
               .resource_id = metres_dial_bitmap,
               .gauge = &altimeter,
               .children = dial_children,
               .image_flags = needle_flags},
    .source = {.variable_id = host_var_unit_system},
    .source_callback = face_units_callback,
    .image_count = 2,
};

DrawElement* const disc_children[] = {&dial.header, nullptr};

constinit Needle pressure_disc{
    .header = {.kind = kind_needle,
               .resource_id = pressure_disc_bitmap,
               .position = dial_pivot,
               .origin = disc_image_pivot,
               .gauge = &altimeter,
               .children = disc_children,
               .image_flags = image_transparent | image_ignored_0x2},
    .source = {.variable_id = host_var_pressure_setting_inhg},
    .source_callback = baro_disc_callback,
    .tip = disc_image_tip,
    .nonlinearity = pressure_disc_scale,
    .nonlinearity_count = std::size(pressure_disc_scale),
    .max_step_degrees = 0,
};

DrawElement* const face_children[] = {&pressure_disc.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = case_bitmap,
               .gauge = &altimeter,
               .children = face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};

DrawElement* const elements[] = {&face.header, nullptr};

using Routines = StandardRoutines<altimeter, mouse_list>;

constinit GaugeRecord altimeter{
    .version = gauge_version_610,
    .name = "Zelk_98_Altimetr_Metric",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace
}  // namespace harvenel

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage = gauge::single_gauge_linkage(harvenel::altimeter);
}
