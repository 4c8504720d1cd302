// The marker beacon lamps as they look: none lit, then each lamp.
#include "golden.h"

namespace {

// Checks Tovask's drawn appearance once per GoldenState, each holding one marker state from 0 to
// 3; the suite instantiation supplies the states, and the fixture adds nothing of its own to
// GoldenStateTest.
class MarkerLampsLook : public GoldenStateTest {};

TEST_P(MarkerLampsLook, AsBefore) { check("Tovask", "rp_Tovask"); }

constexpr std::uint32_t marker_beacon = gauge::host_var_marker_beacon;

INSTANTIATE_TEST_SUITE_P(States, MarkerLampsLook,
                         ::testing::Values(GoldenState{"no_marker", {{marker_beacon, 0}}},
                                           GoldenState{"outer_marker", {{marker_beacon, 1}}},
                                           GoldenState{"middle_marker", {{marker_beacon, 2}}},
                                           GoldenState{"inner_marker", {{marker_beacon, 3}}}),
                         golden_state_name);

}  // namespace
