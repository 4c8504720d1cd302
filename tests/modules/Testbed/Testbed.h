// The gauges of the fixture module that live outside Testbed.cpp, for its Linkage.
#pragma once

#include "framework/gauge.h"

namespace testbed {

extern gauge::GaugeRecord bind_on_install_gauge;
extern gauge::GaugeRecord bind_on_initialize_gauge;
extern gauge::GaugeRecord read_on_update_gauge;

}  // namespace testbed
