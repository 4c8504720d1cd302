// The 300 km/h needle as it looks over nothing: standing still, a quarter turn, 120 units.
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
    auto& gauge = create("g", "Sarnby", "Tamsk");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// 61 airspeed.
INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"standing_still", {{61, 0}}},
                                           GoldenCase{"quarter_turn", {{61, 47}}},
                                           GoldenCase{"airspeed_120", {{61, 120}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
