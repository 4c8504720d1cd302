// The radar display as it looks: the target at the centre, at a range and bearing, pinned to
// the edge, and hidden.
#include <utility>
#include <vector>

#include "golden.h"
#include "host/render/renderer.h"
#include "host_fixture.h"

namespace {

struct GoldenCase {
    const char* name;   // the reference golden/<name>.png
    std::vector<std::pair<std::uint32_t, double>> variables;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenTest : public HostTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, LooksAsBefore) {
    const GoldenCase& c = GetParam();
    auto& gauge = create("g", "Pelorix", "Pelorix");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

constexpr std::uint32_t range = gauge::host_var_radar_range;
constexpr std::uint32_t bearing = gauge::host_var_radar_bearing_deg;

INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"centre", {{range, 0}}},
                                           GoldenCase{"range_10_bearing_90", {{range, 10}, {bearing, 90}}},
                                           GoldenCase{"edge_bearing_45", {{range, 1000}, {bearing, 45}}},
                                           GoldenCase{"no_target", {{range, -1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
