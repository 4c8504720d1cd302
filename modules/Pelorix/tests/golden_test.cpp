// The radar display as it looks: the target at the centre, at a range and bearing, pinned to
// the edge, and hidden.
#include "golden.h"

namespace {

class RadarLooks : public GoldenStateTest {};

TEST_P(RadarLooks, AsBefore) { check("Pelorix", "Pelorix"); }

constexpr std::uint32_t range = gauge::host_var_radar_range;
constexpr std::uint32_t bearing = gauge::host_var_radar_bearing_deg;

INSTANTIATE_TEST_SUITE_P(States, RadarLooks,
                         ::testing::Values(GoldenState{"centre", {{range, 0}}},
                                           GoldenState{"range_10_bearing_90", {{range, 10}, {bearing, 90}}},
                                           GoldenState{"edge_bearing_45", {{range, 1000}, {bearing, 45}}},
                                           GoldenState{"no_target", {{range, -1}}}),
                         golden_state_name);

}  // namespace
