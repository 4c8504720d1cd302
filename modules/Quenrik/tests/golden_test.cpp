// The variometer as it looks: level, climbing at 15 m/s, at the descent end stop.
#include "golden.h"

namespace {

class VariometerLooks : public GoldenStateTest {};

TEST_P(VariometerLooks, AsBefore) { check("Quenrik", "Ostrelle"); }

constexpr std::uint32_t vertical_speed = gauge::host_var_vertical_speed_mps_x256;

INSTANTIATE_TEST_SUITE_P(States, VariometerLooks,
                         ::testing::Values(GoldenState{"level", {{vertical_speed, 0}}},
                                           GoldenState{"climb_15", {{vertical_speed, 3840}}},
                                           GoldenState{"descent_end_stop",
                                                       {{vertical_speed, -12000}}}),
                         golden_state_name);

}  // namespace
