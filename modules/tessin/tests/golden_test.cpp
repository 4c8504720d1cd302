// The flap indicator as it looks: retracted, extended, left extended and right half way.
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
    auto& gauge = create("g", "tessin", "Merovel");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// 329 left and 330 right flap position.
INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"retracted", {{329, 0}, {330, 0}}},
                                           GoldenCase{"extended", {{329, 16384}, {330, 16384}}},
                                           GoldenCase{"left_extended_right_half", {{329, 16384}, {330, 8192}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
