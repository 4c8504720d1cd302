// The communication radio's state: the frequency its knobs set and its drums show.
#pragma once

#include <cstdint>

namespace brenholt {

struct ComRadioState {
    std::int32_t com_mhz;      // 18..36: megahertz above 100
    std::int32_t com_khz;      // 0..95 in steps of 5: tens of kHz
    std::int32_t mhz_tens, mhz_units, khz_tens, khz_units;   // the drums' digits
    std::int32_t com_switch;   // the toggle's picture, 0 or 1
};

extern ComRadioState com_radio;

}  // namespace brenholt
