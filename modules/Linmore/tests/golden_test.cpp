// The 800 km/h airspeed indicator as it looks: standing still, and 100 and 250 knots on each of
// its three dials.
#include "framework/vocabulary.h"
#include "golden.h"

namespace {

// Renders the indicator in a set of states and compares each picture with the golden stored under
// the state's name. A state is reached as a user would reach it, by clicking from the km/h dial,
// then setting the airspeed and updating once before rendering.
struct AirspeedState {
    const char* name;
    int dial;   // clicks on the dial from the km/h dial
    double airspeed_kt;
};

void PrintTo(const AirspeedState& s, std::ostream* out) { *out << s.name; }

class Airspeed800Looks : public HostTest, public ::testing::WithParamInterface<AirspeedState> {};

TEST_P(Airspeed800Looks, AsBefore) {
    const AirspeedState& s = GetParam();
    auto& gauge = create("asi", "Linmore", "Linmore");
    // A click that misses ends the case here, since the picture would otherwise show the wrong
    // dial.
    for (int k = 0; k < s.dial; ++k) ASSERT_TRUE(panel_.click(gauge, 75, 75, 0));
    panel_.set_variable(gauge::host_var_airspeed_kt, s.airspeed_kt);
    update();
    EXPECT_TRUE(matches_golden(render::render_gauge(gauge, {}), s.name));
}

// At 250 knots the needle's inputs are 463, 500 and about 460.3, so the three pictures differ in
// needle as well as dial.
INSTANTIATE_TEST_SUITE_P(States, Airspeed800Looks,
                         ::testing::Values(AirspeedState{"kmh_standing_still", 0, 0},
                                           AirspeedState{"kmh_100kt", 0, 100},
                                           AirspeedState{"knots_100kt", 1, 100},
                                           AirspeedState{"mph_100kt", 2, 100},
                                           AirspeedState{"kmh_250kt", 0, 250},
                                           AirspeedState{"knots_250kt", 1, 250},
                                           AirspeedState{"mph_250kt", 2, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
