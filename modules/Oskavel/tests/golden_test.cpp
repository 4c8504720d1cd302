// The radio altimeter as it looks: on the ground, at 100 m in a 60 degree bank, beyond full scale.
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
    auto& gauge = create("g", "Oskavel", "Oskavel");
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

constexpr std::uint32_t height = gauge::host_var_radio_height_m, bank = gauge::host_var_bank_deg;

INSTANTIATE_TEST_SUITE_P(States, GoldenTest,
                         ::testing::Values(GoldenCase{"ground", {{height, 0}}},
                                           GoldenCase{"100m_bank_60", {{height, 100}, {bank, 60}}},
                                           GoldenCase{"full_scale", {{height, 700}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
