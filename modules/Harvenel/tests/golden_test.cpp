// The barometric altimeter as it looks: at the ground at standard pressure, at 3456 m with
// 750 mm Hg set, the same in feet after a click on the dial, and below sea level at 780 mm Hg.
#include "framework/vocabulary.h"
#include "golden.h"

namespace {

using namespace ::gauge;

struct AltimeterState {
    const char* name;
    double altitude_m, setting_inhg;
    bool in_feet;
};

void PrintTo(const AltimeterState& s, std::ostream* out) { *out << s.name; }

class AltimeterLooks : public HostTest, public ::testing::WithParamInterface<AltimeterState> {};

TEST_P(AltimeterLooks, AsBefore) {
    const AltimeterState& s = GetParam();
    auto& gauge = create("alt", "Harvenel", "Zelk_98_Altimetr_Metric");
    if (s.in_feet) ASSERT_TRUE(panel_.click(gauge, 150, 150, 0));
    panel_.set_variable(host_var_unit_system, 1);
    panel_.set_variable(host_var_altitude_ft_or_m, s.altitude_m);
    panel_.set_variable(host_var_pressure_setting_inhg, s.setting_inhg);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), s.name));
}

INSTANTIATE_TEST_SUITE_P(States, AltimeterLooks,
                         ::testing::Values(AltimeterState{"ground_760", 0, 29.92, false},
                                           AltimeterState{"3456m_750", 3456, 29.53, false},
                                           AltimeterState{"3456m_in_feet", 3456, 29.53, true},
                                           AltimeterState{"minus_1250m_780", -1250, 30.71, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
