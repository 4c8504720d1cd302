// Records shared by every gauge module and the panel host.
//
// Everything here crosses the module boundary: plain aggregates, fixed-width fields, natural
// alignment. The .gau files are 32-bit Windows DLLs, so the layout that matters is the i686
// one (pointers of 4 bytes, double aligned to 8); layout.h asserts it. "host-owned" fields are
// zero in a module's data and written only by the host.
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
    std::uint32_t variable_id;      // host variable number; 0 = none
    std::uint32_t host_words[2];    // host-owned
    double value;                   // host-owned: written by bind_variable, read_variable, update
    std::uint32_t host_tail[2];     // host-owned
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
    std::int32_t x, y, width, height;
};

struct MouseArea {
    std::int32_t area_kind;        // MouseAreaKind
    PixelBox box;                  // background pixels
    std::int32_t cursor;           // MouseCursor
    std::uint32_t help_id;         // groups only: a host help-text number, or 0
    std::uint32_t mouse_flags;     // mouse_fires_once or mouse_fires_repeating
    std::uint32_t event_id;        // key event the host sends (parameter 0) when it fires; 0 = none
    MouseHandler handler;          // called when it fires; null = none
    std::uint32_t handler_data;    // 0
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
    std::int32_t x, y;
};

struct NonlinearityPoint {
    std::int32_t x, y;              // a background point the needle points at for `value`
    double value;
    std::uint32_t host_words[2];    // host-owned
};

inline constexpr std::uint32_t failure_action_none = 0;
inline constexpr std::uint32_t failure_action_freeze = 1;
inline constexpr std::uint32_t failure_action_zero = 2;
inline constexpr std::uint32_t failure_action_hide = 3;

// A list ends with an all-zero record.
struct FailureRecord {
    std::uint32_t key;      // host failure number: failure_* of vocabulary.h
    std::uint32_t action;   // failure_action_*
    std::uint32_t reserved;
};

struct DrawElement {
    std::uint32_t kind;                 // ElementKind
    std::uint32_t resource_id;          // bitmap; no_resource for strings
    PixelPoint position;
    PixelPoint previous_position;       // host-owned
    PixelPoint origin;
    GaugeRecord* gauge;
    DrawElement* previous_element;      // host-owned
    DrawElement* const* children;       // null-terminated, drawn over this element; or null
    const FailureRecord* failures;      // or null
    std::uint32_t image_flags;          // image_* of vocabulary.h
    std::uint32_t special_flags;
    std::uint32_t reserved;
};

// Host work areas: storage the host may use; zero in the data.
struct HostWorkArea {
    std::uint32_t words[4];
};

// What the background's `image` points to once installed: the host's bitmap record, which
// starts with these words.
struct ImageRecordHead {
    std::uint32_t host_word;
    std::int32_t width_px;
    std::int32_t height_px;
};

struct StaticImage {
    DrawElement header;
    ImageRecordHead* image;             // host-owned
    HostWorkArea work;
};

struct Needle {
    DrawElement header;
    ModuleVariable source;
    SourceCallback source_callback;
    PixelPoint tip;
    const NonlinearityPoint* nonlinearity;
    std::uint32_t nonlinearity_count;
    std::int32_t max_step_degrees;      // per update pass; 0 = no limit
    HostWorkArea work;
    ElementCallback element_callback;   // version 700
};

struct Icon {
    DrawElement header;
    ModuleVariable source;
    SourceCallback source_callback;
    std::uint32_t image_count;
    HostWorkArea work;
    ElementCallback element_callback;   // version 700
};

inline constexpr std::size_t font_name_size = 32;

struct TextString {
    DrawElement header;
    ModuleVariable source;
    StringCallback string_callback;
    char* text;                         // host-owned buffer of char_count + 1 bytes
    std::int32_t box_width;
    std::int32_t box_height;
    std::uint32_t text_color;           // COLORREF 0x00BBGGRR
    std::uint32_t back_color;
    std::uint32_t highlight_color;
    char font_name[font_name_size];
    std::int32_t font_weight;           // 400 = normal
    std::uint32_t font_charset;         // Windows character set; 1 = default
    std::uint32_t text_format;          // DrawText flags
    std::uint32_t char_count;
    HostWorkArea work;
};

