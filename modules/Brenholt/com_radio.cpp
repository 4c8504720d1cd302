// The VHF communication radio's control panel "COM_1": 118.00 to 136.95 MHz in 50 kHz steps on
// four digit drums, a knob for the megahertz, one for the fraction, and a toggle that only
// changes its own picture. Every knob step, and the gauge's set-up, tunes the host's radio.
#include "com_radio.h"

#include "Brenholt_resources.h"
#include "compass_state.h"
#include "gauges.h"
#include "radio_geometry.h"

namespace brenholt {

using namespace gauge;

// The stored digits repeat what split() makes of com_mhz and com_khz: 27 gives 2 and 7, 30 gives 3
// and 0. A new starting frequency should change both forms together, since the drums and
// send_code() read the digits alone.
constinit ComRadioState com_radio{
    .com_mhz = 27,   // 127.30 MHz
    .com_khz = 30,
    .mhz_tens = 2,
    .mhz_units = 7,
    .khz_tens = 3,
    .khz_units = 0,
    .com_switch = 1,
};

namespace {

// A second name for the same object, not a copy, so whatever the handlers change is also what
// other code sees through the extern com_radio.
constinit ComRadioState& radio_state = com_radio;

constexpr std::int32_t mhz_first = 18, mhz_last = 36;   // above 100
// The up handler tests the limit before it adds, so khz_last has to be a multiple of khz_step.
// From 90 the step lands on 95 and stops there; from 93 it would overshoot to 98.
constexpr std::int32_t khz_step = 5, khz_last = 95;       // tens of kHz

// units = value mod 10; tens = ((value - units) mod 100) div 10.
void split(std::int32_t value, std::int32_t& tens, std::int32_t& units) {
    // For 27, units is 7 and tens is (27 - 7) mod 100 div 10 = 2. The value must not be negative,
    // or the digits would be negative too; the handlers' lower limits ensure that.
    units = value % 10;
    tens = ((value - units) % 100) / 10;
}

// The code is built from the stored digits, so that the drums and the host agree after every
// send; without supply the host is sent 0.
void send_code() {
    const ComRadioState& r = radio_state;
    // One hexadecimal place per decimal digit, with the leading 1 of the megahertz left out:
    // 127.30 MHz becomes 0x2730. A digit above 9 would no longer be a valid decimal place.
    const std::int32_t code = r.mhz_tens * 0x1000 + r.mhz_units * 0x100 + r.khz_tens * 0x10 + r.khz_units;
    // The product works as a gate as long as power_on is 0 or 1; another value would scale the
    // code into a different frequency. The digits stay as they are without supply, so the next
    // send with supply carries the current setting.
    host()->send_key_event(key_com_frequency_set, std::uint32_t(code * compass.power_on));
}

std::uint32_t GAUGE_CALL mhz_down_click(std::uint32_t, std::uint32_t) {
    // At 18 the value stays put instead of wrapping to 36, yet the code is sent again.
    if (radio_state.com_mhz > mhz_first) radio_state.com_mhz -= 1;
    split(radio_state.com_mhz, radio_state.mhz_tens, radio_state.mhz_units);
    send_code();
    return 1;
}

std::uint32_t GAUGE_CALL mhz_up_click(std::uint32_t, std::uint32_t) {
    if (radio_state.com_mhz < mhz_last) radio_state.com_mhz += 1;
    // The split has to come before send_code(), which reads the digits and not com_mhz; in the
    // other order the host would lag one step behind the knob.
    split(radio_state.com_mhz, radio_state.mhz_tens, radio_state.mhz_units);
    send_code();
    return 1;
}

std::uint32_t GAUGE_CALL khz_down_click(std::uint32_t, std::uint32_t) {
    // The fraction borrows nothing from the megahertz: at 127.00 a further step down leaves
    // 127.00.
    if (radio_state.com_khz > 0) radio_state.com_khz -= khz_step;
    split(radio_state.com_khz, radio_state.khz_tens, radio_state.khz_units);
    send_code();
    return 1;
}

std::uint32_t GAUGE_CALL khz_up_click(std::uint32_t, std::uint32_t) {
    // There is no carry either: 127.95 stays 127.95, and the megahertz change through their own
    // knob.
    if (radio_state.com_khz < khz_last) radio_state.com_khz += khz_step;
    split(radio_state.com_khz, radio_state.khz_tens, radio_state.khz_units);
    send_code();
    return 1;
}

std::uint32_t GAUGE_CALL com_switch_click(std::uint32_t, std::uint32_t) {
    // Swaps 0 and 1, which holds as long as the field starts as one of them. Nothing is sent,
    // because the code does not depend on the toggle.
    radio_state.com_switch = 1 - radio_state.com_switch;
    return 1;
}

// Service 4 (before the gauge is initialised) tunes the host's radio to the drums.
void GAUGE_CALL com_callback(std::uint32_t, std::uint32_t service, std::uint32_t) {
    // Other services leave the state alone. Both splits are redone here before the first send, so
    // the digits follow com_mhz and com_khz whatever they were initialised to.
    if (service != service_pre_initialize) return;
    split(radio_state.com_mhz, radio_state.mhz_tens, radio_state.mhz_units);
    split(radio_state.com_khz, radio_state.khz_tens, radio_state.khz_units);
    send_code();
}

// The drums: a drum's 0..9 runs from its top (9) to its bottom (0).
double GAUGE_CALL drum_column_cb(DrawElement*) { return 0.0; }
// The strip is numbered from its top, so the digit is reversed: 0 gives 9, the bottom, and 7 gives
// 2. The result stays within the 0 to 9 range that drum() declares.
double GAUGE_CALL khz_units_cb(DrawElement*) { return 9 - radio_state.khz_units; }
double GAUGE_CALL khz_tens_cb(DrawElement*) { return 9 - radio_state.khz_tens; }
double GAUGE_CALL mhz_units_cb(DrawElement*) { return 9 - radio_state.mhz_units; }
double GAUGE_CALL mhz_tens_cb(DrawElement*) { return 9 - radio_state.mhz_tens; }
double GAUGE_CALL com_switch_cb(DrawElement*) { return radio_state.com_switch; }

// ---------------------------------------------------------------------------------------------
// "COM_1": each element a child of the one before.

constexpr std::uint32_t plain_flags = image_transparent | image_ignored_0x2;
constexpr std::uint32_t overlay_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000;

// The all-zero record closes the list. Of the four drums, the one for the kHz units is given it;
// the others keep the null default.
constexpr FailureRecord drum_failures[] = {
    {failure_avionics, failure_action_freeze, 0}, {failure_com_radio, failure_action_none, 0}, {0, 0, 0}};

// The innermost element comes first, because a parent's child list needs the address of an element
// already declared. Read upwards from the base, the chain is overlay, kHz units, kHz tens, MHz
// units, MHz tens, front, toggle.
constinit Icon toggle{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_com_switch_down,
               .position = radio::com_switch_corner,
               .gauge = &com_1,
               .image_flags = overlay_flags},
    .image_count = 2,
    .element_callback = com_switch_cb,
};
DrawElement* const front_children[] = {&toggle.header, nullptr};

constinit Icon front{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_com_front,
               .gauge = &com_1,
               .children = front_children,
               .image_flags = plain_flags},
    .image_count = 1,
};

