// Damaged gauge modules for the loader tests, one fault each (chosen by a FAULT_ macro):
//   NoLinkage        exports ImportTable only;
//   EndlessGauges    a Linkage whose gauge list has no null end;
//   NoPanelServices  an ImportTable without the service-15 entry.
#include "framework/gauge.h"

namespace {

using namespace gauge;

constinit GaugeRecord lone_gauge{.version = gauge_version_610, .name = "lone"};

}  // namespace

extern "C" {

#if defined(FAULT_NoPanelServices)
GAUGE_EXPORT ImportEntry ImportTable[2] = {{7, nullptr}, {0, nullptr}};
#else
GAUGE_EXPORT ImportEntry ImportTable[2] = {{panel_services_id, nullptr}, {0, nullptr}};
#endif

#if defined(FAULT_EndlessGauges)
struct EndlessLinkage {
    std::uint32_t module_id;
    ModuleRoutine module_init;
    ModuleRoutine module_deinit;
    std::uint32_t reserved[3];
    GaugeRecord* gauges[2];
};
GAUGE_EXPORT constinit EndlessLinkage Linkage{
    .module_id = module_id_gauges, .gauges = {&lone_gauge, &lone_gauge}};
#elif !defined(FAULT_NoLinkage)
GAUGE_EXPORT constinit ModuleLinkage<1> Linkage{.module_id = module_id_gauges, .gauges = {&lone_gauge, nullptr}};
#endif
}
