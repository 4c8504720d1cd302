// The variometer as it looks: level, climbing at 15 m/s, at the descent end stop.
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
    auto& gauge = create("g", "Quenrik", "Ostrelle");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// 65 vertical speed, 1/256 m/s.
INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"level", {{65, 0}}},
                                           GoldenCase{"climb_15", {{65, 3840}}},
                                           GoldenCase{"descent_end_stop", {{65, -12000}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
