// The Mach meter as it looks: at rest, at Mach 0.5, at Mach 0.975.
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
    auto& gauge = create("g", "Dorquel", "Dorquel");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// 64 Mach in 1/20480.
INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"at_rest", {{64, 0}}},
                                           GoldenCase{"mach_0_5", {{64, 10240}}},
                                           GoldenCase{"mach_0_975", {{64, 19968}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
