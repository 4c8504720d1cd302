// The lifecycle variants of StandardRoutines, one gauge each: a module-owned record bound on
// install (between installing and registering the gauge's mouse list), bound on initialize, or
// read on every update before the elements. Each gauge's icon takes as its input what its
// record holds when the host evaluates it.
#include "Testbed.h"
#include "Testbed_resources.h"
#include "framework/module.h"

namespace testbed {
namespace {

using namespace gauge;

constinit ModuleVariable bound_on_install{.variable_id = 5001};
constinit ModuleVariable bound_on_initialize{.variable_id = 5002};
constinit ModuleVariable read_on_update{.variable_id = 5003};

template <ModuleVariable& record>
double GAUGE_CALL record_value(ModuleVariable*) {
    return record.value;
}

template <GaugeRecord& gauge, ModuleVariable& record>
constinit Icon record_icon{.header = {.kind = kind_icon, .resource_id = lamp_bitmap, .position = {10, 10},
                                      .gauge = &gauge, .image_flags = image_transparent},
                           .source_callback = record_value<record>, .image_count = 2};

template <GaugeRecord& gauge, ModuleVariable& record>
DrawElement* const face_children[] = {&record_icon<gauge, record>.header, nullptr};

template <GaugeRecord& gauge, ModuleVariable& record>
constinit StaticImage face{.header = {.kind = kind_static_image, .resource_id = controls_face_bitmap,
                                      .gauge = &gauge, .children = face_children<gauge, record>,
                                      .image_flags = image_transparent}};

template <GaugeRecord& gauge, ModuleVariable& record>
DrawElement* const elements[] = {&face<gauge, record>.header, nullptr};

constinit MouseArea install_mouse[] = GAUGE_EMPTY_MOUSE_LIST;

using InstallRoutines = StandardRoutines<bind_on_install_gauge, install_mouse, &bound_on_install>;
using InitializeRoutines = StandardRoutines<bind_on_initialize_gauge, nullptr, nullptr, &bound_on_initialize>;
using UpdateRoutines = StandardRoutines<read_on_update_gauge, nullptr, nullptr, nullptr, &read_on_update>;

}  // namespace

constinit GaugeRecord bind_on_install_gauge{
    .version = gauge_version_610, .name = "bind_on_install",
    .elements = elements<bind_on_install_gauge, bound_on_install>,
    GAUGE_ROUTINES(InstallRoutines), .default_size = 80};
constinit GaugeRecord bind_on_initialize_gauge{
    .version = gauge_version_610, .name = "bind_on_initialize",
    .elements = elements<bind_on_initialize_gauge, bound_on_initialize>,
    GAUGE_ROUTINES(InitializeRoutines), .default_size = 80};
constinit GaugeRecord read_on_update_gauge{
    .version = gauge_version_610, .name = "read_on_update",
    .elements = elements<read_on_update_gauge, read_on_update>,
    GAUGE_ROUTINES(UpdateRoutines), .default_size = 80};

}  // namespace testbed
