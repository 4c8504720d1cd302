// The 300 km/h needle as it looks over nothing: standing still, a quarter turn, 120 units.
#include "golden.h"

namespace {

class Airspeed300Looks : public GoldenStateTest {};

TEST_P(Airspeed300Looks, AsBefore) { check("Sarnby", "Tamsk"); }

constexpr std::uint32_t airspeed_kt = gauge::host_var_airspeed_kt;

INSTANTIATE_TEST_SUITE_P(States, Airspeed300Looks,
                         ::testing::Values(GoldenState{"standing_still", {{airspeed_kt, 0}}},
                                           GoldenState{"quarter_turn", {{airspeed_kt, 47}}},
                                           GoldenState{"airspeed_120", {{airspeed_kt, 120}}}),
                         golden_state_name);

}  // namespace
