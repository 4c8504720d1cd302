// The module's gauge records, in the order the Linkage lists them.
#pragma once

#include "framework/module.h"

namespace brenholt {

extern gauge::GaugeRecord gmk;           // "GMK"
extern gauge::GaugeRecord gmk_ext;       // "GMK_Ext"
extern gauge::GaugeRecord adf;           // "ADF"
extern gauge::GaugeRecord adf_ext_key;   // "AdfExtKey"
extern gauge::GaugeRecord com_1;         // "COM_1"
extern gauge::GaugeRecord pult_gmk;      // "PultGMK"

}  // namespace brenholt
