// The autopilot panel as it looks: everything dark at rest, then the three buttons lit with each
// lamp of the column in turn.
#include "golden.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

struct LookCase {
    const char* name;
    bool buttons_lit;
    int altitude_ft;   // climbing towards a pre-select of 5000 set by clicks
};
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

class PanelLooks : public PanelTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PanelLooks, AsBefore) {
    const LookCase& c = GetParam();
    preselect_by_clicks(5000);
    set(host_var_autopilot_vertical_speed, -500);
    set(host_var_vertical_speed_mps_x256, 500);
    set(host_var_altitude_m, metres_for_ft(c.altitude_ft));
    if (c.buttons_lit) {
        set(host_var_autopilot_heading_hold, 1);
        master_on();
        click(velmora::alt_button_box);
    }
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(panel(), {}), c.name));
}

INSTANTIATE_TEST_SUITE_P(States, PanelLooks,
                         ::testing::Values(LookCase{"all_dark", false, 0},
                                           LookCase{"lit_green_lamp", true, 4000},
                                           LookCase{"lit_orange_lamp", true, 4500},
                                           LookCase{"lit_red_lamp", true, 4800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora_test
