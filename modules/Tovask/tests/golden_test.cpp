// The marker beacon lamps as they look: none lit, then each lamp.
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
    auto& gauge = create("g", "Tovask", "rp_Tovask");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// 354 marker state.
INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"no_marker", {{354, 0}}},
                                           GoldenCase{"outer_marker", {{354, 1}}},
                                           GoldenCase{"middle_marker", {{354, 2}}},
                                           GoldenCase{"inner_marker", {{354, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
