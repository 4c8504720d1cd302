// Golden images of every module's gauges in the states worth seeing.
#include <utility>
#include <vector>

#include "golden.h"
#include "host/render/renderer.h"
#include "host_fixture.h"

namespace {

// Each case becomes one test that creates a single gauge, sets its input variables, runs one
// update pass and compares the rendered picture with the stored reference. Cases differ only in
// data, so a new state needs a new row and its reference picture.
struct GoldenCase {
    const char* name;   // the reference tests/golden/<name>.png
    const char* module;
    const char* gauge;
    std::vector<std::pair<std::uint32_t, double>> variables;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenTest : public HostTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, LooksAsBefore) {
    const GoldenCase& c = GetParam();
    auto& gauge = create("g", c.module, c.gauge);
    // Set before the pass, because update() is what turns inputs into element positions.
    for (const auto& [id, value] : c.variables) panel_.set_variable(id, value);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), c.name));
}

// The case name is also the test name suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gauges, GoldenTest,
    ::testing::Values(
        // Radio altimeter: 614 height above ground, 79 bank.
        GoldenCase{"oskavel_ground", "Oskavel", "Oskavel", {{614, 0}}},
        GoldenCase{"oskavel_100m_bank_60", "Oskavel", "Oskavel", {{614, 100}, {79, 60}}},
        GoldenCase{"oskavel_full_scale", "Oskavel", "Oskavel", {{614, 700}}},
        // Radar: 35 range, 59 bearing.
        GoldenCase{"pelorix_centre", "Pelorix", "Pelorix", {{35, 0}}},
        GoldenCase{"pelorix_range_10_bearing_90", "Pelorix", "Pelorix", {{35, 10}, {59, 90}}},
        GoldenCase{"pelorix_edge_bearing_45", "Pelorix", "Pelorix", {{35, 1000}, {59, 45}}},
        GoldenCase{"pelorix_no_target", "Pelorix", "Pelorix", {{35, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
