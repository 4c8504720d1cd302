// A module of small gauges that exercise every element kind, failure action and mouse rule of
// the host through the real plug-in boundary.
#include <cstdio>
#include <cstring>

#include "Testbed.h"
#include "Testbed_resources.h"
#include "framework/module.h"

namespace testbed {
namespace {

using namespace gauge;

// What most elements of the instruments carry.
constexpr std::uint32_t usual_flags = image_transparent | image_ignored_0x2;

// Every element with inputs carries these three actions; faces hide on a key of their own, so
// that a test can see the elements vanish from a face that stays.
constexpr FailureRecord element_failures[] = {
    {11, failure_action_freeze, 0}, {12, failure_action_zero, 0}, {13, failure_action_hide, 0}, {0, 0, 0}};
// Key 14 replaces the 13 of element_failures: failing 13 hides the elements alone, failing 14 the
// face. The all-zero record ends either list.
constexpr FailureRecord face_failures[] = {
    {11, failure_action_freeze, 0}, {12, failure_action_zero, 0}, {14, failure_action_hide, 0}, {0, 0, 0}};

// ---------------------------------------------------------------------------------------------
// "needles": tables of every shape, a tableless needle and a slewing one. Pivot (50,50).

extern GaugeRecord needles_gauge;

// The needles but sweep turn about this point. The first two members of a table point are a place
// on the dial and the third its value, so angles are those of the points seen from the pivot: (50,
// 10) lies straight above, (90, 50) straight to the right.
constexpr PixelPoint pivot{50, 50};
// 0 straight up, 100 straight right: a quarter turn.
constexpr NonlinearityPoint quarter_turn[] = {{50, 10, 0, {}}, {90, 50, 100, {}}};
// Two points 8.7 degrees apart, the higher anticlockwise of the lower: a 351.3 degree sweep.
constexpr NonlinearityPoint long_sweep[] = {{146, 40, 0.0, {}}, {128, 34, 97.5, {}}};
// Round the dial once, 250 units per quarter turn.
constexpr NonlinearityPoint full_turn[] = {
    {50, 10, 0, {}}, {90, 50, 250, {}}, {50, 90, 500, {}}, {10, 50, 750, {}}, {50, 10, 1000, {}}};
// Listed in descending value.
constexpr NonlinearityPoint descending[] = {{90, 50, 100, {}}, {50, 10, 0, {}}};

// The end record comes first, so the list is empty. The hide record behind it would make the
// needle vanish on key 11 if a reader ran past the end.
constexpr FailureRecord no_failures[] = {{0, 0, 0}, {11, failure_action_hide, 0}};

// Builds the header shared by the six needles, which differ in pivot and failure list alone. It is
// constexpr so that the constinit elements below can be filled from it at compile time.
constexpr DrawElement needle_header(PixelPoint position, const FailureRecord* failures = nullptr) {
    return {.kind = kind_needle, .resource_id = needle_bitmap, .position = position, .origin = {5, 5},
            .gauge = &needles_gauge, .failures = failures, .image_flags = usual_flags};
}

// The table's length is given apart from its pointer, so the count must be changed together with
// the array. constinit has the compiler reject an element that would need code at start-up, so its
// pointers are in place before the host can read them.
constinit Needle quarter{.header = needle_header(pivot, element_failures),
                         .source = {.variable_id = 1001},
                         .nonlinearity = quarter_turn, .nonlinearity_count = 2};
// Its pivot is off the 100-pixel face and belongs to long_sweep: from (148, 151) the table's
// points lie about 1.0 and 9.7 degrees left of straight up. Moving the pivot alone would change
// the sweep.
constinit Needle sweep{.header = needle_header({148, 151}),
                       .source = {.variable_id = 1002},
                       .nonlinearity = long_sweep, .nonlinearity_count = 2};
// The first and last of the five points are the same place, with values 0 and 1000, so the angle
// alone cannot tell the ends apart; the points between them show that a full turn is meant.
constinit Needle turns{.header = needle_header(pivot),
                       .source = {.variable_id = 1003},
                       .nonlinearity = full_turn, .nonlinearity_count = 5};
// Pairs the descending table with the list that ends at once: value 0 is still straight up and 100
// to the right, as for quarter, though the points come in the opposite order.
constinit Needle reversed{.header = needle_header(pivot, no_failures),
                          .source = {.variable_id = 1004},
                          .nonlinearity = descending, .nonlinearity_count = 2};
// With no table there are no dial points to turn its value into an angle, which leaves the value
// itself to serve.
constinit Needle tableless{.header = needle_header(pivot), .source = {.variable_id = 1005}};
// Also without a table, so that it differs from tableless in its variable and its limit of 5
// degrees a step. A jump of 20 degrees would thus need at least four steps.
constinit Needle slewing{.header = needle_header(pivot), .source = {.variable_id = 1006},
                         .max_step_degrees = 5};

// Elements of different types hang in one list by their common header, and a null pointer ends it.
// The pointers are const, but the elements are not, since they carry values that change while the
// gauge runs.
DrawElement* const needle_children[] = {&quarter.header, &sweep.header,    &turns.header,
                                        &reversed.header, &tableless.header, &slewing.header,
                                        nullptr};
// The face is the root of the tree and the needles its children. Each element also points back at
// its gauge record, which is why that record is declared before the elements and defined after
// them.
constinit StaticImage needles_face{.header = {.kind = kind_static_image, .resource_id = needles_face_bitmap,
                                              .gauge = &needles_gauge,
                                              .children = needle_children, .failures = face_failures,
                                              .image_flags = usual_flags}};
DrawElement* const needles_elements[] = {&needles_face.header, nullptr};
using NeedleRoutines = StandardRoutines<needles_gauge>;
// The record takes the address of its element list and its routines take the record as a template
// argument, so the order here is elements, list, routines, record.
constinit GaugeRecord needles_gauge{.version = gauge_version_610, .name = "needles",
                                    .elements = needles_elements, GAUGE_ROUTINES(NeedleRoutines),
                                    .default_size = 100};

// ---------------------------------------------------------------------------------------------
// "controls": icons, strings (one counting its callback's calls) and a mouse list with
// overlapping and repeating areas.

extern GaugeRecord controls_gauge;

// Lives as long as the module stays loaded and is not reset for a new instance, so a test should
// compare the numbers sent and not expect the first to be 1.
int handler_presses = 0;

// An index of -1 lies below image 0, so neither of the two images that hidden has is chosen.
double GAUGE_CALL hidden_icon_callback(ModuleVariable*) { return -1; }

// Declared ahead because each string needs the address of its callback, and the callback in turn
// writes into that string.
double GAUGE_CALL status_text_callback(ModuleVariable*);
double GAUGE_CALL overlong_text_callback(ModuleVariable*);
double GAUGE_CALL count_text_callback(ModuleVariable*);

// Sends the running number of the press as the event's value: two presses in a row send n and n +
// 1, so a test can count the repeats of a held button.
std::uint32_t GAUGE_CALL count_press(std::uint32_t, std::uint32_t) {
    ++handler_presses;
    host()->send_key_event(70002, static_cast<std::uint32_t>(handler_presses));
    return 1;
}

// The variable picks one of two images, so its useful values are 0 and 1. Of the three icons this
// is the one with failure actions.
constinit Icon lamp{.header = {.kind = kind_icon, .resource_id = lamp_bitmap, .position = {10, 10},
                               .gauge = &controls_gauge, .failures = element_failures,
                               .image_flags = usual_flags},
                    .source = {.variable_id = 2001}, .image_count = 2};
// Shares lamp's bitmap but takes its index from a callback and no variable, so a lamp showing at x
// = 30 would mean that the callback's answer was ignored.
constinit Icon hidden{.header = {.kind = kind_icon, .resource_id = lamp_bitmap, .position = {30, 10},
                                 .gauge = &controls_gauge, .image_flags = usual_flags},
                      .source_callback = hidden_icon_callback, .image_count = 2};
// Has neither variable nor callback: its one image has to show without any input.
constinit Icon fixed{.header = {.kind = kind_icon, .resource_id = fixed_icon_bitmap, .position = {50, 10},
                                .gauge = &controls_gauge, .image_flags = usual_flags},
                     .image_count = 1};
// The callback leaves its text in the element's own text member, so the element must stay
// writable. Six letters and the closing NUL take 7 of the 8 characters allowed.
constinit TextString status{.header = {.kind = kind_string, .resource_id = no_resource,
                                       .position = {5, 40}, .gauge = &controls_gauge,
                                       .image_flags = usual_flags},
                            .string_callback = status_text_callback, .box_width = 70,
                            .box_height = 14, .text_color = 0x00FFFFFF, .back_color = 0,
                            .font_name = "Arial", .font_weight = 400, .font_charset = 1,
                            .text_format = 0x25, .char_count = 8};
// Allows 3 characters while its callback writes 6, to exercise a text longer than its own limit.
constinit TextString overlong{.header = {.kind = kind_string, .resource_id = no_resource,
                                         .position = {5, 60}, .gauge = &controls_gauge,
                                         .image_flags = usual_flags},
                              .string_callback = overlong_text_callback, .box_width = 70,
                              .box_height = 14, .text_color = 0x0000FF00, .back_color = 0,
                              .font_name = "Arial", .font_weight = 700, .font_charset = 1,
                              .text_format = 0x25, .char_count = 3};
// The one string here with failure actions. As its text changes with each call, a frozen or hidden
// string can be told from one whose callback still runs. Ten characters hold the longest 32-bit
// number, 4294967295.
constinit TextString counter{.header = {.kind = kind_string, .resource_id = no_resource,
                                        .position = {5, 24}, .gauge = &controls_gauge,
                                        .failures = element_failures, .image_flags = usual_flags},
                             .string_callback = count_text_callback, .box_width = 70,
                             .box_height = 14, .text_color = 0x00FFFFFF, .back_color = 0,
                             .font_name = "Arial", .font_weight = 400, .font_charset = 1,
                             .text_format = 0x25, .char_count = 10};

double GAUGE_CALL status_text_callback(ModuleVariable*) {
    // "ВЫСОТА" in code page 1251.
    std::strcpy(status.text, "\xC2\xDB\xD1\xCE\xD2\xC0");
    return 0;
}
double GAUGE_CALL overlong_text_callback(ModuleVariable*) {
    std::strcpy(overlong.text, "ABCDEF");
    return 0;
}
// Writes how often it has been called, in decimal.
double GAUGE_CALL count_text_callback(ModuleVariable*) {
    // Shared by the instances of the gauge and kept while the module stays loaded, so a test
    // should look at differences between two readings.
    static std::uint32_t calls = 0;
    char digits[10];
    int count = 0;
    // Takes the digits from the last to the first: for 120 it stores 0, 2, 1. The test on count
    // gives a single 0 when the number itself is 0, as after the 32-bit counter wraps.
    for (std::uint32_t rest = ++calls; rest != 0 || count == 0; rest /= 10) digits[count++] = char('0' + rest % 10);
    // Turns the digits round, so that 0, 2, 1 becomes 120. The NUL goes in afterwards, since
    // digits holds none.
    for (int i = 0; i < count; ++i) counter.text[i] = digits[count - 1 - i];
    counter.text[count] = '\0';
    return 0;
}

// Boxes are left, top, width and height, and the group spans the 80-pixel face. The first two
// areas share the square from 20 to 39 both ways, so a press at (30, 30) falls in both and the
// order of the list matters. Events 70001, 70002 (sent by count_press) and 70003 tell which area
// answered.
constinit MouseArea controls_mouse[] = {
    {.area_kind = mouse_group_begin, .box = {0, 0, 80, 80}, .cursor = cursor_none, .help_id = 0xA414},
    {.area_kind = mouse_area, .box = {0, 0, 40, 40}, .cursor = cursor_push,
     .mouse_flags = mouse_fires_once, .event_id = 70001},
    {.area_kind = mouse_area, .box = {20, 20, 40, 40}, .cursor = cursor_increase,
     .mouse_flags = mouse_fires_repeating, .handler = count_press},
    {.area_kind = mouse_area, .box = {60, 60, 10, 10}, .cursor = cursor_decrease,
     .mouse_flags = mouse_fires_repeating, .event_id = 70003},
    {.area_kind = mouse_group_end, .cursor = cursor_none},
    {.area_kind = mouse_list_end, .cursor = cursor_none},
};

DrawElement* const controls_children[] = {&lamp.header,     &hidden.header,   &fixed.header,
                                          &status.header,   &overlong.header, &counter.header,
                                          nullptr};
// Carries no failure list, so the actions of lamp and counter can be seen on a face that has none
// of its own.
constinit StaticImage controls_face{.header = {.kind = kind_static_image, .resource_id = controls_face_bitmap,
                                               .gauge = &controls_gauge,
                                               .children = controls_children, .image_flags = usual_flags}};
DrawElement* const controls_elements[] = {&controls_face.header, nullptr};
using ControlsRoutines = StandardRoutines<controls_gauge, controls_mouse>;
// The mouse list reaches this version-610 gauge as a template argument of its routines; movers
// puts its list in the record.
constinit GaugeRecord controls_gauge{.version = gauge_version_610, .name = "controls",
                                     .elements = controls_elements,
                                     GAUGE_ROUTINES(ControlsRoutines), .default_size = 80};

// ---------------------------------------------------------------------------------------------
// "quiet": a face and the empty mouse list.

extern GaugeRecord quiet_gauge;
constinit MouseArea quiet_mouse[] = GAUGE_EMPTY_MOUSE_LIST;
// Uses the bitmap of the controls face and has no children, so this one bitmap decides whether the
// gauge can be made. The damaged-bitmap tests rely on that: the fault is reported for element #1.
constinit StaticImage quiet_face{.header = {.kind = kind_static_image, .resource_id = controls_face_bitmap,
                                            .gauge = &quiet_gauge, .image_flags = usual_flags}};
DrawElement* const quiet_elements[] = {&quiet_face.header, nullptr};
using QuietRoutines = StandardRoutines<quiet_gauge, quiet_mouse>;
// An empty mouse list is still passed to the routines, which sets this gauge apart from needles,
// where none is given.
constinit GaugeRecord quiet_gauge{.version = gauge_version_610, .name = "quiet",
                                  .elements = quiet_elements, GAUGE_ROUTINES(QuietRoutines),
                                  .default_size = 80};

// ---------------------------------------------------------------------------------------------
// "movers": a version-700 gauge with a moving image, a sprite, an icon, its own mouse list and
// a gauge callback that reports every service code as key event 79000.

extern GaugeRecord movers_gauge;

// The cast holds only while header is the first member of MovingImage. Doubling makes the callback
// visible: a source value of 4 gives 8, and 5 gives 10, which is past the drum's y_max of 9.
double GAUGE_CALL drum_y_callback(DrawElement* element) {
    return reinterpret_cast<MovingImage*>(element)->y_source.value * 2;
}
// The same cast as above, for Sprite. Adding 1 means that a source value of 0 still gives an angle
// that is not 0, so a callback left uncalled shows up.
double GAUGE_CALL card_angle_callback(DrawElement* element) {
    return reinterpret_cast<Sprite*>(element)->angle_source.value + 1;
}
// Gets the variable where the two callbacks above get the element, and returns its value
// unchanged, so the card's x_scale of 0.5 is what alters it: 10 becomes 5.
double GAUGE_CALL shift_callback(ModuleVariable* source) { return source->value; }
std::uint32_t GAUGE_CALL centre_click(std::uint32_t, std::uint32_t) {
    // Hands the host's answer on as its own result, so the mouse code sees whether the command was
    // taken.
    return host()->panel_command(panel_command_compass_window);
}
// The service code travels as the event's value, so the order in which the host calls the gauge
// can be read from its key events. The other two arguments are dropped.
void GAUGE_CALL report_service(std::uint32_t, std::uint32_t service, std::uint32_t) {
    host()->send_key_event(79000, service);
}

// Moves both ways at once: x straight from variable 3001, y from 3003 by way of drum_y_callback.
// Each axis has limits of its own.
constinit MovingImage drum{.header = {.kind = kind_moving_image, .resource_id = drum_bitmap,
                                      .position = {10, 10}, .gauge = &movers_gauge,
                                      .failures = element_failures,
                                      .image_flags = usual_flags | image_ignored_0x4000},
                           .x_source = {.variable_id = 3001}, .x_min = 0, .x_max = 360,
                           .y_source = {.variable_id = 3003}, .y_min = 0, .y_max = 9,
                           .y_element_callback = drum_y_callback};
// A sprite's origin is in face coordinates: (56, 56) is position plus 16 both ways, the middle of
// a 32 x 32 window, so the two must be moved together. The y input is left empty, while x and the
// angle each have a variable and a callback.
constinit Sprite card{.header = {.kind = kind_sprite, .resource_id = card_bitmap, .position = {40, 40},
                                 .origin = {56, 56}, .gauge = &movers_gauge,
                                 .failures = element_failures,
                                 .image_flags = usual_flags | image_ignored_0x80 | image_ignored_0x4000},
                      .x_source = {.variable_id = 3004}, .x_callback = shift_callback, .x_scale = 0.5,
                      .y_source = {}, .y_scale = 1,
                      .angle_source = {.variable_id = 3005}, .angle_scale = -1,
                      .texture_scale_x = 2, .texture_scale_y = 2,
                      .angle_element_callback = card_angle_callback};
// Carries image_bright, which no other element in this file has.
constinit Icon flag{.header = {.kind = kind_icon, .resource_id = flag_bitmap, .position = {90, 90},
                               .gauge = &movers_gauge, .failures = element_failures,
                               .image_flags = usual_flags | image_bright},
                    .source = {.variable_id = 3002}, .image_count = 2};

// The area is the card's window, 32 x 32 from (40, 40), and should move with it. Its click ends in
// a panel command instead of an event number. Unlike the group of controls, this one gives no box.
constinit MouseArea movers_mouse[] = {
    {.area_kind = mouse_group_begin, .cursor = cursor_none},
    {.area_kind = mouse_area, .box = {40, 40, 32, 32}, .cursor = cursor_push,
     .mouse_flags = mouse_fires_once, .handler = centre_click},
    {.area_kind = mouse_group_end, .cursor = cursor_none},
    {.area_kind = mouse_list_end, .cursor = cursor_none},
};

DrawElement* const movers_children[] = {&drum.header, &card.header, &flag.header, nullptr};
// With face_failures, key 14 takes the whole face away, while key 13 hides the drum, card and flag
// and leaves it standing.
constinit StaticImage movers_face{.header = {.kind = kind_static_image, .resource_id = movers_face_bitmap,
                                             .gauge = &movers_gauge,
                                             .children = movers_children, .failures = face_failures,
                                             .image_flags = usual_flags | image_ignored_0x4000}};
DrawElement* const movers_elements[] = {&movers_face.header, nullptr};
using MoversRoutines = StandardRoutines<movers_gauge>;
// Here the mouse list and the service callback are members of the record itself, and the routines
// are given the gauge alone.
constinit GaugeRecord movers_gauge{.version = gauge_version_700, .name = "movers",
                                   .elements = movers_elements, GAUGE_ROUTINES(MoversRoutines),
                                   .default_size = 120, .mouse_areas = movers_mouse,
                                   .gauge_callback = report_service};

// ---------------------------------------------------------------------------------------------
// "broken": names a bitmap the module does not have.

extern GaugeRecord broken_gauge;
// The id matches no bitmap of the module, and the element has no failure list or flags, so the
// missing bitmap is its one peculiarity.
constinit Icon ghost{.header = {.kind = kind_icon, .resource_id = 999, .gauge = &broken_gauge},
                     .image_count = 1};
DrawElement* const broken_children[] = {&ghost.header, nullptr};
// The face's own bitmap exists, so the fault must be found in a child and not at the root.
constinit StaticImage broken_face{.header = {.kind = kind_static_image, .resource_id = controls_face_bitmap,
                                             .gauge = &broken_gauge, .children = broken_children}};
DrawElement* const broken_elements[] = {&broken_face.header, nullptr};
using BrokenRoutines = StandardRoutines<broken_gauge>;
// Stays in Linkage beside the good gauges: the module has to load and the others have to work, so
// a missing bitmap may refuse this gauge alone.
constinit GaugeRecord broken_gauge{.version = gauge_version_610, .name = "broken",
                                   .elements = broken_elements, GAUGE_ROUTINES(BrokenRoutines),
                                   .default_size = 80};

// ---------------------------------------------------------------------------------------------
// "frames": drawing edge cases on a 100 x 90 face (not square) with a black, see-through
// 20 x 20 corner at its top left (default_size 60, not the face's width, so that the panel tests
// see which one a panel.cfg line without a width uses): a sprite with no inputs, a moving
// image narrower than its window, a drum moving up and down, an icon whose index may pass its
// last image, and three strings laid out left, centred and right.

extern GaugeRecord frames_gauge;

double GAUGE_CALL left_text_callback(ModuleVariable*);
double GAUGE_CALL centred_text_callback(ModuleVariable*);
double GAUGE_CALL right_text_callback(ModuleVariable*);

// The texture is 40 x 40 in four coloured quadrants; its window 16 x 16 with a black 4 x 4 top
// left corner.
constinit Sprite still_card{.header = {.kind = kind_sprite, .resource_id = quadrants_bitmap, .position = {72, 30},
                                       .origin = {80, 38}, .gauge = &frames_gauge,
                                       .failures = element_failures, .image_flags = image_transparent},
                            .x_scale = 1, .y_scale = 1, .angle_scale = 1,
                            .texture_scale_x = 2, .texture_scale_y = 2};
// A 20-pixel image, red then green halves, under a 40-pixel window.
constinit MovingImage short_tape{.header = {.kind = kind_moving_image, .resource_id = short_tape_bitmap,
                                            .position = {10, 80}, .gauge = &frames_gauge,
                                            .failures = element_failures, .image_flags = image_transparent},
                                 .x_source = {.variable_id = 4001}, .x_min = 0, .x_max = 10,
                                 .y_min = 0, .y_max = 0};
// Four 10-row bands, red, green, blue, yellow, under a 10 x 10 window.
constinit MovingImage band_drum{.header = {.kind = kind_moving_image, .resource_id = band_drum_bitmap,
                                           .position = {50, 2}, .gauge = &frames_gauge,
                                           .failures = element_failures, .image_flags = image_transparent},
                                .x_min = 0, .x_max = 0,
                                .y_source = {.variable_id = 4002}, .y_min = 0, .y_max = 3};
// Images 0 (red) and 1 (green).
constinit Icon two_lamps{.header = {.kind = kind_icon, .resource_id = two_lamps_bitmap, .position = {30, 2},
                                    .gauge = &frames_gauge, .failures = element_failures, .image_flags = image_transparent},
                         .source = {.variable_id = 4003}, .image_count = 2};

// Gives the three strings the same box and font, so they differ in row, callback, format and
// colours alone. At x = 2 and 60 wide, each box ends at 62, well inside the 100-pixel face.
constexpr TextString label(std::int32_t y, StringCallback callback, std::uint32_t format,
                           std::uint32_t text_color, std::uint32_t back_color) {
    return {.header = {.kind = kind_string, .resource_id = no_resource, .position = {2, y},
                       .gauge = &frames_gauge, .failures = element_failures, .image_flags = image_transparent},
            .string_callback = callback, .box_width = 60, .box_height = 12,
            .text_color = text_color, .back_color = back_color, .font_name = "Arial",
            .font_weight = 400, .font_charset = 1, .text_format = format, .char_count = 4};
}
// The low two bits of the format choose the side: 0 left, 1 centred, 2 right. Rows are 14 apart
// and boxes 12 high, so two free pixel rows part one string from the next.
constinit TextString left_label = label(24, left_text_callback, 0x24, 0x00FFFFFF, 0);
constinit TextString centred_label = label(38, centred_text_callback, 0x25, 0x00FFFFFF, 0);
// The one label with a back colour other than 0, so its box can be told from a black ground.
constinit TextString right_label = label(52, right_text_callback, 0x26, 0x0000FFFF, 0x00800000);

// Each of these callbacks names its own label, as the argument does not lead to the string; a
// further label needs a callback of its own.
double GAUGE_CALL left_text_callback(ModuleVariable*) {
    std::strcpy(left_label.text, "AB");
    return 0;
}
double GAUGE_CALL centred_text_callback(ModuleVariable*) {
    std::strcpy(centred_label.text, "\xC2\xDB");   // "ВЫ" in code page 1251
    return 0;
}
double GAUGE_CALL right_text_callback(ModuleVariable*) {
    std::strcpy(right_label.text, "AB");
    return 0;
}

// Seven elements and the null that ends the list; an element left out here is compiled but never
// reached from the face.
DrawElement* const frames_children[] = {&still_card.header, &short_tape.header, &band_drum.header,
                                        &two_lamps.header,  &left_label.header, &centred_label.header,
                                        &right_label.header, nullptr};
// Carries face_failures while its children carry element_failures, so key 13 empties the face and
// key 14 removes it.
constinit StaticImage frames_face{.header = {.kind = kind_static_image, .resource_id = frames_face_bitmap,
                                             .gauge = &frames_gauge, .children = frames_children,
                                             .failures = face_failures, .image_flags = image_transparent}};
DrawElement* const frames_elements[] = {&frames_face.header, nullptr};
using FramesRoutines = StandardRoutines<frames_gauge>;
constinit GaugeRecord frames_gauge{.version = gauge_version_610, .name = "frames",
                                   .elements = frames_elements, GAUGE_ROUTINES(FramesRoutines),
                                   .default_size = 60};

}  // namespace
}  // namespace testbed

extern "C" {
// The host looks this table up by name, so it needs C linkage and export; a module without it is
// refused. The 9 counts the gauges and not the closing null, which must stay last because the host
// refuses a list that has no end. A new gauge means raising the number and adding its record
// before the null.
GAUGE_EXPORT constinit gauge::ModuleLinkage<9> Linkage{
    .module_id = gauge::module_id_gauges,
    .module_init = gauge::empty_module_routine,
    .module_deinit = gauge::empty_module_routine,
    .gauges = {&testbed::needles_gauge, &testbed::controls_gauge, &testbed::quiet_gauge,
               &testbed::movers_gauge, &testbed::broken_gauge, &testbed::frames_gauge,
               &testbed::bind_on_install_gauge, &testbed::bind_on_initialize_gauge,
               &testbed::read_on_update_gauge, nullptr},
};
}
