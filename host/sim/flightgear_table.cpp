// Where FlightGear keeps what the gauges read: one row per host variable, with the property,
// the conversion and the range of FlightGear's value that a datagram may carry. The protocol
// file host/sim/flightgear/Protocol/panelview.xml sends exactly these fields (a test reads both).
#include "flightgear.h"

#include "framework/vocabulary.h"

namespace sim::flightgear {
namespace {

using namespace gauge;
using enum FieldType;
using enum Conversion;

// Shared by the rows that turn feet into metres: an altitude of 1000 ft becomes 304.8 m, and a
// climb of 10 ft/s becomes 3.048 m/s, then × 256 = 780.288. The feet_or_metres row has factor 1
// because its conversion multiplies by 0.3048 in Feed::apply, and only when the unit system asks
// for metres. In the rows below, members are given by position, so a written number or flag row
// passes {} for the unused word to reach the final true.
constexpr double metres_a_foot = 0.3048;
// Metres along a meridian in one degree of latitude (the mean Earth radius, 6 371 km).
constexpr double metres_a_degree = 111194.93;

// The ranges are what FlightGear can report, with room: a value outside means a garbled datagram.
const Mapping mappings[] = {
    // variable                                field               property                                              type    conversion        factor, offset    range
    {0,                                        "time",             "/sim/time/elapsed-sec",                              number, feed_only,        1, 0,             0, 1e9},
    {0,                                        "aircraft",         "/sim/aircraft",                                      word,   feed_only},
    {host_var_airspeed_kt,                     "airspeed",         "/instrumentation/airspeed-indicator/indicated-speed-kt", number, linear,       1, 0,             -100, 2000},
    {host_var_mach_x20480,                     "mach",             "/velocities/mach",                                   number, linear,           20480, 0,         -1, 10},
    {host_var_vertical_speed_mps_x256,         "vertical_speed",   "/velocities/vertical-speed-fps",                     number, linear,           metres_a_foot * 256, 0, -2000, 2000},
    {host_var_altitude_m,                      "altitude",         "/instrumentation/altimeter/indicated-altitude-ft",   number, linear,           metres_a_foot, 0, -5000, 200000},
    {host_var_altitude_ft_or_m,                "altitude",         "/instrumentation/altimeter/indicated-altitude-ft",   number, feet_or_metres,   1, 0,             -5000, 200000},
    {host_var_pressure_setting_inhg,           "pressure_setting", "/instrumentation/altimeter/setting-inhg",            number, linear,           1, 0,             25, 35, {}, true},
    {host_var_pitch_deg,                       "pitch",            "/orientation/pitch-deg",                             number, linear,           1, 0,             -90, 90},
    {host_var_bank_deg,                        "bank",             "/orientation/roll-deg",                              number, wrap_360,         1, 0,             -180, 360},
    {host_var_magnetic_heading_deg,            "magnetic_heading", "/orientation/heading-magnetic-deg",                  number, wrap_360,         1, 0,             -360, 720},
    {host_var_gyro_heading_deg,                "heading",          "/orientation/heading-deg",                           number, wrap_360,         1, 0,             -360, 720},
    {host_var_latitude_m,                      "latitude",         "/position/latitude-deg",                             number, linear,           metres_a_degree, 0, -90, 90},
    {host_var_east_m,                          "longitude",        "/position/longitude-deg",                            number, east_of_meridian, metres_a_degree, 0, -180, 180},
    {host_var_radio_height_m,                  "height_agl",       "/position/altitude-agl-ft",                          number, linear,           metres_a_foot, 0, -5000, 200000},
    {host_var_adf_frequency_khz,               "adf_frequency",    "/instrumentation/adf/frequencies/selected-khz",      number, linear,           1, 0,             0, 2000, {}, true},
    {host_var_adf_relative_bearing_deg,        "adf_bearing",      "/instrumentation/adf/indicated-bearing-deg",         number, wrap_360,         1, 0,             -360, 720},
    {host_var_adf_signal_strength,             "adf_in_range",     "/instrumentation/adf/in-range",                      flag,   linear,           1800, 0},
    {host_var_adf_audio,                       "adf_audio",        "/instrumentation/adf/ident-audible",                 flag,   linear,           1, 0,             0, 1, {}, true},
    {host_var_com_frequency_khz,               "com_frequency",    "/instrumentation/comm/frequencies/selected-mhz",     number, linear,           1000, 0,          0, 1000, {}, true},
    {host_var_marker_beacon,                   "outer_marker",     "/instrumentation/marker-beacon/outer",               flag,   marker,           1, 0},
    {host_var_marker_beacon,                   "middle_marker",    "/instrumentation/marker-beacon/middle",              flag,   marker,           2, 0},
    {host_var_marker_beacon,                   "inner_marker",     "/instrumentation/marker-beacon/inner",               flag,   marker,           3, 0},
    {host_var_autopilot_altitude_preselect_ft, "ap_altitude",      "/autopilot/settings/target-altitude-ft",             number, linear,           1, 0,             -5000, 200000, {}, true},
    {host_var_autopilot_vertical_speed,        "ap_vertical_speed", "/autopilot/settings/vertical-speed-fpm",            number, linear,           1, 0,             -20000, 20000, {}, true},
    {host_var_autopilot_master,                "ap_master",        "/autopilot/panelview/master",                        flag,   linear,           1, 0,             0, 1, {}, true},
    {host_var_autopilot_heading_hold,          "ap_heading_lock",  "/autopilot/locks/heading",                           word,   word_is,          1, 0,             0, 0, "dg-heading-hold", true},
    {host_var_autopilot_altitude_hold,         "ap_altitude_lock", "/autopilot/locks/altitude",                          word,   word_is,          1, 0,             0, 0, "altitude-hold", true},
    {host_var_left_flap_x16384,                "left_flap",        "/surface-positions/left-flap-pos-norm",              number, linear,           16384, 0,         -0.1, 1.1},
    {host_var_right_flap_x16384,               "right_flap",       "/surface-positions/right-flap-pos-norm",             number, linear,           16384, 0,         -0.1, 1.1},
    {host_var_flaps_selected_x16384,           "flaps_selected",   "/controls/flight/flaps",                             number, linear,           16384, 0,         0, 1, {}, true},
    {host_var_supply_a,                        "bus_volts",        "/systems/electrical/volts",                          number, linear,           1, 0,             -100, 1000},
};

}  // namespace

// The span covers a static array, so it and the names in it last for the whole run. The order of
// rows sets the order of the datagram fields, and each new field name becomes required in every
// datagram. Rows that share a field need the same type and range, because only the first one's are
// checked. Rows that share a variable overwrite one another in table order, except the markers,
// whose factors are levels compared later. A written row needs a factor other than 0, since
// writing back a number divides by it.
std::span<const Mapping> flightgear_mappings() { return mappings; }

}  // namespace sim::flightgear