// 0 to 1 across (the drum is as wide as its window), 0 to 9 down.
constexpr MovingImage drum(std::uint32_t resource_id, PixelPoint corner, DrawElement* const* children,
                           ElementCallback y_callback, const FailureRecord* failures = nullptr) {
    // The child and failure lists are kept as pointers, so they must outlive the drum; the arrays
    // passed in are at namespace scope. Since x is constantly 0, a drum moves in y alone.
    return {.header = {.kind = kind_moving_image,
                       .resource_id = resource_id,   // its window is the next id
                       .position = corner,
                       .gauge = &com_1,
                       .children = children,
                       .failures = failures,
                       .image_flags = overlay_flags},
            .x_min = 0,
            .x_max = 1,
            .y_min = 0,
            .y_max = 9,
            .x_element_callback = drum_column_cb,
            .y_element_callback = y_callback};
}

// The front hangs below the last drum of the chain, so removing a drum means linking its child to
// its parent, or everything below it is lost.
DrawElement* const mhz_tens_children[] = {&front.header, nullptr};
constinit MovingImage mhz_tens_drum = drum(bitmap_com_drum_mhz_tens, radio::mhz_tens_drum_corner, mhz_tens_children, mhz_tens_cb);
DrawElement* const mhz_units_children[] = {&mhz_tens_drum.header, nullptr};
constinit MovingImage mhz_units_drum =
    drum(bitmap_com_drum_mhz_units, radio::mhz_units_drum_corner, mhz_units_children, mhz_units_cb);
DrawElement* const khz_tens_children[] = {&mhz_units_drum.header, nullptr};
constinit MovingImage khz_tens_drum = drum(bitmap_com_drum_khz_tens, radio::khz_tens_drum_corner, khz_tens_children, khz_tens_cb);
DrawElement* const khz_units_children[] = {&khz_tens_drum.header, nullptr};
constinit MovingImage khz_units_drum =
    drum(bitmap_com_drum_khz_units, radio::khz_units_drum_corner, khz_units_children, khz_units_cb, drum_failures);
DrawElement* const overlay_children[] = {&khz_units_drum.header, nullptr};

constinit Icon overlay{
    .header = {.kind = kind_icon,
               .resource_id = bitmap_com_overlay,
               .gauge = &com_1,
               .children = overlay_children,
               .image_flags = overlay_flags},
    .image_count = 1,
};
DrawElement* const base_children[] = {&overlay.header, nullptr};

constinit StaticImage base{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_com_base,
               .gauge = &com_1,
               .children = base_children,
               .image_flags = plain_flags},
};
// The base is the single root listed; the other elements are reached through the child lists.
DrawElement* const elements[] = {&base.header, nullptr};

// The knob areas repeat, which lets a held button run through the range until the limits stop it.
// The toggle fires once, as repeated calls would flip it back and forth.
constinit MouseArea mouse[] = {
    begin_group(0),
    handler_area(radio::mhz_down, cursor_decrease, mouse_fires_repeating, mhz_down_click),
    handler_area(radio::mhz_up, cursor_increase, mouse_fires_repeating, mhz_up_click),
    handler_area(radio::khz_down, cursor_decrease, mouse_fires_repeating, khz_down_click),
    handler_area(radio::khz_up, cursor_increase, mouse_fires_repeating, khz_up_click),
    handler_area(radio::com_switch_box, cursor_push, mouse_fires_once, com_switch_click),
    end_group(),
    end_of_list(),
};

using Routines = StandardRoutines<com_1>;

}  // namespace

// The elements hold this record's address while the record points back to them. Constant
// initialisation settles both directions before any code runs, so no start-up order matters.
constinit GaugeRecord com_1{
    .version = gauge_version_700,
    .name = "COM_1",
    .elements = elements,
    GAUGE_ROUTINES(Routines),
    .default_size = radio::com_default_size,
    .mouse_areas = mouse,
    .gauge_callback = com_callback,
};

}  // namespace brenholt
