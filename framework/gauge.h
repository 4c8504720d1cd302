// Records shared by every gauge module and the panel host.
//
// Everything here crosses the module boundary: plain aggregates, fixed-width fields, natural
// alignment. The .gau files are 32-bit Windows DLLs, so the layout that matters is the i686
// one (pointers of 4 bytes, double aligned to 8); layout.h asserts it.
//
// Every field's line says what it holds, in which unit, and whose it is:
//   module      set in the module's static data, which it owns for the life of the library;
//               written by no one afterwards unless the line says the module's code may
//   host-owned  zero in the module's data; written only by the host, and read by the module
//               only where the line says so
// Positions are pixels of the gauge's background bitmap, (0,0) its top left corner, y down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vocabulary.h"

#if defined(_WIN32) && !defined(_WIN64)
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

// On the two exported records, inside an extern "C" block.
#if defined(_WIN32)
#define GAUGE_EXPORT __declspec(dllexport)
#else
#define GAUGE_EXPORT __attribute__((visibility("default")))
#endif

namespace gauge {

struct DrawElement;
struct GaugeRecord;
struct ModuleVariable;
struct PanelHost;

// Opaque to modules: the host's handle to the module's resources (HINSTANCE on Windows).
using ResourceHandle = void*;

// ---------------------------------------------------------------------------------------------
// Callbacks. Every value callback returns the input's value.

using SourceCallback = double(GAUGE_CALL*)(ModuleVariable* source);   // version 610 inputs
using ElementCallback = double(GAUGE_CALL*)(DrawElement* element);    // version 700 inputs
// Receives the string's source record, which no module reads; writes through `text`.
using StringCallback = double(GAUGE_CALL*)(ModuleVariable* source);
// The two arguments are the host's and read by no module; the result is read by no host logic.
using MouseHandler = std::uint32_t(GAUGE_CALL*)(std::uint32_t, std::uint32_t);
// Second argument: the service code. The other two are the host's and read by no module.
using GaugeCallback = void(GAUGE_CALL*)(std::uint32_t, std::uint32_t service, std::uint32_t);

using ModuleRoutine = void(GAUGE_CALL*)();
using QueryRoutine = std::uint32_t(GAUGE_CALL*)();
using InstallRoutine = void(GAUGE_CALL*)(ResourceHandle resources);
using GenerateRoutine = void(GAUGE_CALL*)(std::uint32_t phase);

// ---------------------------------------------------------------------------------------------
// Host variables.

struct ModuleVariable {
    std::uint32_t variable_id;      // module: the host variable's number (vocabulary.h); 0 = none
    std::uint32_t host_words[2];    // host-owned: unused by our host
    double value;                   // host-owned: the variable's value in its own unit, written by
                                    // bind_variable, read_variable and update; the module reads it
    std::uint32_t host_tail[2];     // host-owned: unused by our host
};

// ---------------------------------------------------------------------------------------------
// Mouse areas.

enum MouseAreaKind : std::int32_t {
    mouse_list_end = 0,
    mouse_group_begin = 1,
    mouse_area = 2,
    mouse_group_end = 3,
};

enum MouseCursor : std::int32_t {
    cursor_none = -1,
    cursor_increase = 1,
    cursor_decrease = 2,
    cursor_push = 5,
};

// How an area fires: once per click, or on the press and then once per repeat while held.
enum MouseFiring : std::uint32_t {
    mouse_fires_once = 0x20000000,
    mouse_fires_repeating = 0x20200000,
};

struct PixelBox {
    std::int32_t x, y;              // top left corner, background pixels
    std::int32_t width, height;     // pixels; the box covers [x, x + width) x [y, y + height)
};

struct MouseArea {
    std::int32_t area_kind;        // module: MouseAreaKind; mouse_list_end ends the list
    PixelBox box;                  // module: where the area takes clicks; (0,0,0,0) on an outer group
    std::int32_t cursor;           // module: MouseCursor shown over the area; cursor_none on groups
    std::uint32_t help_id;         // module: groups only: the host's help-text number, or 0
    std::uint32_t mouse_flags;     // module: MouseFiring: once per click or repeating while held
    std::uint32_t event_id;        // module: key event the host sends (parameter 0) when it fires; 0 = none
    MouseHandler handler;          // module: called when it fires, instead of an event; null = none
    std::uint32_t handler_data;    // module: 0, read by no one
};

// ---------------------------------------------------------------------------------------------
// Drawing elements.

enum ElementKind : std::uint32_t {
    kind_static_image = 0,
    kind_needle = 1,
    kind_string = 2,
    kind_icon = 4,
    kind_moving_image = 5,
    kind_sprite = 6,
};

inline constexpr std::uint32_t no_resource = 0xFFFFFFFF;

struct PixelPoint {
    std::int32_t x, y;              // pixels, y down; which image's pixels the field's line says
};

// One calibration entry of a needle; a table lists them in ascending or descending `value`.
struct NonlinearityPoint {
    std::int32_t x, y;              // module: the background point the needle points at for `value`
    double value;                   // module: the input, in the needle input's own unit
    std::uint32_t host_words[2];    // host-owned: unused by our host
};

inline constexpr std::uint32_t failure_action_none = 0;
inline constexpr std::uint32_t failure_action_freeze = 1;
inline constexpr std::uint32_t failure_action_zero = 2;
inline constexpr std::uint32_t failure_action_hide = 3;

// A list ends with an all-zero record.
struct FailureRecord {
    std::uint32_t key;      // module: the host failure that triggers it (failure_* of vocabulary.h); 0 ends
    std::uint32_t action;   // module: failure_action_*, applied while that failure is active
    std::uint32_t reserved; // module: 0
};

// The header every element starts with; all of it the module's except where marked.
struct DrawElement {
    std::uint32_t kind;                 // module: ElementKind, which record follows the header
    std::uint32_t resource_id;          // module: the element's bitmap resource; no_resource for strings
    // module, background pixels: the top left corner of a static image, icon or string's box; a
    // needle's pivot; the top left corner of a moving image's or sprite's window
    PixelPoint position;
    PixelPoint previous_position;       // host-owned: unused by our host
    // module: a needle's pivot in pixels of the needle image; a sprite's centre of rotation in
    // background pixels; (0,0) on the other kinds
    PixelPoint origin;
    GaugeRecord* gauge;                 // module: the gauge whose tree holds the element
    DrawElement* previous_element;      // host-owned: unused by our host
    DrawElement* const* children;       // module: elements drawn over this one, null-terminated; or null
    const FailureRecord* failures;      // module: failures that change the element; or null
    std::uint32_t image_flags;          // module: image_* of vocabulary.h, how its bitmap is drawn
    std::uint32_t special_flags;        // module: 0 (1 on the autopilot's altitude text); our host ignores it
    std::uint32_t reserved;             // module: 0
};

// Host work areas: storage the host may use; zero in the data.
struct HostWorkArea {
    std::uint32_t words[4];             // host-owned: unused by our host
};

// What the background's `image` points to once installed: the host's bitmap record, which
// starts with these words.
struct ImageRecordHead {
    std::uint32_t host_word;            // host-owned: the bitmap's resource id in our host
    std::int32_t width_px;              // host-owned: the background bitmap's width, pixels
    std::int32_t height_px;             // host-owned: its height; install hands &width_px to the
                                        // mouse areas
};

struct StaticImage {
    DrawElement header;
    ImageRecordHead* image;             // host-owned: set at install; the module reads the size
    HostWorkArea work;
};

// An image turned about a pivot: origin (in the image) on position (on the background).
struct Needle {
    DrawElement header;
    ModuleVariable source;              // module: the input's variable; its value host-owned
    SourceCallback source_callback;     // module: makes the input from the variable; or null
    PixelPoint tip;                     // module: needle image pixel towards the tip, on its axis; ignored
    const NonlinearityPoint* nonlinearity;   // module: calibration table; null = input in degrees
    std::uint32_t nonlinearity_count;   // module: entries in the table
    std::int32_t max_step_degrees;      // module: the most it turns in one update pass, degrees; 0 = no limit
    HostWorkArea work;
    ElementCallback element_callback;   // module: version 700: makes the input instead; or null
};

// One of several images: the input is the image's index, -1 draws none.
struct Icon {
    DrawElement header;
    ModuleVariable source;              // module: the input's variable; its value host-owned
    SourceCallback source_callback;     // module: makes the index from the variable; or null
    std::uint32_t image_count;          // module: images (resource_id + 3k, version 700: + k)
    HostWorkArea work;
    ElementCallback element_callback;   // module: version 700: makes the index instead; or null
};

inline constexpr std::size_t font_name_size = 32;

// A short text in a box at `position`, written by its callback on every pass.
struct TextString {
    DrawElement header;
    ModuleVariable source;              // module: a variable the host reads before the callback; or 0
    StringCallback string_callback;     // module: writes the text through `text`; or null
    char* text;                         // host-owned buffer of char_count + 1 bytes; the callback
                                        // writes its characters (code page 1251), NUL-terminated
    std::int32_t box_width;             // module: the box's width, background pixels
    std::int32_t box_height;            // module: its height, background pixels
    std::uint32_t text_color;           // module: COLORREF 0x00BBGGRR of the letters
    std::uint32_t back_color;           // module: COLORREF of the box; 0 with image_transparent: none
    std::uint32_t highlight_color;      // module: COLORREF; not drawn by our host
    char font_name[font_name_size];     // module: the face's name, NUL-terminated
    std::int32_t font_weight;           // module: Windows weight, 400 = normal, 700 = bold
    std::uint32_t font_charset;         // module: Windows character set; 1 = default
    std::uint32_t text_format;          // module: DrawText flags placing the text in its box
    std::uint32_t char_count;           // module: the most characters the text holds
    HostWorkArea work;
};

// An image sliding behind its window (bitmap resource_id + 1, at `position`).
struct MovingImage {
    DrawElement header;
    ModuleVariable x_source;            // module: the x input's variable; its value host-owned
    SourceCallback x_callback;          // module: makes the x input; or null
    double x_min;                       // module: x input at which the image's left edge is the window's
    double x_max;                       // module: x input at which its right edge is the window's
    ModuleVariable y_source;            // module: the y input's variable; its value host-owned
    SourceCallback y_callback;          // module: makes the y input; or null
    double y_min;                       // module: y input at which the image's top edge is the window's
    double y_max;                       // module: y input at which its bottom edge is the window's
    HostWorkArea work;
    ElementCallback x_element_callback; // module: version 700: makes the x input instead; or null
    ElementCallback y_element_callback; // module: version 700: makes the y input instead; or null
};

// A texture shifted and turned about `origin`, seen through its window (bitmap resource_id + 3,
// version 700: + 1, at `position`).
struct Sprite {
    DrawElement header;
    ModuleVariable x_source;            // module: the x shift's variable; its value host-owned
    SourceCallback x_callback;          // module: makes the x shift; or null
    double x_scale;                     // module: texture pixels of shift per unit of the x input
    ModuleVariable y_source;            // module: the y shift's variable; its value host-owned
    SourceCallback y_callback;          // module: makes the y shift; or null
    double y_scale;                     // module: texture pixels of shift (+y down) per unit of the y input
    ModuleVariable angle_source;        // module: the turn's variable; its value host-owned
    SourceCallback angle_callback;      // module: makes the turn; or null
    double angle_scale;                 // module: degrees (counter-clockwise) per unit of the angle input
    float texture_scale_x;              // module: texture pixels per background pixel across
    float texture_scale_y;              // module: texture pixels per background pixel down
    HostWorkArea work;
    ElementCallback angle_element_callback;   // module: version 700: makes the turn instead; or null
};

// ---------------------------------------------------------------------------------------------
// Gauges and modules.

inline constexpr std::uint32_t gauge_version_610 = 610;
inline constexpr std::uint32_t gauge_version_700 = 700;

// One gauge; every field the module's, none changed after the build.
struct GaugeRecord {
    std::uint32_t version;              // module: gauge_version_610 or gauge_version_700
    const char* name;                   // module: the name the panel configuration selects it by
    DrawElement* const* elements;       // module: { background, nullptr }; the tree hangs from it
    QueryRoutine query;                 // module: the lifecycle routines the host calls, in order
    InstallRoutine install;             // module: once, with the module's resource handle
    ModuleRoutine initialize;           // module: after install
    ModuleRoutine update;               // module: every update pass
    GenerateRoutine generate;           // module: with the host's phase number
    ModuleRoutine draw;                 // module: when the host draws
    ModuleRoutine kill;                 // module: last
    std::uint32_t reserved;             // module: 0
    std::uint32_t default_size;         // module: width on the panel, background pixels at scale 1,
                                        // where the configuration gives none
    std::uint32_t reserved_tail[8];     // module: 0
    MouseArea* mouse_areas;             // module: version 700 only (read by the host only then); or null
    GaugeCallback gauge_callback;       // module: version 700 only: called with service codes; or null
};

inline constexpr std::uint32_t module_id_gauges = 0x13;

// The fixed start of every module's Linkage; `gauges` follows inline, null-terminated.
struct LinkageHead {
    std::uint32_t module_id;            // module: module_id_gauges
    ModuleRoutine module_init;          // module: run once the host has loaded the module
    ModuleRoutine module_deinit;        // module: run before the host unloads it
    std::uint32_t reserved[3];          // module: 0
};

// The Linkage a module exports: its head, then its gauges; every field the module's.
template <std::size_t gauge_count>
struct ModuleLinkage {
    std::uint32_t module_id;            // module: module_id_gauges
    ModuleRoutine module_init;          // module: run once the host has loaded the module
    ModuleRoutine module_deinit;        // module: run before the host unloads it
    std::uint32_t reserved[3];          // module: 0
    GaugeRecord* gauges[gauge_count + 1];   // module: its gauges in order, then nullptr
};

inline constexpr std::uint32_t panel_services_id = 0x0F;

// One entry of the ImportTable a module exports; {0, nullptr} ends it.
struct ImportEntry {
    std::uint32_t service_id;           // module: panel_services_id
    void* table;                        // host-owned: the PanelHost table, set before any routine runs
};

// ---------------------------------------------------------------------------------------------
// The host's operations, in table order. The table is host-owned: the host fills it, modules
// only call through it. Results are read only where a line says so.

struct PanelHost {
    // The gauge's query result, handed back unchanged.
    std::uint32_t(GAUGE_CALL* elements_query)(DrawElement* background);
    // Loads the tree's bitmaps from `resources` and fills its host-owned fields.
    std::uint32_t(GAUGE_CALL* elements_install)(DrawElement* background, ResourceHandle resources);
    // Prepares the tree for drawing.
    std::uint32_t(GAUGE_CALL* elements_initialize)(DrawElement* background);
    // Evaluates every element's inputs (variables, then callbacks).
    std::uint32_t(GAUGE_CALL* elements_update)(DrawElement* background);
    // Hands the phase number on to the tree.
    std::uint32_t(GAUGE_CALL* elements_generate)(DrawElement* background, std::uint32_t phase);
    // Draws the tree.
    std::uint32_t(GAUGE_CALL* elements_draw)(DrawElement* background);
    // Gives back what elements_install acquired.
    std::uint32_t(GAUGE_CALL* elements_kill)(DrawElement* background);
    // Prepares the areas for a background of background_size_px[0] x [1] pixels.
    std::uint32_t(GAUGE_CALL* install_mouse_areas)(MouseArea* areas, GaugeRecord* gauge,
                                                   std::int32_t* background_size_px);
    // The areas take clicks from now on.
    std::uint32_t(GAUGE_CALL* register_mouse_areas)(MouseArea* areas, GaugeRecord* gauge);
    // The areas take clicks no longer.
    std::uint32_t(GAUGE_CALL* unregister_mouse_areas)(MouseArea* areas, GaugeRecord* gauge);
    // A panel command by number; its result is a handler's result.
    std::uint32_t(GAUGE_CALL* panel_command)(std::uint32_t command);
    // Performs the simulator command `event_id` with its parameter (0 where it takes none).
    std::uint32_t(GAUGE_CALL* send_key_event)(std::uint32_t event_id, std::uint32_t parameter);
    // Binds the record to its variable_id and writes the current value into `value`.
    std::uint32_t(GAUGE_CALL* bind_variable)(ModuleVariable* variable);
    // Writes the variable's current value into `value`, read right after the call.
    std::uint32_t(GAUGE_CALL* read_variable)(ModuleVariable* variable);
};

}  // namespace gauge
