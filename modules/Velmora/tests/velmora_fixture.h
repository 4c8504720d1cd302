// What the autopilot panel's tests share: a host with one panel, the points to click, and the
// host variables by their roles.
#pragma once

#include <string>

#include "framework/vocabulary.h"
#include "host_fixture.h"
#include "modules/Velmora/Velmora_geometry.h"

namespace velmora_test {

using namespace ::gauge;

// Element numbers, depth first from the face.
enum Element {
    face = 1,
    lamp_column = 2,
    preselect_text = 3,
    climb_indicator = 4,
    descent_indicator = 5,
    vertical_speed_text = 6,
    pwr_lamp = 7,
    alt_lamp = 8,
    hdg_lamp = 9,
    sector_a = 10,
    sector_b = 11,
    wrong_way_lamp = 12,
};

// The middle of a mouse box.
inline PixelPoint centre_of(PixelBox box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

// Metres for an altitude of `feet`, which the panel's conversion (x 3.281, truncated) gives back
// exactly.
inline double metres_for_ft(int feet) { return (feet + (feet < 0 ? -0.5 : 0.5)) / 3.281; }

class PanelTest : public HostTest {
protected:
    host::GaugeInstance& panel() {
        if (panel_instance_ == nullptr) panel_instance_ = &create("ap", "Velmora", "Velmora");
        return *panel_instance_;
    }

    // A click (and `repeats` more firings while held) in the middle of `box`; returns the
    // events it sent.
    std::string click(PixelBox box, std::uint32_t repeats = 0) {
        take_trace();
        const PixelPoint at = centre_of(box);
        EXPECT_TRUE(panel_.click(panel(), at.x, at.y, repeats));
        return take_trace();
    }

    // Update passes, with the panel created first if no test step has yet.
    void update(int passes = 1) {
        panel();
        HostTest::update(passes);
    }

    void set(std::uint32_t variable, double value) { panel_.set_variable(variable, value); }

    std::int32_t index(int element_number) { return element(panel(), element_number).icon_index; }
    const std::string& text(int element_number) { return element(panel(), element_number).text; }

    // Master on, seen by one update.
    void master_on() {
        set(host_var_autopilot_master, 1);
        update();
    }

    // Steps the pre-select from 0 to `feet` with the up area held, the host following, and
    // one update to show it.
    void preselect_by_clicks(int feet) {
        panel();
        set(host_var_autopilot_altitude_preselect_ft, 0);
        update();
        if (feet > 0) click(velmora::preselect_up_box, feet / 100 - 1);
        set(host_var_autopilot_altitude_preselect_ft, feet);
    }

    host::GaugeInstance* panel_instance_ = nullptr;
};

}  // namespace velmora_test
