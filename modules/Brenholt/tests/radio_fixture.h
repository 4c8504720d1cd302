// The direction finder and the radio panel on a panel with the compass: their elements and
// mouse areas by name, the loop angle as the GMK's needle shows it, and the key events sent.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "compass_fixture.h"

namespace brenholt_test {

namespace adf_element {
inline constexpr int reserve_hundreds = 3, reserve_tens = 4, main_hundreds = 5, main_tens = 6, meter = 7,
                     reserve_units = 10, main_units = 11, reserve_grip = 12, main_grip = 13, mode = 14,
                     loop_switch = 15, loop_highlight = 16, voice_switch = 17, voice_highlight = 18,
                     reserve_lamp = 19, main_lamp = 20;
}
namespace key_element {
inline constexpr int toggle = 3, highlight = 4;
}
namespace com_element {
inline constexpr int khz_units = 3, khz_tens = 4, mhz_units = 5, mhz_tens = 6, toggle = 8;
}

// Points inside each mouse area.
namespace adf_click {
inline constexpr ClickPoint reserve_tens_up{140, 160}, reserve_tens_down{140, 215}, reserve_hundreds_up{180, 190},
    reserve_units_up{60, 215}, reserve_units_down{30, 215}, main_tens_up{325, 160}, main_tens_down{325, 215},
    main_hundreds_up{365, 190}, main_units_up{245, 215}, main_units_down{215, 215}, mode_up{248, 64},
    mode_down{218, 64}, loop_left{286, 29}, loop_right{311, 29}, voice{24, 99};
}
inline constexpr ClickPoint channel_key{34, 15};
namespace com_click {
inline constexpr ClickPoint mhz_down{38, 55}, mhz_up{58, 55}, khz_down{146, 55}, khz_up{166, 55}, toggle{124, 75};
}

// Modes of the selector.
inline constexpr int mode_off = 0, mode_compass = 1, mode_antenna = 2, mode_loop = 3;

struct KeyEvent {
    std::uint32_t id, parameter;
    bool operator==(const KeyEvent&) const = default;
};
inline void PrintTo(const KeyEvent& e, std::ostream* out) { *out << "{" << e.id << ", " << e.parameter << "}"; }

class RadioTest : public CompassTest {
protected:
    RadioTest() {
        panel_.key_event_listener = [this](std::uint32_t id, std::uint32_t parameter) {
            events_.push_back({id, parameter});
        };
    }

    // The compass first, so that its system update runs before the box's callback in a pass.
    void create_adf() {
        create_gmk();
        adf_ = &create("adf", "Brenholt", "ADF");
        key_ = &create("key", "Brenholt", "AdfExtKey");
    }
    host::GaugeInstance& create_com() { return *(com_ = &create("com", "Brenholt", "COM_1")); }

    // The selector's areas fire once a click.
    void set_mode(int mode) {
        for (int i = 0; i < 3; ++i) click(*adf_, adf_click::mode_down);
        for (int i = 0; i < mode; ++i) click(*adf_, adf_click::mode_up);
    }
    void receive(double signal_strength, double bearing_deg) {
        panel_.set_variable(::gauge::host_var_adf_signal_strength, signal_strength);
        panel_.set_variable(::gauge::host_var_adf_relative_bearing_deg, bearing_deg);
    }

    // The loop's angle from the nose, as the GMK's needle was last given it.
    double loop_deg() const { return element(*gmk_, gmk_element::bearing_needle).input + 90; }
    double meter_input() const { return element(*adf_, adf_element::meter).input; }
    double adf_input(int number) const { return element(*adf_, number).input; }

    // The events sent since the last call.
    std::vector<KeyEvent> take_events() { return std::exchange(events_, {}); }

    std::vector<KeyEvent> events_;
    host::GaugeInstance* adf_ = nullptr;
    host::GaugeInstance* key_ = nullptr;
    host::GaugeInstance* com_ = nullptr;
};

}  // namespace brenholt_test
