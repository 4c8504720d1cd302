// Golden images: a rendered picture compared with its reference <module>/golden/<name>.png,
// within a tolerance. On a mismatch the actual picture and a diff go to the build folder and
// the failure names them. UPDATE_GOLDEN=1 in the environment writes the references instead.
// golden.md says what the references depend on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/render/image.h"
#include "host/render/renderer.h"
#include "host_fixture.h"

struct GoldenTolerance {
    int noise = 2;                     // a channel difference up to this is no change
    int max_changed_pixels = 8;        // pixels with a larger difference
    int max_channel_difference = 48;   // the largest difference of any channel
};

::testing::AssertionResult matches_golden_in(const std::string& reference_dir, const std::string& output_dir,
                                             const render::Image& actual, const std::string& name,
                                             const GoldenTolerance& tolerance);

// In a module's tests, whose build gives the module's golden/ folder and an output folder.
#if defined(GOLDEN_DIR) && defined(GOLDEN_OUTPUT_DIR)
inline ::testing::AssertionResult matches_golden(const render::Image& actual, const std::string& name,
                                                 const GoldenTolerance& tolerance = {}) {
    return matches_golden_in(GOLDEN_DIR, GOLDEN_OUTPUT_DIR, actual, name, tolerance);
}

// One state of a gauge worth seeing: the host variables set before one update pass, and the
// reference golden/<name>.png. A module's golden test is then
//   class RadarLooks : public GoldenStateTest {};
//   TEST_P(RadarLooks, AsBefore) { check("Pelorix", "Pelorix"); }
//   INSTANTIATE_TEST_SUITE_P(States, RadarLooks, ::testing::Values(GoldenState{...}, ...),
//                            golden_state_name);
struct GoldenState {
    const char* name;
    std::vector<std::pair<std::uint32_t, double>> variables;
};
inline void PrintTo(const GoldenState& state, std::ostream* out) { *out << state.name; }
inline std::string golden_state_name(const ::testing::TestParamInfo<GoldenState>& info) {
    return info.param.name;
}

class GoldenStateTest : public HostTest, public ::testing::WithParamInterface<GoldenState> {
protected:
    void check(const std::string& module, const std::string& gauge_name) {
        auto& gauge = create("g", module, gauge_name);
        for (const auto& [id, value] : GetParam().variables) panel_.set_variable(id, value);
        update();
        EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), GetParam().name));
    }
};
#endif
