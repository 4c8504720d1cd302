// Controls that several panels have: a spring-loaded switch and a stepped selector. Their state
// is the module's own static data; the host sees a switch only through its icon, whose image
// index is the switch's position.
#pragma once

#include <cstdint>

namespace gauge {

// When held spring-loaded switches spring back, in ticks of host variable 1. Switches may share
// one: then the latest click on any of them sets it for all.
struct SpringReturn {
    double return_tick;

    // Hold for `hold_ticks` after `tick`.
    constexpr void hold(double tick, double hold_ticks) { return_tick = tick + hold_ticks; }
    constexpr bool passed(double tick) const { return tick > return_tick; }
};

// A spring-loaded switch: a click (and each repeat while held) moves it to a held position and
// sets its return time; it springs back to rest only when its icon is evaluated after that time
// (the icon's callback calls spring_back), so a switch whose gauge is not on the panel stays held.
// `position` is the switch icon's image index.
struct SpringSwitch {
    std::int32_t position;
    std::int32_t rest_position;

    constexpr void hold(std::int32_t held_position, SpringReturn& spring, double tick,
                        double hold_ticks) {
        position = held_position;
        spring.hold(tick, hold_ticks);
    }

    // True when the return time has passed, the switch now at rest: the moment for whatever
    // else goes back with it.
    constexpr bool spring_back(const SpringReturn& spring, double tick) {
        if (!spring.passed(tick)) return false;
        position = rest_position;
        return true;
    }
};

// A whole-number setting that clicks step between two limits, `step` a click. A step that would
// pass a limit stops at it; in a selector that wraps it goes round to the other limit instead
// (12 stepped up on a 2..12 selector gives 2).
struct SteppedSelector {
    std::int32_t lowest;
    std::int32_t highest;
    std::int32_t step = 1;
    bool wraps = false;

    constexpr void step_up(std::int32_t& setting) const {
        if (setting > highest - step) setting = wraps ? lowest : highest;
        else setting += step;
    }

    constexpr void step_down(std::int32_t& setting) const {
        if (setting < lowest + step) setting = wraps ? highest : lowest;
        else setting -= step;
    }
};

}  // namespace gauge