struct MovingImage {
    DrawElement header;
    ModuleVariable x_source;
    SourceCallback x_callback;
    double x_min, x_max;
    ModuleVariable y_source;
    SourceCallback y_callback;
    double y_min, y_max;
    HostWorkArea work;
    ElementCallback x_element_callback; // version 700
    ElementCallback y_element_callback; // version 700
};

struct Sprite {
    DrawElement header;
    ModuleVariable x_source;
    SourceCallback x_callback;
    double x_scale;
    ModuleVariable y_source;
    SourceCallback y_callback;
    double y_scale;
    ModuleVariable angle_source;
    SourceCallback angle_callback;
    double angle_scale;
    float texture_scale_x, texture_scale_y;   // texture pixels per background pixel
    HostWorkArea work;
    ElementCallback angle_element_callback;   // version 700
};

// ---------------------------------------------------------------------------------------------
// Gauges and modules.

inline constexpr std::uint32_t gauge_version_610 = 610;
inline constexpr std::uint32_t gauge_version_700 = 700;

struct GaugeRecord {
    std::uint32_t version;
    const char* name;                   // selected by the panel configuration
    DrawElement* const* elements;       // { background, nullptr }
    QueryRoutine query;
    InstallRoutine install;
    ModuleRoutine initialize;
    ModuleRoutine update;
    GenerateRoutine generate;
    ModuleRoutine draw;
    ModuleRoutine kill;
    std::uint32_t reserved;
    std::uint32_t default_size;         // width on the panel when the configuration gives none
    std::uint32_t reserved_tail[8];
    MouseArea* mouse_areas;             // version 700 only: read by the host only then
    GaugeCallback gauge_callback;       // version 700 only
};

inline constexpr std::uint32_t module_id_gauges = 0x13;

// The fixed start of every module's Linkage; `gauges` follows inline, null-terminated.
struct LinkageHead {
    std::uint32_t module_id;
    ModuleRoutine module_init;
    ModuleRoutine module_deinit;
    std::uint32_t reserved[3];
};

template <std::size_t gauge_count>
struct ModuleLinkage {
    std::uint32_t module_id;
    ModuleRoutine module_init;
    ModuleRoutine module_deinit;
    std::uint32_t reserved[3];
    GaugeRecord* gauges[gauge_count + 1];
};

inline constexpr std::uint32_t panel_services_id = 0x0F;

struct ImportEntry {
    std::uint32_t service_id;
    void* table;
};

// ---------------------------------------------------------------------------------------------
// The host's operations, in table order. Results are read only where a comment says so.

struct PanelHost {
    std::uint32_t(GAUGE_CALL* elements_query)(DrawElement* background);       // returned by query
    std::uint32_t(GAUGE_CALL* elements_install)(DrawElement* background, ResourceHandle resources);
    std::uint32_t(GAUGE_CALL* elements_initialize)(DrawElement* background);
    std::uint32_t(GAUGE_CALL* elements_update)(DrawElement* background);
    std::uint32_t(GAUGE_CALL* elements_generate)(DrawElement* background, std::uint32_t phase);
    std::uint32_t(GAUGE_CALL* elements_draw)(DrawElement* background);
    std::uint32_t(GAUGE_CALL* elements_kill)(DrawElement* background);
    std::uint32_t(GAUGE_CALL* install_mouse_areas)(MouseArea* areas, GaugeRecord* gauge,
                                                   std::int32_t* background_size_px);
    std::uint32_t(GAUGE_CALL* register_mouse_areas)(MouseArea* areas, GaugeRecord* gauge);
    std::uint32_t(GAUGE_CALL* unregister_mouse_areas)(MouseArea* areas, GaugeRecord* gauge);
    std::uint32_t(GAUGE_CALL* panel_command)(std::uint32_t command);         // a handler's result
    std::uint32_t(GAUGE_CALL* send_key_event)(std::uint32_t event_id, std::uint32_t parameter);
    std::uint32_t(GAUGE_CALL* bind_variable)(ModuleVariable* variable);
    std::uint32_t(GAUGE_CALL* read_variable)(ModuleVariable* variable);
};

}  // namespace gauge
