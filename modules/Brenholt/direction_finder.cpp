// The direction finder: the loop antenna's model (run by the compass gauge's system update),
// its control box "ADF" and its channel key "AdfExtKey".
#include "direction_finder.h"

#include <cmath>
#include <cstdlib>

#include "Brenholt_resources.h"
#include "compass_state.h"
#include "gauges.h"
#include "radio_geometry.h"

namespace brenholt {

using namespace gauge;

// constinit makes this a constant initialisation, so the state is ready before any code runs. Some
// of these values only bridge the time to the first update pass: receive_signal rewrites
// signal_present and no_signal, and apply_mode rewrites adf_on, compass_mode and null_factor. The
// two codes hold 0x200 until the first pre-update service builds them from the digits.
constinit DirectionFinderState direction_finder{
    .adf_mode = 0,
    .adf_on = 0,
    .compass_mode = 1,
    .null_factor = 1.0,
    .loop_angle = 27.0,
    .bearing_input = 0.0,
    .loop_error = 0.0,
    .loop_sign = 0,
    .loop_rate = 0.0,
    .loop_switch = 1,
    .loop_switch_centred = 1,
    .loop_switch_return = 0.0,
    .signal_present = 1,
    .no_signal = 1,
    .noise_level = 0.0,
    .meter_value = 0.0,
    .voice_switch = 2,   // ТЛФ
    .channel_select = 1,   // main
    .channel_key_frame = 2,
    .reserve_hundreds = 4,
    .reserve_tens = 5,
    .reserve_units = 6,
    .main_hundreds = 4,
    .main_tens = 1,
    .main_units = 4,
    .reserve_code = 0x200,
    .main_code = 0x200,
    .reserve_high = 0,
    .main_high = 0,
};

namespace {

constinit DirectionFinderState& df = direction_finder;

constinit ModuleVariable tick{.variable_id = host_var_tick_count};
constinit ModuleVariable signal_strength{.variable_id = host_var_adf_signal_strength};

// The loop tracks every other tick; the noise and the wander change every fourth.
constinit TickGate loop_gate{};
// In steady running an odd tick arms the gate and an even one fires it: after firing at 100 the
// phase is 1, so 101 arms (101 + 1 is even) and resets the phase, and 102 fires.
constexpr std::uint32_t loop_period_ticks = 2;
// This must not be a multiple of the period. With phase 0, a second pass at tick 100 would arm the
// gate again and a third would fire it, moving the loop twice in one tick.
constexpr std::int32_t loop_rearm_phase = 1;
constinit TickGate noise_gate{};
constexpr std::uint32_t noise_period_ticks = 4;
// After firing at tick 100 the phase is 2: 102 arms the gate, since 102 + 2 is a multiple of 4,
// and 104 fires it.
constexpr std::int32_t noise_rearm_phase = 2;

// Reached at 8 whole degrees of error, as the rate is half the error. The loop thus turns at most
// 4 degrees every other tick.
constexpr double max_loop_rate_deg = 4.0;
constexpr double signal_threshold = 10;   // a station counts as received above this
// A strength of 1000 gives 67 degrees of deflection; the stop at meter_span_deg is reached at a
// strength of about 1791.
constexpr double meter_deg_per_signal = 0.067;
constexpr double meter_span_deg = 120;
constexpr double meter_rest_deg = radio::meter_rest_deg;
constexpr double hold_ticks = 12.0;        // the Л / П switch springs back this long after a click
constexpr std::int32_t high_part = 256;    // a channel from 1000 kHz up

// Mode 2 has no name here: the set is on, but the loop neither tracks nor wanders by itself and
// the meter has no null. The values are also the knob's steps, so mode_last must stay the highest
// of them.
constexpr std::int32_t mode_off = 0, mode_compass = 1, mode_loop = 3, mode_last = 3;
constexpr std::int32_t digit_last = 9;

// An angle in -180..180 by one explicit step each way.
double wrap_half_turn_deg(double angle_deg) {
    // Both ends are kept: 180 stays 180 and -180 stays -180. An input beyond 540 or below -540
    // would still be out of range after the one step.
    if (angle_deg > 180) angle_deg -= 360;
    if (angle_deg < -180) angle_deg += 360;
    return angle_deg;
}

// |trunc(x)| as a double, 0 for what is not a number.
double whole_degrees(double x) { return std::fabs(double(to_int32(x))); }

// Floored, so that a tick before 0 keeps the noise in its range.
std::int32_t floored_mod(std::int32_t value, std::int32_t divisor) {
    // C++ gives the remainder the sign of the dividend: -1 % 7 is -1, which becomes 6 here.
    const std::int32_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// Bearing 350 with the loop at 10 gives 340, then -20: the short way is 20 degrees down, so the
// sign is -1 and the rate is the full 4. The first wrap is needed because the difference can pass
// 360, for example 350 - (-170) = 520, which becomes 160.
void measure_loop_error() {
    double error = wrap_once_deg(df.bearing_input - df.loop_angle);
    df.loop_error = wrap_half_turn_deg(error);
    if (df.loop_error < 0) df.loop_sign = -1;
    if (df.loop_error > 0) df.loop_sign = +1;   // kept as it was at exactly 0
    // The error is cut to whole degrees before it is halved: 5.7 gives a rate of 2.5. A step is
    // therefore never more than half the error, so the loop cannot overshoot, and below 1 degree
    // the rate is 0 and the loop rests.
    df.loop_rate = std::fmin(whole_degrees(df.loop_error) * 0.5, max_loop_rate_deg);
}

// In the compass mode, with a station, the loop closes on the bearing the short way round.
void track_loop() {
    // The gate is asked before the other conditions, and on every pass, because asking also arms
    // it. If it were skipped while the loop is held, it would lose its rhythm and tracking would
    // resume later.
    if (!loop_gate.fires(to_int32(read_host_variable(tick)), loop_period_ticks, loop_rearm_phase))
        return;
    // Each factor is 0 or 1, so the product is 1 only when all four are. The signal and mode flags
    // are those of the previous pass, since receive_signal and apply_mode run later in the pass.
    if (df.signal_present * df.loop_switch_centred * df.compass_mode * compass.power_on != 1) return;
    // Uses the sign and rate that measure_loop_error has just set. From an error of 8 the
    // successive steps are 4, 2, 1 and 0.5, after which the loop rests half a degree off. A step
    // across the half turn wraps: 179 + 4 becomes -177.
    df.loop_angle = wrap_half_turn_deg(df.loop_angle + df.loop_sign * df.loop_rate);
}

// Returns the signal strength; one that is not a number counts as none.
double receive_signal() {
    double strength = read_host_variable(signal_strength);
    // The threshold test alone would already reject such a value, but it is also returned to
    // drive_meter, where it would pass through the sum and the upper limit and end up in
    // meter_value.
    if (std::isnan(strength)) strength = 0;
    // A strength of exactly 10 still counts as no station. The two flags are kept as complements
    // because the products below use them as factors.
    df.signal_present = strength > signal_threshold ? 1 : 0;
    df.no_signal = 1 - df.signal_present;
    return strength;
}

// Must follow receive_signal, which sets no_signal for this pass; adf_on, null_factor and
// noise_level still come from the pass before.
void drive_meter(double strength) {
    // The noise term counts only without a station, while the strength term is always there, so a
    // weak signal of 10 or less adds up to 0.67 degrees to the noise.
    double m = df.adf_on * df.no_signal * df.noise_level + df.null_factor * strength * meter_deg_per_signal;
    m *= compass.power_on;
    if (m > meter_span_deg) m = meter_span_deg;
    // Tests the knob itself and not adf_on, which lags by a pass, so the needle drops to rest in
    // the same pass the set is switched off.
    if (df.adf_mode == mode_off) m = 0;
    df.meter_value = m + meter_rest_deg;
}

// The station's audio is on only on ТЛГ, with the set on, powered and receiving.
void send_audio() {
    // adf_on is the previous pass's value: after the knob goes to off, the audio is switched off
    // one pass later than the meter. The event is sent on every pass, whether or not the state has
    // changed.
    const bool on = df.voice_switch == 0 && df.adf_on == 1 && df.signal_present == 1 && compass.power_on == 1;
    host()->send_key_event(key_adf_audio_set, on ? 1 : 0);
}

// Tunes the host's receiver to the selected channel, every pass.
void send_frequency() {
    // Changing the channel key or a digit needs no event of its own: the next pass sends whatever
    // is selected by then.
    const bool reserve = df.channel_select == 0;
    const std::int32_t high = reserve ? df.reserve_high : df.main_high;
    const std::int32_t code = reserve ? df.reserve_code : df.main_code;
    host()->send_key_event(key_adf_high_part_set, std::uint32_t(high_part));
    // Has to come after the set event above, which is sent for every channel; for one below 1000
    // kHz this takes the high part away again.
    if (high == 0) host()->send_key_event(key_adf_high_part_clear, 0);
    host()->send_key_event(key_adf_channel_set, std::uint32_t(code));
}

// Read by the meter and the audio of the next pass.
void apply_mode() {
    // These three are derived from the knob afresh on each pass, so the handlers and the
    // window-open service need to write adf_mode only.
    df.adf_on = df.adf_mode != mode_off ? 1 : 0;
    df.compass_mode = df.adf_mode == mode_compass ? 1 : 0;
    // In the loop mode the meter dips to nothing with the loop on the station.
    df.null_factor = df.adf_mode == mode_loop ? std::pow(whole_degrees(df.loop_error) * 0.005, 0.4) : 1.0;
}

// Without a station the loop of the compass mode wanders; the meter's noise changes in every
// mode. Integer divisions truncate, the sines are of radians.
void add_noise() {
    const std::int32_t t = to_int32(read_host_variable(tick));
    // Asked in every mode, for the same reason as loop_gate: the call itself keeps the gate in
    // step with the ticks.
    if (!noise_gate.fires(t, noise_period_ticks, noise_rearm_phase)) return;
    if (df.adf_mode == mode_compass) {
        // The truncating divisions hold each sine steady for a while: the last one changes every
        // 10 ticks, the first every 2700. The sum stays within about 1.5 degrees either way per
        // firing; at tick 0 it is -0.02 + 0.025 = 0.005.
        double w = 0.3 * (std::sin(double(t / 2700)) + std::sin(double(t / 2000))) +
                   0.4 * (std::sin(double(t / 330)) - 0.05) + 0.5 * (std::sin(double(t / 10)) + 0.05);
        // Any factor of 0 stops the wander: a received station, the loop switch held off centre,
        // or no supply.
        w *= df.adf_on * df.no_signal * df.loop_switch_centred * compass.power_on;
        df.loop_angle += w;   // not wrapped here
    }
    // Lies in 3..11, so the noise never pulls the needle below rest: tick 48 gives 0 - 6 + 9 = 3
    // and tick 56 gives 2 - 0 + 9 = 11.
    df.noise_level = floored_mod(t, 3) - floored_mod(t, 7) + 9;
}

// ---------------------------------------------------------------------------------------------
// ADF: callbacks.

// Each disc, pointer and knob turns clockwise by its setting times its step.
double GAUGE_CALL reserve_hundreds_cb(DrawElement*) { return df.reserve_hundreds * radio::hundreds_deg_per_step; }
double GAUGE_CALL reserve_tens_cb(DrawElement*) { return df.reserve_tens * radio::tens_deg_per_step; }
double GAUGE_CALL reserve_units_cb(DrawElement*) { return df.reserve_units * radio::units_deg_per_step; }
double GAUGE_CALL main_hundreds_cb(DrawElement*) { return df.main_hundreds * radio::hundreds_deg_per_step; }
double GAUGE_CALL main_tens_cb(DrawElement*) { return df.main_tens * radio::tens_deg_per_step; }
double GAUGE_CALL main_units_cb(DrawElement*) { return df.main_units * radio::units_deg_per_step; }
double GAUGE_CALL mode_knob_cb(DrawElement*) { return df.adf_mode * radio::mode_deg_per_step; }
double GAUGE_CALL meter_cb(DrawElement*) { return df.meter_value; }
double GAUGE_CALL voice_switch_cb(DrawElement*) { return df.voice_switch; }

// Both icons of the Л / П switch: it springs back at the first evaluation after its time.
double GAUGE_CALL loop_switch_cb(DrawElement*) {
    // After a click at tick 500 the switch is still held at 512 and released at the first
    // evaluation past it. Evaluating twice does no harm, as the second icon writes the same
    // values. Tracking depends on this callback too, because it is what sets loop_switch_centred
    // again.
    if (read_host_variable(tick) > df.loop_switch_return) {
        df.loop_switch = 1;
        df.loop_switch_centred = 1;
    }
    return df.loop_switch;
}

// A channel's lamp is lit (0) while it is selected and the set is on and powered.
double lamp_index(std::int32_t channel) {
    if (df.channel_select != channel) return -1;
    // Both factors are 0 or 1: 1 * 1 - 1 is image 0, and anything else gives -1, which draws
    // nothing.
    return compass.power_on * df.adf_on - 1;
}
double GAUGE_CALL reserve_lamp_cb(DrawElement*) { return lamp_index(0); }
double GAUGE_CALL main_lamp_cb(DrawElement*) { return lamp_index(1); }

// Service 6 turns the digit settings into the codes the update sends; 14 switches the set off.
void GAUGE_CALL adf_callback(std::uint32_t, std::uint32_t service, std::uint32_t) {
    if (service == service_pre_update) {
        // Packs one decimal digit into each four bits: 4, 1, 4 gives 0x414. A hundreds setting of
        // 10 to 12 keeps only its last digit here, and its thousand goes into the high part: 12,
        // 3, 5 gives 0x235 with reserve_high set.
        df.reserve_code = (df.reserve_hundreds % 10) * 0x100 + df.reserve_tens * 0x10 + df.reserve_units;
        df.reserve_high = df.reserve_hundreds > 9 ? high_part : 0;
        df.main_code = (df.main_hundreds % 10) * 0x100 + df.main_tens * 0x10 + df.main_units;
        df.main_high = df.main_hundreds > 9 ? high_part : 0;
    } else if (service == service_window_open) {
        // Only the mode is reset; the digits, the selected channel and the loop angle keep their
        // settings.
        df.adf_mode = mode_off;
    }
}

// ---------------------------------------------------------------------------------------------
// ADF: handlers. Increases stop at their limit, decreases at 0; the hundreds only step up,
// from 12 round to 2.

constexpr SteppedSelector digit_knob{.lowest = 0, .highest = digit_last};
// Wrapping is what makes a single click area enough for the hundreds: with no way down, the lower
// settings are reached by going round.
constexpr SteppedSelector hundreds_knob{.lowest = radio::hundreds_first, .highest = radio::hundreds_last, .wraps = true};

// The setting is a template argument because a mouse handler gets no pointer to its own data: each
// instantiation is a plain function for one field. `last` lets the mode knob share the code while
// stopping at 3.
template <std::int32_t DirectionFinderState::*setting, std::int32_t last = digit_last>
std::uint32_t GAUGE_CALL digit_up_click(std::uint32_t, std::uint32_t) {
    SteppedSelector{.lowest = 0, .highest = last}.step_up(df.*setting);
    return 1;
}
// Takes no upper limit, since only the stop at 0 matters on the way down; the mode knob can
// therefore use it as well.
template <std::int32_t DirectionFinderState::*setting>
std::uint32_t GAUGE_CALL digit_down_click(std::uint32_t, std::uint32_t) {
    digit_knob.step_down(df.*setting);
    return 1;
}
template <std::int32_t DirectionFinderState::*hundreds>
std::uint32_t GAUGE_CALL hundreds_up_click(std::uint32_t, std::uint32_t) {
    hundreds_knob.step_up(df.*hundreds);
    return 1;
}

// The Л / П switch turns the loop 1 degree a click or repeat, only while the set is on and
// powered, and holds the switch off centre for 12 ticks from the latest.
void hold_loop_switch(std::int32_t position) {
    // A repeat moves the return time on, so the switch stays over for as long as the button is
    // held.
    df.loop_switch_return = read_host_variable(tick) + hold_ticks;
    df.loop_switch = position;
    // Stops both tracking and wander, which would otherwise work against the turn made by hand.
    // Once the switch is centred again, the compass mode with a station takes the loop back to the
    // bearing.
    df.loop_switch_centred = 0;
}

std::uint32_t GAUGE_CALL loop_left_click(std::uint32_t, std::uint32_t) {
    hold_loop_switch(0);
    // The product is 1 or 0, so with the set off or unpowered the switch still moves on screen but
    // the loop stays where it is.
    df.loop_angle -= df.adf_on * compass.power_on;
    // A click at -180 gives -181, which becomes 179, keeping the angle in the range that
    // measure_loop_error relies on to wrap in one step.
    if (df.loop_angle < -180) df.loop_angle += 360;
    return 1;
}

std::uint32_t GAUGE_CALL loop_right_click(std::uint32_t, std::uint32_t) {
    hold_loop_switch(2);
    df.loop_angle += df.adf_on * compass.power_on;
    // The mirror case: 180 + 1 = 181 becomes -179.
    if (df.loop_angle > 180) df.loop_angle -= 360;
    return 1;
}

std::uint32_t GAUGE_CALL voice_click(std::uint32_t, std::uint32_t) {
    // Only 0 and 2 are used, the two end images of three; send_audio tests for 0, so these values
    // are more than image numbers.
    df.voice_switch = df.voice_switch == 0 ? 2 : 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// "ADF": each element a child of the one before.

constexpr std::uint32_t moving_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80 | image_ignored_0x4000;
constexpr std::uint32_t knob_flags = image_transparent | image_ignored_0x2 | image_ignored_0x80;
constexpr std::uint32_t overlay_flags = image_transparent | image_ignored_0x2 | image_ignored_0x4000;
constexpr std::uint32_t plain_flags = image_transparent | image_ignored_0x2;
constexpr std::uint32_t lamp_flags = image_transparent | image_ignored_0x2 | image_bright;

// A record of zeros ends the list. Of the needles here only main_hundreds and the meter are given
// failures.
constexpr FailureRecord main_hundreds_failures[] = {
    {failure_adf_tuning, failure_action_freeze, 0}, {failure_adf, failure_action_freeze, 0}, {0, 0, 0}};
constexpr FailureRecord meter_failures[] = {
    {failure_avionics, failure_action_freeze, 0}, {failure_adf_meter, failure_action_freeze, 0}, {0, 0, 0}};

// The far end of an image's axis from its pivot: where a needle drawn pointing right ends.
constexpr PixelPoint right_end(int image_width, PixelPoint origin) { return {image_width - 1, origin.y}; }

// A needle without a table: its input is its angle. `tip` lies on its image's axis.
constexpr Needle turning(std::uint32_t resource_id, PixelPoint pivot, PixelPoint origin, PixelPoint tip,
                         std::uint32_t flags, ElementCallback callback, DrawElement* const* children,
                         const FailureRecord* failures = nullptr, std::int32_t max_step_degrees = 0) {
    // The gauge is fixed to adf, so a needle for another gauge cannot be built with this helper;
    // icon() takes its gauge as an argument because two gauges use it.
    return {.header = {.kind = kind_needle,
                       .resource_id = resource_id,
                       .position = pivot,
                       .origin = origin,
                       .gauge = &adf,
                       .children = children,
                       .failures = failures,
                       .image_flags = flags},
            .tip = tip,
            .max_step_degrees = max_step_degrees,
            .element_callback = callback};
}

constexpr Icon icon(GaugeRecord& gauge, std::uint32_t resource_id, PixelPoint corner, std::uint32_t flags,
                    std::uint32_t image_count, ElementCallback callback, DrawElement* const* children) {
    return {.header = {.kind = kind_icon,
                       .resource_id = resource_id,
                       .position = corner,
                       .gauge = &gauge,
                       .children = children,
                       .image_flags = flags},
            .image_count = image_count,
            .element_callback = callback};
}

// The chain is written from its last element to the first, since each child array needs the
// address of an element already declared. To insert an element, put it between two others here and
// relink both arrays.
constinit Icon main_lamp =
    icon(adf, bitmap_adf_lamp, radio::main_lamp_corner, lamp_flags, 1, main_lamp_cb, nullptr);
DrawElement* const reserve_lamp_children[] = {&main_lamp.header, nullptr};
constinit Icon reserve_lamp =
    icon(adf, bitmap_adf_lamp, radio::reserve_lamp_corner, lamp_flags, 1, reserve_lamp_cb, reserve_lamp_children);
DrawElement* const voice_highlight_children[] = {&reserve_lamp.header, nullptr};
// Shares its callback and corner with voice_switch below, so the highlight shows the same frame as
// the toggle; change them together.
constinit Icon voice_highlight = icon(adf, bitmap_vertical_toggle_highlight_down, radio::voice_switch_corner,
                                      overlay_flags, 3, voice_switch_cb, voice_highlight_children);
DrawElement* const voice_switch_children[] = {&voice_highlight.header, nullptr};
constinit Icon voice_switch = icon(adf, bitmap_vertical_toggle_down, radio::voice_switch_corner, plain_flags, 3,
                                   voice_switch_cb, voice_switch_children);
DrawElement* const loop_highlight_children[] = {&voice_switch.header, nullptr};
constinit Icon loop_highlight = icon(adf, bitmap_horizontal_toggle_highlight_left, radio::loop_switch_corner,
                                     overlay_flags, 3, loop_switch_cb, loop_highlight_children);
DrawElement* const loop_switch_children[] = {&loop_highlight.header, nullptr};
constinit Icon loop_switch = icon(adf, bitmap_horizontal_toggle_left, radio::loop_switch_corner, plain_flags, 3,
                                  loop_switch_cb, loop_switch_children);
DrawElement* const mode_knob_children[] = {&loop_switch.header, nullptr};

constinit Needle mode_knob = turning(bitmap_adf_mode_knob, radio::mode_knob_pivot, radio::mode_knob_origin,
                                     right_end(bitmap_adf_mode_knob_width, radio::mode_knob_origin), knob_flags, mode_knob_cb, mode_knob_children);
DrawElement* const main_grip_children[] = {&mode_knob.header, nullptr};
// Uses the callback of the tens disc at the same pivot, so the grip and the disc turn as one. The
// reserve knob is paired in the same way.
constinit Needle main_grip = turning(bitmap_adf_grip, radio::main_knob_pivot, radio::grip_origin,
                                     right_end(bitmap_adf_grip_width, radio::grip_origin), knob_flags, main_tens_cb, main_grip_children);
DrawElement* const reserve_grip_children[] = {&main_grip.header, nullptr};
constinit Needle reserve_grip = turning(bitmap_adf_grip, radio::reserve_knob_pivot, radio::grip_origin,
                                        right_end(bitmap_adf_grip_width, radio::grip_origin), knob_flags,
                                        reserve_tens_cb, reserve_grip_children);
DrawElement* const main_fine_children[] = {&reserve_grip.header, nullptr};
constinit Needle main_fine = turning(bitmap_adf_fine_pointer, radio::main_fine_pivot, radio::fine_pointer_origin,
                                     radio::fine_pointer_tip, moving_flags, main_units_cb, main_fine_children);
DrawElement* const reserve_fine_children[] = {&main_fine.header, nullptr};
constinit Needle reserve_fine = turning(bitmap_adf_fine_pointer, radio::reserve_fine_pivot,
                                        radio::fine_pointer_origin, radio::fine_pointer_tip, moving_flags, reserve_units_cb,
                                        reserve_fine_children);
DrawElement* const lettering_children[] = {&reserve_fine.header, nullptr};
constinit Icon lettering =
    icon(adf, bitmap_adf_lettering, {0, 0}, overlay_flags, 1, nullptr, lettering_children);
DrawElement* const front_children[] = {&lettering.header, nullptr};
constinit Icon front = icon(adf, bitmap_adf_front, {0, 0}, plain_flags, 1, nullptr, front_children);
DrawElement* const meter_children[] = {&front.header, nullptr};

// The only needle with a step limit; the others keep the default of 0.
constinit Needle meter = turning(bitmap_adf_meter_needle, radio::meter_pivot, radio::meter_needle_origin,
                                 right_end(bitmap_adf_meter_needle_width, radio::meter_needle_origin),
                                 moving_flags, meter_cb, meter_children, meter_failures,
                                 radio::meter_max_step_deg);
DrawElement* const main_tens_children[] = {&meter.header, nullptr};
constinit Needle main_tens = turning(bitmap_adf_tens_disc, radio::main_knob_pivot, radio::tens_disc_origin,
                                     right_end(bitmap_adf_tens_disc_width, radio::tens_disc_origin), moving_flags, main_tens_cb, main_tens_children);
DrawElement* const main_hundreds_children[] = {&main_tens.header, nullptr};
constinit Needle main_hundreds =
    turning(bitmap_adf_hundreds_disc, radio::main_knob_pivot, radio::hundreds_disc_origin,
            right_end(bitmap_adf_hundreds_disc_width, radio::hundreds_disc_origin), moving_flags,
            main_hundreds_cb, main_hundreds_children, main_hundreds_failures);
DrawElement* const reserve_tens_children[] = {&main_hundreds.header, nullptr};
constinit Needle reserve_tens = turning(bitmap_adf_tens_disc, radio::reserve_knob_pivot, radio::tens_disc_origin,
                                        right_end(bitmap_adf_tens_disc_width, radio::tens_disc_origin), moving_flags,
                                        reserve_tens_cb, reserve_tens_children);
DrawElement* const reserve_hundreds_children[] = {&reserve_tens.header, nullptr};
constinit Needle reserve_hundreds =
    turning(bitmap_adf_hundreds_disc, radio::reserve_knob_pivot, radio::hundreds_disc_origin,
            right_end(bitmap_adf_hundreds_disc_width, radio::hundreds_disc_origin), moving_flags, reserve_hundreds_cb, reserve_hundreds_children);
DrawElement* const meter_scale_children[] = {&reserve_hundreds.header, nullptr};
constinit Icon meter_scale = icon(adf, bitmap_adf_meter_scale, radio::meter_scale_corner, overlay_flags, 1,
                                  nullptr, meter_scale_children);
DrawElement* const adf_face_children[] = {&meter_scale.header, nullptr};

constinit StaticImage adf_face{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_adf_face,
               .gauge = &adf,
               .children = adf_face_children,
               .image_flags = plain_flags},
};
DrawElement* const adf_elements[] = {&adf_face.header, nullptr};

using S = DirectionFinderState;

// The loop areas repeat so that holding the button keeps turning the loop and renewing the
// switch's hold; the digits, the mode and the voice switch take one step per click.
constinit MouseArea adf_mouse[] = {
    begin_group(0),
    handler_area(radio::reserve_tens_up, cursor_increase, mouse_fires_once, digit_up_click<&S::reserve_tens>),
    handler_area(radio::reserve_tens_down, cursor_decrease, mouse_fires_once, digit_down_click<&S::reserve_tens>),
    handler_area(radio::reserve_hundreds_up, cursor_increase, mouse_fires_once, hundreds_up_click<&S::reserve_hundreds>),
    handler_area(radio::reserve_units_up, cursor_increase, mouse_fires_once, digit_up_click<&S::reserve_units>),
    handler_area(radio::reserve_units_down, cursor_decrease, mouse_fires_once, digit_down_click<&S::reserve_units>),
    handler_area(radio::main_tens_up, cursor_increase, mouse_fires_once, digit_up_click<&S::main_tens>),
    handler_area(radio::main_tens_down, cursor_decrease, mouse_fires_once, digit_down_click<&S::main_tens>),
    handler_area(radio::main_hundreds_up, cursor_increase, mouse_fires_once, hundreds_up_click<&S::main_hundreds>),
    handler_area(radio::main_units_up, cursor_increase, mouse_fires_once, digit_up_click<&S::main_units>),
    handler_area(radio::main_units_down, cursor_decrease, mouse_fires_once, digit_down_click<&S::main_units>),
    handler_area(radio::mode_up, cursor_increase, mouse_fires_once, digit_up_click<&S::adf_mode, mode_last>),
    handler_area(radio::mode_down, cursor_decrease, mouse_fires_once, digit_down_click<&S::adf_mode>),
    handler_area(radio::loop_left, cursor_decrease, mouse_fires_repeating, loop_left_click),
    handler_area(radio::loop_right, cursor_increase, mouse_fires_repeating, loop_right_click),
    handler_area(radio::voice, cursor_push, mouse_fires_once, voice_click),
    end_group(),
    end_of_list(),
};

using AdfRoutines = StandardRoutines<adf>;

// ---------------------------------------------------------------------------------------------
// "AdfExtKey": the lever at Б selects the reserve channel, at Д the main one.

double GAUGE_CALL channel_key_cb(DrawElement*) { return df.channel_key_frame; }

std::uint32_t GAUGE_CALL channel_key_click(std::uint32_t, std::uint32_t) {
    // The frame and the channel are always written as a pair, 0 with 0 and 2 with 1, matching
    // their initial values. Writing one alone would show the lever at one channel while
    // send_frequency and the lamps use the other.
    if (df.channel_key_frame != 0) {
        df.channel_key_frame = 0;
        df.channel_select = 0;
    } else {
        df.channel_key_frame = 2;
        df.channel_select = 1;
    }
    return 1;
}

constinit Icon key_highlight = icon(adf_ext_key, bitmap_horizontal_toggle_highlight_left,
                                    radio::key_toggle_corner, overlay_flags, 3, channel_key_cb, nullptr);
DrawElement* const key_toggle_children[] = {&key_highlight.header, nullptr};
constinit Icon key_toggle = icon(adf_ext_key, bitmap_horizontal_toggle_left, radio::key_toggle_corner,
                                 plain_flags, 3, channel_key_cb, key_toggle_children);
DrawElement* const key_overlay_children[] = {&key_toggle.header, nullptr};
constinit Icon key_overlay =
    icon(adf_ext_key, bitmap_adf_key_overlay, {0, 0}, overlay_flags, 1, nullptr, key_overlay_children);
DrawElement* const key_plate_children[] = {&key_overlay.header, nullptr};

constinit StaticImage key_plate{
    .header = {.kind = kind_static_image,
               .resource_id = bitmap_adf_key_plate,
               .gauge = &adf_ext_key,
               .children = key_plate_children,
               .image_flags = plain_flags},
};
DrawElement* const key_elements[] = {&key_plate.header, nullptr};

constinit MouseArea key_mouse[] = {
    begin_group(0),
    handler_area(radio::key_area, cursor_push, mouse_fires_once, channel_key_click),
    end_group(),
    end_of_list(),
};

using KeyRoutines = StandardRoutines<adf_ext_key>;

}  // namespace

// The order matters. The error must be measured before the loop moves by it, and the signal read
// before the meter and audio use it. apply_mode comes late, so its flags reach the loop, meter and
// audio one pass after a change of the knob, but add_noise already sees the new ones.
void update_direction_finder() {
    measure_loop_error();
    track_loop();
    const double strength = receive_signal();
    drive_meter(strength);
    send_audio();
    send_frequency();
    apply_mode();
    add_noise();
}

// Besides giving the needle its angle, this feeds the loop: nothing else here writes
// bearing_input, so without evaluations the loop keeps aiming at the last bearing.
double GAUGE_CALL bearing_needle_cb(DrawElement* element) {
    // The element must be a Needle with its header as the first member; attached to any other kind
    // of element, the cast would read the wrong memory.
    df.bearing_input = reinterpret_cast<Needle*>(element)->source.value;
    // The angle is shifted by a quarter turn for the drawing only: a loop at 27 is drawn at -63,
    // while loop_angle itself is unchanged.
    return df.loop_angle - 90;
}

// Its callback only encodes the digits and switches the set off. What the meter and lamps show is
// computed in update_direction_finder, outside this gauge's own services.
constinit GaugeRecord adf{
    .version = gauge_version_700,
    .name = "ADF",
    .elements = adf_elements,
    GAUGE_ROUTINES(AdfRoutines),
    .default_size = radio::adf_default_size,
    .mouse_areas = adf_mouse,
    .gauge_callback = adf_callback,
};

// Needs no service of its own, as the click handler writes the shared state directly and the next
// update pass picks it up.
constinit GaugeRecord adf_ext_key{
    .version = gauge_version_700,
    .name = "AdfExtKey",
    .elements = key_elements,
    GAUGE_ROUTINES(KeyRoutines),
    .default_size = radio::key_default_size,
    .mouse_areas = key_mouse,
    .gauge_callback = ignore_service,
};

}  // namespace brenholt
