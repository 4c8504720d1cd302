// The compass control panel "PultGMK": latitude knob and drum, hemisphere and mode switches,
// the spring-loaded test and course switches, and the test lamp. Its controls only write the
// compass state; the compass gauge's system update acts on it.
#include "Brenholt_geometry.h"
#include "compass_state.h"
#include "gauges.h"
#include "Brenholt_resources.h"

namespace brenholt {
namespace {

using namespace gauge;
using namespace pult_layout;

constexpr SteppedSelector latitude_knob{.lowest = 0, .highest = 90};
// The two spring-loaded switches share one return time.
constexpr double test_hold_ticks = 12;
constexpr double course_hold_ticks = 16;

// ---------------------------------------------------------------------------------------------
// Callbacks.

// The drum turns counter-clockwise for a positive angle; turning it clockwise brings the set
// latitude to the top of its window.
double GAUGE_CALL latitude_drum_cb(DrawElement*) {
    return -compass.latitude_setting * drum_deg_per_latitude_deg;
}

double GAUGE_CALL hemisphere_switch_cb(DrawElement*) { return compass.hemisphere_switch; }
double GAUGE_CALL mode_switch_cb(DrawElement*) { return compass.mode_switch; }
double GAUGE_CALL test_lamp_cb(DrawElement*) { return compass.test_lamp; }

// The lamp goes out with the test switch.
double GAUGE_CALL test_switch_cb(DrawElement*) {
    if (compass.test_switch.spring_back(compass.switch_return, current_tick()))
        compass.test_lamp = -1;
    return compass.test_switch.position;
}

double GAUGE_CALL course_switch_cb(DrawElement*) {
    compass.course_switch.spring_back(compass.switch_return, current_tick());
    return compass.course_switch.position;
}

// ---------------------------------------------------------------------------------------------
// Handlers.

std::uint32_t GAUGE_CALL latitude_up_click(std::uint32_t, std::uint32_t) {
    latitude_knob.step_up(compass.latitude_setting);
    return 1;
}

std::uint32_t GAUGE_CALL latitude_down_click(std::uint32_t, std::uint32_t) {
    latitude_knob.step_down(compass.latitude_setting);
    return 1;
}

std::uint32_t GAUGE_CALL hemisphere_click(std::uint32_t, std::uint32_t) {
    if (compass.hemisphere_switch == 0) {
        compass.hemisphere_switch = 2;   // ЮЖН
        compass.hemisphere_sign = -1;
    } else {
        compass.hemisphere_switch = 0;   // СЕВ
        compass.hemisphere_sign = +1;
    }
    return 1;
}

// Entering МК starts a quick agreement; leaving it leaves the agreement as it is.
std::uint32_t GAUGE_CALL mode_click(std::uint32_t, std::uint32_t) {
    if (compass.mode_switch == 0) {
        compass.magnetic_slaving = 0;
        compass.mode_switch = 2;   // ГПК
    } else {
        compass.mode_switch = 0;   // МК
        compass.magnetic_slaving = 1;
        compass.fast_agreement = 1;
    }
    return 1;
}

void hold_test_switch(std::int32_t position) {
    compass.test_switch.hold(position, compass.switch_return, current_tick(), test_hold_ticks);
    compass.test_lamp = 0;
}

std::uint32_t GAUGE_CALL test_zero_click(std::uint32_t, std::uint32_t) {
    hold_test_switch(0);
    return 1;
}

std::uint32_t GAUGE_CALL test_300_click(std::uint32_t, std::uint32_t) {
    hold_test_switch(2);
    return 1;
}

// In МК the course switch asks for a quick agreement; in ГПК it sets the heading by hand,
// 1 degree a click or repeat, and wraps at once.
std::uint32_t GAUGE_CALL course_left_click(std::uint32_t, std::uint32_t) {
    compass.course_switch.hold(0, compass.switch_return, current_tick(), course_hold_ticks);
    if (compass.mode_switch == 0) {
        compass.fast_agreement = 1;
    } else {
        compass.gyro_error += 1;
        if (compass.gyro_error > 360) compass.gyro_error -= 360;
    }
    return 1;
}

std::uint32_t GAUGE_CALL course_right_click(std::uint32_t, std::uint32_t) {
    compass.course_switch.hold(2, compass.switch_return, current_tick(), course_hold_ticks);
    if (compass.mode_switch == 0) {
        compass.fast_agreement = 1;
    } else {
        compass.gyro_error -= 1;
        if (compass.gyro_error < 0) compass.gyro_error += 360;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// "PultGMK": each element a child of the one before.

constinit Icon test_lamp{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_pult_lamp,
               .position = lamp_corner,
               .gauge = &pult_gmk,
               .image_flags = image_transparent | image_ignored_0x2 | image_bright},
    .image_count = 1,
    .element_callback = test_lamp_cb,
};
DrawElement* const course_switch_children[] = {&test_lamp.header, nullptr};

// Three images each: the knob turned left, centred, turned right.
constexpr Icon switch_knob(PixelPoint position, DrawElement* const* children,
                           ElementCallback callback) {
    return {.header = {.kind = kind_icon,
                       .resource_id = bitmap_pult_switch,
                       .position = position,
                       .gauge = &pult_gmk,
                       .children = children,
                       .image_flags = image_transparent | image_ignored_0x2},
            .image_count = 3,
            .element_callback = callback};
}

constinit Icon course_switch =
    switch_knob(course_switch_corner, course_switch_children, course_switch_cb);
DrawElement* const mode_switch_children[] = {&course_switch.header, nullptr};
constinit Icon mode_switch = switch_knob(mode_switch_corner, mode_switch_children, mode_switch_cb);
DrawElement* const test_switch_children[] = {&mode_switch.header, nullptr};
constinit Icon test_switch =
    switch_knob(test_switch_corner, test_switch_children, test_switch_cb);
DrawElement* const hemisphere_switch_children[] = {&test_switch.header, nullptr};
constinit Icon hemisphere_switch =
    switch_knob(hemisphere_switch_corner, hemisphere_switch_children, hemisphere_switch_cb);
DrawElement* const lettering_children[] = {&hemisphere_switch.header, nullptr};

constinit Icon lettering{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_pult_lettering,
               .gauge = &pult_gmk,
               .children = lettering_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000},
    .image_count = 1,
};
DrawElement* const overlay_children[] = {&lettering.header, nullptr};

constinit Icon overlay{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_pult_overlay,
               .gauge = &pult_gmk,
               .children = overlay_children,
               .image_flags = image_transparent | image_ignored_0x2},
    .image_count = 1,
};
DrawElement* const drum_children[] = {&overlay.header, nullptr};

constinit Sprite latitude_drum{
    .header = {.kind = kind_sprite,
               .resource_id = bitmap_pult_latitude_drum,   // its window is the next id
               .position = drum_window_corner,
               .origin = drum_centre,
               .gauge = &pult_gmk,
               .children = drum_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .angle_scale = 1.0,
    .texture_scale_x = drum_texture_scale,
    .texture_scale_y = drum_texture_scale,
    .angle_element_callback = latitude_drum_cb,
};
DrawElement* const face_children[] = {&latitude_drum.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_pult_face,
               .gauge = &pult_gmk,
               .children = face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};
DrawElement* const elements[] = {&face.header, nullptr};

// The test boxes overlap over x 57 to 69 and the course boxes over 221 to 233: the first area
// in the list takes a click there.
constinit MouseArea mouse[] = {
    begin_group(0),
    handler_area(latitude_up_box, cursor_increase, mouse_fires_repeating, latitude_up_click),
    handler_area(latitude_down_box, cursor_decrease, mouse_fires_repeating, latitude_down_click),
    handler_area(hemisphere_box, cursor_push, mouse_fires_once, hemisphere_click),
    handler_area(test_zero_box, cursor_decrease, mouse_fires_repeating, test_zero_click),
    handler_area(test_300_box, cursor_increase, mouse_fires_repeating, test_300_click),
    handler_area(mode_box, cursor_push, mouse_fires_once, mode_click),
    handler_area(course_left_box, cursor_decrease, mouse_fires_repeating, course_left_click),
    handler_area(course_right_box, cursor_increase, mouse_fires_repeating, course_right_click),
    end_group(),
    end_of_list(),
};

using Routines = StandardRoutines<pult_gmk>;

}  // namespace

constinit GaugeRecord pult_gmk{
    .version = gauge_version_700,
    .name = "PultGMK",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
    .mouse_areas = mouse,
    .gauge_callback = ignore_service,
};

}  // namespace brenholt
