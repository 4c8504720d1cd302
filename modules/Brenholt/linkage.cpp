// The module's exported Linkage.
#include "gauges.h"

extern "C" {
// The 6 counts the gauges without the closing nullptr, so adding a record means raising it to 7 as
// well.
GAUGE_EXPORT constinit gauge::ModuleLinkage<6> Linkage{
    .module_id = gauge::module_id_gauges,
    .module_init = gauge::empty_module_routine,
    .module_deinit = gauge::empty_module_routine,
    .gauges = {&brenholt::gmk, &brenholt::gmk_ext, &brenholt::adf, &brenholt::adf_ext_key,
               &brenholt::com_1, &brenholt::pult_gmk, nullptr},
};
}
