// The flap indicator as it looks: retracted, extended, left extended and right half way.
#include "golden.h"

namespace {

// The suite's parameters are states, each a name with the variables to set; the comparison itself
// is left to the fixture's check.
class FlapIndicatorLooks : public GoldenStateTest {};

TEST_P(FlapIndicatorLooks, AsBefore) { check("tessin", "Merovel"); }

constexpr std::uint32_t left = gauge::host_var_left_flap_x16384;
constexpr std::uint32_t right = gauge::host_var_right_flap_x16384;

// The third state gives the flaps different positions, so needles with swapped variables would
// change the picture.
INSTANTIATE_TEST_SUITE_P(States, FlapIndicatorLooks,
                         ::testing::Values(GoldenState{"retracted", {{left, 0}, {right, 0}}},
                                           GoldenState{"extended", {{left, 16384}, {right, 16384}}},
                                           GoldenState{"left_extended_right_half",
                                                       {{left, 16384}, {right, 8192}}}),
                         golden_state_name);

}  // namespace
