// The autopilot panel's module state and the host variables its code looks up: one set for
// the whole module, shared by every instance of the gauge, set at load and never reset.
// Switch-like words are -1 for off and 0 for on.
#pragma once

#include <cstdint>

#include "framework/module.h"

namespace velmora {

inline constexpr std::int32_t state_off = -1;
inline constexpr std::int32_t state_on = 0;

// Free-standing records, looked up afresh at every use.
extern gauge::ModuleVariable blank_var;               // above 0: lamps and indicators dark
extern gauge::ModuleVariable vertical_speed_var;      // 1/256 m/s, positive climbing
extern gauge::ModuleVariable altitude_var;            // metres
extern gauge::ModuleVariable bank_var;                // degrees, 0 to 360
extern gauge::ModuleVariable master_var;              // non-zero: autopilot on
extern gauge::ModuleVariable heading_hold_var;        // non-zero: heading function on
extern gauge::ModuleVariable preselect_var;           // feet
extern gauge::ModuleVariable vertical_speed_setting_var;

extern std::int32_t master_state;
extern std::int32_t alt_mode_state;

// Writes "%05d" of `value` into a string element's buffer of five characters and a NUL. A value
// that needs more than five characters shows as the nearest that fits: 99999 or -9999.
void write_five_digits(char* text, std::int32_t value);

// The altitude alert's callbacks and handlers.
double GAUGE_CALL preselect_text_cb(gauge::ModuleVariable*);
double GAUGE_CALL lamp_column_cb(gauge::ModuleVariable*);
double GAUGE_CALL wrong_way_cb(gauge::ModuleVariable*);
std::uint32_t GAUGE_CALL preselect_down_click(std::uint32_t, std::uint32_t);
std::uint32_t GAUGE_CALL preselect_up_click(std::uint32_t, std::uint32_t);

// The pre-select string, whose buffer preselect_text_cb writes.
extern gauge::TextString preselect_text;

}  // namespace velmora
