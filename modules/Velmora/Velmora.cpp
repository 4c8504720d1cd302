// Autopilot panel: the pre-select and vertical-speed windows, the Alt, Hdg and Pwr push
// buttons with their lamps, the climb, descent and sector indicators, and the altitude alert's
// lamp column (altitude_alert.cpp). Twelve elements in one chain, each the only child of the
// one before; the buttons and windows act through mouse handlers that send key events.
#include "Velmora_geometry.h"
#include "Velmora_resources.h"
#include "Velmora_state.h"

namespace velmora {

using namespace gauge;

constinit ModuleVariable blank_var{.variable_id = host_var_autopilot_blank};
constinit ModuleVariable vertical_speed_var{.variable_id = host_var_vertical_speed_mps_x256};
constinit ModuleVariable altitude_var{.variable_id = host_var_altitude_m};
constinit ModuleVariable bank_var{.variable_id = host_var_bank_deg};
constinit ModuleVariable master_var{.variable_id = host_var_autopilot_master};
constinit ModuleVariable heading_hold_var{.variable_id = host_var_autopilot_heading_hold};
constinit ModuleVariable preselect_var{.variable_id = host_var_autopilot_altitude_preselect_ft};
constinit ModuleVariable vertical_speed_setting_var{.variable_id = host_var_autopilot_vertical_speed};

// 0 once the Pwr lamp has seen the master on, -1 once it has seen it off; while -1 the Alt and
// Hdg buttons do nothing.
constinit std::int32_t master_state = state_off;
// The altitude function as the Alt button last switched it; nothing reads the host's own.
constinit std::int32_t alt_mode_state = state_off;

void write_five_digits(char* text, std::int32_t value) {
    if (text == nullptr) return;
    constexpr std::int32_t widest = 99999, most_negative = -9999;
    if (value > widest) value = widest;
    if (value < most_negative) value = most_negative;
    const bool negative = value < 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(negative ? -value : value);
    for (int i = static_cast<int>(text_char_count) - 1; i >= (negative ? 1 : 0); --i) {
        text[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative) text[0] = '-';
    text[text_char_count] = '\0';
}

extern TextString vertical_speed_text;
extern GaugeRecord velmora_gauge;

namespace {

// The heading function as the Hdg button switched it, or as the host last showed it.
constinit std::int32_t hdg_mode_state = state_off;
// The vertical-speed setting in whole host units, as last shown.
constinit std::int32_t vs_display = 0;

double look_up(ModuleVariable& variable) { return read_host_variable(variable); }

void send(std::uint32_t event_id) { host()->send_key_event(event_id, 0); }

constexpr double hidden = -1;
constexpr double shown = 0;

// ---------------------------------------------------------------------------------------------
// Buttons and their lamps.

double GAUGE_CALL pwr_lamp_cb(ModuleVariable*) {
    if (look_up(master_var) == 0) {
        master_state = alt_mode_state = hdg_mode_state = state_off;   // no event is sent
        return hidden;
    }
    master_state = state_on;
    return shown;
}

double GAUGE_CALL alt_lamp_cb(ModuleVariable*) {
    return alt_mode_state == state_off ? hidden : shown;
}

double GAUGE_CALL hdg_lamp_cb(ModuleVariable*) {
    if (look_up(heading_hold_var) == 0) {
        hdg_mode_state = state_off;
        return hidden;
    }
    hdg_mode_state = state_on;
    return shown;
}

// One press of a mode button: off (-1) becomes on (0) and sends `on_event`; on becomes off and
// sends `off_event`. Dead while the master is off.
void toggle_mode(std::int32_t& mode_state, std::uint32_t on_event, std::uint32_t off_event) {
    if (master_state == state_off) return;
    mode_state += 1;
    if (mode_state > 0) {
        send(off_event);
        mode_state = state_off;
    }
    if (mode_state == state_on) send(on_event);
}

std::uint32_t GAUGE_CALL alt_button_click(std::uint32_t, std::uint32_t) {
    toggle_mode(alt_mode_state, key_autopilot_altitude_hold_on, key_autopilot_altitude_hold_off);
    return 1;
}

std::uint32_t GAUGE_CALL hdg_button_click(std::uint32_t, std::uint32_t) {
    toggle_mode(hdg_mode_state, key_autopilot_heading_hold_on, key_autopilot_heading_hold_off);
    return 1;
}

// The Pwr lamp and master_state follow the host at the next update.
std::uint32_t GAUGE_CALL pwr_button_click(std::uint32_t, std::uint32_t) {
    send(key_autopilot_master_toggle);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The vertical-speed window.

std::uint32_t GAUGE_CALL vs_down_click(std::uint32_t, std::uint32_t) {
    send(key_autopilot_vertical_speed_down);
    vs_display = to_int32(look_up(vertical_speed_setting_var));
    return 1;
}

std::uint32_t GAUGE_CALL vs_up_click(std::uint32_t, std::uint32_t) {
    send(key_autopilot_vertical_speed_up);
    vs_display = to_int32(look_up(vertical_speed_setting_var));
    return 1;
}

double GAUGE_CALL vs_text_cb(ModuleVariable* source) {
    vs_display = to_int32(look_up(vertical_speed_setting_var));
    write_five_digits(vertical_speed_text.text, vs_display);
    return source != nullptr ? source->value : 0;
}

// ---------------------------------------------------------------------------------------------
// Climb, descent and sector indicators: dark while the blanking variable is above 0.

bool indicators_blanked() { return look_up(blank_var) > 0; }

// About 0.39 m/s either way.
constexpr double climb_threshold_x256 = 100;

double GAUGE_CALL climb_icon_cb(ModuleVariable*) {
    if (indicators_blanked()) return hidden;
    return look_up(vertical_speed_var) >= climb_threshold_x256 ? shown : hidden;
}

double GAUGE_CALL descent_icon_cb(ModuleVariable*) {
    if (indicators_blanked()) return hidden;
    return look_up(vertical_speed_var) <= -climb_threshold_x256 ? shown : hidden;
}

double GAUGE_CALL sector_a_cb(ModuleVariable*) {
    if (indicators_blanked()) return hidden;
    const double angle_deg = look_up(bank_var);
    return angle_deg > 1 && angle_deg < 91 ? shown : hidden;
}

double GAUGE_CALL sector_b_cb(ModuleVariable*) {
    if (indicators_blanked()) return hidden;
    const double angle_deg = look_up(bank_var);
    return angle_deg > 269 && angle_deg < 360 ? shown : hidden;
}

// ---------------------------------------------------------------------------------------------
// The records.

constinit MouseArea mouse_list[] = {
    begin_group(0),
    handler_area(preselect_down_box, cursor_decrease, mouse_fires_repeating, preselect_down_click),
    handler_area(preselect_up_box, cursor_increase, mouse_fires_repeating, preselect_up_click),
    handler_area(vertical_speed_down_box, cursor_decrease, mouse_fires_repeating, vs_down_click),
    handler_area(vertical_speed_up_box, cursor_increase, mouse_fires_repeating, vs_up_click),
    handler_area(alt_button_box, cursor_push, mouse_fires_once, alt_button_click),
    handler_area(hdg_button_box, cursor_push, mouse_fires_once, hdg_button_click),
    handler_area(pwr_button_box, cursor_push, mouse_fires_once, pwr_button_click),
    end_group(),
    end_of_list(),
};

// One list for all nine icons; its action is 0, so the failure changes nothing drawn.
constexpr FailureRecord icon_failures[] = {{failure_autopilot, failure_action_none, 0}, {0, 0, 0}};

constexpr std::uint32_t lit_flags = image_transparent | image_ignored_0x2 | image_bright;

// An icon of the chain at `at`, its input from `source_id` through `callback`, over `next`.
constexpr Icon chain_icon(std::uint32_t resource_id, PixelPoint at, std::uint32_t source_id,
                          SourceCallback callback, DrawElement* const* next,
                          std::uint32_t image_count = 1) {
    return {.header = {.kind = kind_icon,
                       .resource_id = resource_id,
                       .position = at,
                       .gauge = &velmora_gauge,
                       .children = next,
                       .failures = icon_failures,
                       .image_flags = lit_flags},
            .source = {.variable_id = source_id},
            .source_callback = callback,
            .image_count = image_count};
}

// A window's digits: light grey on black, centred on one line, five characters.
constexpr TextString window_text(PixelPoint at, std::uint32_t source_id, StringCallback callback,
                                 std::uint32_t special_flags, DrawElement* const* next) {
    return {.header = {.kind = kind_string,
                       .resource_id = no_resource,
                       .position = at,
                       .gauge = &velmora_gauge,
                       .children = next,
                       .image_flags = lit_flags,
                       .special_flags = special_flags},
            .source = {.variable_id = source_id},
            .string_callback = callback,
            .box_width = text_box_width_px,
            .box_height = text_box_height_px,
            .text_color = 0x00C8C8C8,
            .back_color = 0,
            .highlight_color = 0,
            .font_name = "Ariel",
            .font_weight = 400,
            .font_charset = 1,
            .text_format = 0x25,   // centred both ways on a single line
            .char_count = text_char_count};
}

}  // namespace

// The chain, written from its end (12, the wrong-way lamp) to its start (2, the lamp column,
// the face's only child). Icons whose source is the clock never read it.
constinit Icon wrong_way_lamp =
    chain_icon(wrong_way_bitmap, face_corner, host_var_clock_s, wrong_way_cb, nullptr);
DrawElement* const after_sector_b[] = {&wrong_way_lamp.header, nullptr};
constinit Icon sector_b =
    chain_icon(sector_b_bitmap, face_corner, host_var_clock_s, sector_b_cb, after_sector_b);
DrawElement* const after_sector_a[] = {&sector_b.header, nullptr};
constinit Icon sector_a =
    chain_icon(sector_a_bitmap, face_corner, host_var_clock_s, sector_a_cb, after_sector_a);
DrawElement* const after_hdg_lamp[] = {&sector_a.header, nullptr};
constinit Icon hdg_lamp = chain_icon(hdg_lit_bitmap, button_lamps_at,
                                     host_var_autopilot_heading_hold, hdg_lamp_cb, after_hdg_lamp);
DrawElement* const after_alt_lamp[] = {&hdg_lamp.header, nullptr};
constinit Icon alt_lamp =
    chain_icon(alt_lit_bitmap, button_lamps_at, host_var_clock_s, alt_lamp_cb, after_alt_lamp);
DrawElement* const after_pwr_lamp[] = {&alt_lamp.header, nullptr};
constinit Icon pwr_lamp = chain_icon(pwr_lit_bitmap, button_lamps_at, host_var_autopilot_master,
                                     pwr_lamp_cb, after_pwr_lamp);
DrawElement* const after_vertical_speed_text[] = {&pwr_lamp.header, nullptr};

constinit TextString vertical_speed_text =
    window_text(vertical_speed_text_at, host_var_autopilot_vertical_speed, vs_text_cb, 0,
                after_vertical_speed_text);

DrawElement* const after_descent[] = {&vertical_speed_text.header, nullptr};
constinit Icon descent_indicator = chain_icon(descent_bitmap, face_corner,
                                              host_var_vertical_speed_mps_x256, descent_icon_cb,
                                              after_descent);
DrawElement* const after_climb[] = {&descent_indicator.header, nullptr};
constinit Icon climb_indicator = chain_icon(climb_bitmap, face_corner,
                                            host_var_vertical_speed_mps_x256, climb_icon_cb,
                                            after_climb);
DrawElement* const after_preselect_text[] = {&climb_indicator.header, nullptr};

// The only element with special flags 1.
constinit TextString preselect_text =
    window_text(preselect_text_at, host_var_autopilot_altitude_preselect_ft, preselect_text_cb, 1,
                after_preselect_text);

DrawElement* const after_lamp_column[] = {&preselect_text.header, nullptr};

// Image k is the bitmap 3k further: 0 green (10), 1 orange (5), 2 red (2).
static_assert(orange_lamp_bitmap == green_lamp_bitmap + 3 && red_lamp_bitmap == green_lamp_bitmap + 6);
constinit Icon lamp_column = chain_icon(green_lamp_bitmap, lamp_column_at, host_var_clock_s,
                                        lamp_column_cb, after_lamp_column, 3);
DrawElement* const after_face[] = {&lamp_column.header, nullptr};

constinit StaticImage face{
    .header = {.kind = kind_static_image,
               .resource_id = face_bitmap,
               .position = face_corner,
               .gauge = &velmora_gauge,
               .children = after_face,
               .image_flags = image_transparent},
};

DrawElement* const elements[] = {&face.header, nullptr};

// install binds the vertical speed between installing and registering the mouse list.
using Routines = StandardRoutines<velmora_gauge, mouse_list, &vertical_speed_var>;

constinit GaugeRecord velmora_gauge{
    .version = gauge_version_610,
    .name = "Velmora",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = default_width_px,
};

}  // namespace velmora

extern "C" {
GAUGE_EXPORT constinit gauge::ModuleLinkage<1> Linkage =
    gauge::single_gauge_linkage(velmora::velmora_gauge);
}
