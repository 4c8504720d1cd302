// The gyromagnetic compass indicator "GMK" (a turning card, the course index and the
// direction-finder needle) and its strip repeater "GMK_Ext" (the same heading and course index
// on a sliding tape).
#include "Brenholt_geometry.h"
#include "compass_state.h"
#include "direction_finder.h"
#include "gauges.h"
#include "Brenholt_resources.h"

namespace brenholt {
namespace {

using namespace gauge;
using namespace gmk_layout;
using namespace tape_layout;

// ---------------------------------------------------------------------------------------------
// Callbacks.

// The card turns counter-clockwise for a positive angle, so card_heading stands at the top.
// Without supply the card holds its reading and the gyro error absorbs the aircraft's turn.
double GAUGE_CALL card_angle_cb(DrawElement* element) {
    compass.heading_input = reinterpret_cast<Sprite*>(element)->angle_source.value;
    if (compass.power_on == 1) {
        compass.card_heading = wrap_once_deg(compass.gyro_error + compass.heading_input);
    } else {
        compass.gyro_error = wrap_once_deg(compass.card_heading - compass.heading_input);
    }
    return compass.card_heading;
}

// The index's pointing end is drawn at the left of its image, so a value of 90 puts it at the
// lubber: the index stands at course_knob - 90 on the card.
double GAUGE_CALL course_index_cb(DrawElement* element) {
    compass.magnetic_input = reinterpret_cast<Needle*>(element)->source.value;
    compass.course_index_angle = wrap_once_deg(compass.course_knob - compass.card_heading);
    return compass.course_index_angle;
}

// Tapes: 0..360 slides the 1100-pixel strip over its 200-pixel window, 2.5 pixels a degree, so
// the heading under the lubber is card_heading and the course triangle stands
// 2.5 * (course_knob - 90 - card_heading) pixels right of it.
double GAUGE_CALL tape_heading_cb(DrawElement*) { return wrap_once_deg(compass.card_heading); }
double GAUGE_CALL tape_course_cb(DrawElement*) {
    return wrap_once_deg(90 - compass.course_index_angle);
}
// The tapes are shorter than their windows: 1 puts their bottom edge on the window's.
double GAUGE_CALL tape_row_cb(DrawElement*) { return 1.0; }

// ---------------------------------------------------------------------------------------------
// Handlers.

std::uint32_t GAUGE_CALL compass_window_click(std::uint32_t, std::uint32_t) {
    return host()->panel_command(panel_command_compass_window);
}

std::uint32_t GAUGE_CALL course_knob_down(std::uint32_t, std::uint32_t) {
    compass.course_knob -= 1;
    if (compass.course_knob < 0) compass.course_knob += 360;
    return 1;
}

// 359 steps to 360, and only the next step to 1.
std::uint32_t GAUGE_CALL course_knob_up(std::uint32_t, std::uint32_t) {
    compass.course_knob += 1;
    if (compass.course_knob > 360) compass.course_knob -= 360;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// "GMK": each element a child of the one before.

constinit Needle bearing_needle{
    .header = {.kind = kind_needle,
               .resource_id = bitmap_gmk_bearing_needle,
               .position = dial_centre,
               .origin = bearing_needle_pivot,
               .gauge = &gmk,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .source = {.variable_id = host_var_adf_relative_bearing_deg},
    .tip = bearing_needle_tip,
    .max_step_degrees = 0,
    .element_callback = bearing_needle_cb,
};
DrawElement* const course_index_children[] = {&bearing_needle.header, nullptr};

constinit Needle course_index{
    .header = {.kind = kind_needle,
               .resource_id = bitmap_gmk_course_index,
               .position = dial_centre,
               .origin = course_index_pivot,
               .gauge = &gmk,
               .children = course_index_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .source = {.variable_id = host_var_magnetic_heading_deg},   // magnetic heading
    .tip = course_index_tip,
    .max_step_degrees = 0,
    .element_callback = course_index_cb,
};
DrawElement* const index_marks_children[] = {&course_index.header, nullptr};

constinit Icon index_marks{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_gmk_index_marks,
               .gauge = &gmk,
               .children = index_marks_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .image_count = 1,
};
DrawElement* const bezel_children[] = {&index_marks.header, nullptr};

constinit Icon bezel{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_gmk_bezel,
               .gauge = &gmk,
               .children = bezel_children,
               .image_flags = image_transparent | image_ignored_0x2},
    .image_count = 1,
};
DrawElement* const card_children[] = {&bezel.header, nullptr};

constinit Sprite card{
    .header = {.kind = kind_sprite,
               .resource_id = bitmap_gmk_card,   // its window is the next id
               .origin = dial_centre,
               .gauge = &gmk,
               .children = card_children,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 |
                              image_ignored_0x4000},
    .angle_source = {.variable_id = host_var_gyro_heading_deg},   // the heading the gyro follows
    .angle_scale = 1.0,
    .texture_scale_x = card_texture_scale,
    .texture_scale_y = card_texture_scale,
    .angle_element_callback = card_angle_cb,
};
DrawElement* const gmk_face_children[] = {&card.header, nullptr};

constinit StaticImage gmk_face{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_gmk_face,
               .gauge = &gmk,
               .children = gmk_face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};
DrawElement* const gmk_elements[] = {&gmk_face.header, nullptr};

constinit MouseArea gmk_mouse[] = {
    begin_group(0),
    handler_area(window_box, cursor_push, mouse_fires_once, compass_window_click),
    handler_area(knob_down_box, cursor_decrease, mouse_fires_repeating, course_knob_down),
    handler_area(knob_up_box, cursor_increase, mouse_fires_repeating, course_knob_up),
    end_group(),
    end_of_list(),
};

using GmkRoutines = StandardRoutines<gmk>;

// ---------------------------------------------------------------------------------------------
// "GMK_Ext": each element a child of the one before.

constinit Icon lubber_highlight{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_tape_lubber_highlight,
               .gauge = &gmk_ext,
               .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000},
    .image_count = 1,
};
DrawElement* const tape_cover_children[] = {&lubber_highlight.header, nullptr};

constinit Icon tape_cover{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_tape_cover,
               .gauge = &gmk_ext,
               .children = tape_cover_children,
               .image_flags = image_transparent | image_ignored_0x2},
    .image_count = 1,
};
DrawElement* const course_tape_children[] = {&tape_cover.header, nullptr};

constexpr MovingImage tape(std::uint32_t resource_id, DrawElement* const* children,
                           ElementCallback x_callback) {
    return {.header = {.kind = kind_moving_image,
                       .resource_id = resource_id,   // its window is the next id
                       .gauge = &gmk_ext,
                       .children = children,
                       .image_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000},
            .x_min = tape_x_min,
            .x_max = tape_x_max,
            .y_min = 0,
            .y_max = 1,
            .x_element_callback = x_callback,
            .y_element_callback = tape_row_cb};
}

constinit MovingImage course_tape = tape(bitmap_tape_course, course_tape_children, tape_course_cb);
DrawElement* const heading_tape_children[] = {&course_tape.header, nullptr};

constinit MovingImage heading_tape =
    tape(bitmap_tape_heading, heading_tape_children, tape_heading_cb);
DrawElement* const tape_face_children[] = {&heading_tape.header, nullptr};

constinit StaticImage tape_face{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_tape_face,
               .gauge = &gmk_ext,
               .children = tape_face_children,
               .image_flags = image_transparent | image_ignored_0x2},
};
DrawElement* const gmk_ext_elements[] = {&tape_face.header, nullptr};

constinit MouseArea gmk_ext_mouse[] = GAUGE_EMPTY_MOUSE_LIST;

using GmkExtRoutines = StandardRoutines<gmk_ext>;

}  // namespace

constinit GaugeRecord gmk{
    .version = gauge_version_700,
    .name = "GMK",
    .elements = gmk_elements,
    GAUGE_ROUTINES(GmkRoutines),
    .default_size = gmk_layout::default_width_px,
    .mouse_areas = gmk_mouse,
    .gauge_callback = system_update,
};

constinit GaugeRecord gmk_ext{
    .version = gauge_version_700,
    .name = "GMK_Ext",
    .elements = gmk_ext_elements,
    GAUGE_ROUTINES(GmkExtRoutines),
    .default_size = tape_layout::default_width_px,
    .mouse_areas = gmk_ext_mouse,
    .gauge_callback = ignore_service,
};

}  // namespace brenholt
