// The Mach meter as it looks: at rest, at Mach 0.5, at Mach 0.975.
#include "golden.h"

namespace {

class MachMeterLooks : public GoldenStateTest {};

TEST_P(MachMeterLooks, AsBefore) { check("Dorquel", "Dorquel"); }

constexpr std::uint32_t mach_x20480 = gauge::host_var_mach_x20480;

INSTANTIATE_TEST_SUITE_P(States, MachMeterLooks,
                         ::testing::Values(GoldenState{"at_rest", {{mach_x20480, 0}}},
                                           GoldenState{"mach_0_5", {{mach_x20480, 10240}}},
                                           GoldenState{"mach_0_975", {{mach_x20480, 19968}}}),
                         golden_state_name);

}  // namespace
