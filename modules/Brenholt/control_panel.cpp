// The compass control panel "PultGMK": latitude knob and drum, hemisphere and mode switches,
// the spring-loaded test and course switches, and the test lamp. Its controls only write the
// compass state; the compass gauge's system update acts on it.
#include "compass_state.h"
#include "gauges.h"
#include "Brenholt_resources.h"

namespace brenholt {
namespace {

using namespace gauge;

constexpr std::int32_t max_latitude_deg = 90;
// Turns of the drum per degree of latitude: 10 degrees of latitude are 35 of drum.
constexpr double drum_deg_per_latitude_deg = 3.5;
constexpr std::int32_t test_hold_ticks = 12;
constexpr std::int32_t course_hold_ticks = 16;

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

// The spring-loaded switches return here, when the host evaluates their icons, once the tick
// has passed the return time that the latest click on either of them set.
double GAUGE_CALL test_switch_cb(DrawElement*) {
    if (current_tick() > compass.switch_return_tick) {
        compass.test_switch = 1;
        compass.test_lamp = -1;
    }
    return compass.test_switch;
}

double GAUGE_CALL course_switch_cb(DrawElement*) {
    if (current_tick() > compass.switch_return_tick) compass.course_switch = 1;
    return compass.course_switch;
}

// ---------------------------------------------------------------------------------------------
// Handlers.

std::uint32_t GAUGE_CALL latitude_up_click(std::uint32_t, std::uint32_t) {
    if (compass.latitude_setting < max_latitude_deg) compass.latitude_setting += 1;
    return 1;
}

std::uint32_t GAUGE_CALL latitude_down_click(std::uint32_t, std::uint32_t) {
    if (compass.latitude_setting > 0) compass.latitude_setting -= 1;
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
    compass.test_switch = position;
    compass.test_lamp = 0;
    compass.switch_return_tick = ticks_after(current_tick(), test_hold_ticks);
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
    compass.course_switch = 0;
    compass.switch_return_tick = ticks_after(current_tick(), course_hold_ticks);
    if (compass.mode_switch == 0) {
        compass.fast_agreement = 1;
    } else {
        compass.gyro_error += 1;
        if (compass.gyro_error > 360) compass.gyro_error -= 360;
    }
    return 1;
}

std::uint32_t GAUGE_CALL course_right_click(std::uint32_t, std::uint32_t) {
    compass.course_switch = 2;
    compass.switch_return_tick = ticks_after(current_tick(), course_hold_ticks);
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
               .position = {126, 10},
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

constinit Icon course_switch = switch_knob({202, 113}, course_switch_children, course_switch_cb);
DrawElement* const mode_switch_children[] = {&course_switch.header, nullptr};
constinit Icon mode_switch = switch_knob({201, 9}, mode_switch_children, mode_switch_cb);
DrawElement* const test_switch_children[] = {&mode_switch.header, nullptr};
constinit Icon test_switch = switch_knob({36, 111}, test_switch_children, test_switch_cb);
DrawElement* const hemisphere_switch_children[] = {&test_switch.header, nullptr};
constinit Icon hemisphere_switch =
    switch_knob({37, 7}, hemisphere_switch_children, hemisphere_switch_cb);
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
               .position = {82, 41},
               .origin = {139, 98},
               .gauge = &pult_gmk,
               .children = drum_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .angle_scale = 1.0,
    .texture_scale_x = 2.0f,
    .texture_scale_y = 2.0f,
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
    {.area_kind = mouse_group_begin, .box = {0, 0, 0, 0}, .cursor = cursor_none},
    {.area_kind = mouse_area, .box = {140, 71, 30, 52}, .cursor = cursor_increase,
     .mouse_flags = mouse_fires_repeating, .handler = latitude_up_click},
    {.area_kind = mouse_area, .box = {105, 71, 30, 52}, .cursor = cursor_decrease,
     .mouse_flags = mouse_fires_repeating, .handler = latitude_down_click},
    {.area_kind = mouse_area, .box = {37, 7, 43, 43}, .cursor = cursor_push,
     .mouse_flags = mouse_fires_once, .handler = hemisphere_click},
    {.area_kind = mouse_area, .box = {27, 111, 43, 30}, .cursor = cursor_decrease,
     .mouse_flags = mouse_fires_repeating, .handler = test_zero_click},
    {.area_kind = mouse_area, .box = {57, 111, 43, 30}, .cursor = cursor_increase,
     .mouse_flags = mouse_fires_repeating, .handler = test_300_click},
    {.area_kind = mouse_area, .box = {201, 9, 43, 43}, .cursor = cursor_push,
     .mouse_flags = mouse_fires_once, .handler = mode_click},
    {.area_kind = mouse_area, .box = {191, 113, 43, 30}, .cursor = cursor_decrease,
     .mouse_flags = mouse_fires_repeating, .handler = course_left_click},
    {.area_kind = mouse_area, .box = {221, 113, 43, 30}, .cursor = cursor_increase,
     .mouse_flags = mouse_fires_repeating, .handler = course_right_click},
    {.area_kind = mouse_group_end, .cursor = cursor_none},
    {.area_kind = mouse_list_end, .cursor = cursor_none},
};

using Routines = StandardRoutines<pult_gmk>;

}  // namespace

constinit GaugeRecord pult_gmk{
    .version = gauge_version_700,
    .name = "PultGMK",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = 180,
    .mouse_areas = mouse,
    .gauge_callback = ignore_service,
};

}  // namespace brenholt
