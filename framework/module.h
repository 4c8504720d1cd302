// What every gauge module is built from: the ImportTable, access to the host's operations, the
// standard lifecycle routines and the one double-to-integer conversion.
#pragma once

#include <cstdint>
#include <iterator>

#include "controls.h"
#include "convert.h"
#include "gauge.h"
#include "layout.h"

// Defined once per module by framework/module.cpp: {15, host table} then the end entry.
extern "C" GAUGE_EXPORT gauge::ImportEntry ImportTable[2];

namespace gauge {

// Read at every call: the host fills the entry before it calls anything of the module.
inline PanelHost* host() { return static_cast<PanelHost*>(ImportTable[0].table); }

// Reads a host variable through a module-owned record and returns its value.
inline double read_host_variable(ModuleVariable& variable) {
    host()->read_variable(&variable);
    return variable.value;
}

inline void GAUGE_CALL empty_module_routine() {}

// The seven lifecycle routines of one gauge, each forwarding to the host operation of the same
// role with the gauge's own background. The options add what some modules do around that:
// a mouse list installed in code, and a module-owned variable record bound on install (between
// the two mouse calls) or initialize, or read on update.
template <GaugeRecord& gauge, MouseArea* mouse_areas = nullptr,
          ModuleVariable* bind_on_install = nullptr, ModuleVariable* bind_on_initialize = nullptr,
          ModuleVariable* read_on_update = nullptr>
struct StandardRoutines {
    static DrawElement* background() { return gauge.elements[0]; }

    static std::uint32_t GAUGE_CALL query() { return host()->elements_query(background()); }

    static void GAUGE_CALL install(ResourceHandle resources) {
        host()->elements_install(background(), resources);
        if constexpr (mouse_areas != nullptr) {
            auto* face = reinterpret_cast<StaticImage*>(background());
            host()->install_mouse_areas(mouse_areas, &gauge, &face->image->width_px);
        }
        if constexpr (bind_on_install != nullptr) host()->bind_variable(bind_on_install);
        if constexpr (mouse_areas != nullptr) host()->register_mouse_areas(mouse_areas, &gauge);
    }

    static void GAUGE_CALL initialize() {
        if constexpr (bind_on_initialize != nullptr) host()->bind_variable(bind_on_initialize);
        host()->elements_initialize(background());
    }

    static void GAUGE_CALL update() {
        if constexpr (read_on_update != nullptr) host()->read_variable(read_on_update);
        host()->elements_update(background());
    }

    static void GAUGE_CALL generate(std::uint32_t phase) {
        host()->elements_generate(background(), phase);
    }

    static void GAUGE_CALL draw() { host()->elements_draw(background()); }

    static void GAUGE_CALL kill() {
        if constexpr (mouse_areas != nullptr) host()->unregister_mouse_areas(mouse_areas, &gauge);
        host()->elements_kill(background());
    }
};

// The records of a mouse list, in the order a list is written: groups (a help id on the whole
// box; a group may open inside another), the areas inside them, one end record per group, then
// the end of the list:
//     constinit MouseArea mouse[] = {
//         begin_group(0),
//         handler_area({140, 71, 30, 52}, cursor_increase, mouse_fires_repeating, step_up_click),
//         event_area({0, 0, 300, 150}, cursor_increase, mouse_fires_once, key_flaps_retract),
//         end_group(),
//         end_of_list(),
//     };
constexpr MouseArea begin_group(std::uint32_t help_id, PixelBox box = {0, 0, 0, 0}) {
    return {.area_kind = mouse_group_begin, .box = box, .cursor = cursor_none, .help_id = help_id};
}

// The areas of a group, one row each: its box, its cursor, how it fires, and what it does:
// call a handler of the module, or have the host send a key event (with parameter 0).
constexpr MouseArea handler_area(PixelBox box, MouseCursor cursor, MouseFiring firing,
                                 MouseHandler handler) {
    return {.area_kind = mouse_area, .box = box, .cursor = cursor, .mouse_flags = firing,
            .handler = handler};
}

constexpr MouseArea event_area(PixelBox box, MouseCursor cursor, MouseFiring firing,
                               std::uint32_t event_id) {
    return {.area_kind = mouse_area, .box = box, .cursor = cursor, .mouse_flags = firing,
            .event_id = event_id};
}

// An area that has the host send `event_id` once per click.
constexpr MouseArea click_event_area(PixelBox box, MouseCursor cursor, std::uint32_t event_id) {
    return event_area(box, cursor, mouse_fires_once, event_id);
}

constexpr MouseArea end_group() { return {.area_kind = mouse_group_end, .cursor = cursor_none}; }

constexpr MouseArea end_of_list() { return {.area_kind = mouse_list_end, .cursor = cursor_none}; }

// The Linkage of a module with one gauge.
constexpr ModuleLinkage<1> single_gauge_linkage(GaugeRecord& gauge) {
    return {.module_id = module_id_gauges,
            .module_init = empty_module_routine,
            .module_deinit = empty_module_routine,
            .gauges = {&gauge, nullptr}};
}

// The empty mouse list of a gauge that reacts to no clicks.
#define GAUGE_EMPTY_MOUSE_LIST                                                              \
    {                                                                                       \
        {.area_kind = ::gauge::mouse_group_begin, .box = {0, 0, 0, 0},                      \
         .cursor = ::gauge::cursor_none},                                                   \
        {.area_kind = ::gauge::mouse_group_end, .cursor = ::gauge::cursor_none},            \
        {.area_kind = ::gauge::mouse_list_end, .cursor = ::gauge::cursor_none},             \
    }

// Fills the seven routine fields of a GaugeRecord, in declaration order.
#define GAUGE_ROUTINES(Routines)                                                            \
    .query = Routines::query, .install = Routines::install,                                 \
    .initialize = Routines::initialize, .update = Routines::update,                         \
    .generate = Routines::generate, .draw = Routines::draw, .kill = Routines::kill

}  // namespace gauge
