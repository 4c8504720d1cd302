// The radio altimeter as it looks: on the ground, at 100 m in a 60 degree bank, beyond full scale.
#include "golden.h"

namespace {

class RadioAltimeterLooks : public GoldenStateTest {};

TEST_P(RadioAltimeterLooks, AsBefore) { check("Oskavel", "Oskavel"); }

constexpr std::uint32_t height = gauge::host_var_radio_height_m;
constexpr std::uint32_t bank = gauge::host_var_bank_deg;

INSTANTIATE_TEST_SUITE_P(States, RadioAltimeterLooks,
                         ::testing::Values(GoldenState{"ground", {{height, 0}}},
                                           GoldenState{"100m_bank_60", {{height, 100}, {bank, 60}}},
                                           GoldenState{"full_scale", {{height, 700}}}),
                         golden_state_name);

}  // namespace
