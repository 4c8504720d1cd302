// The compass module on a panel: its gauges' elements and mouse areas by name, and readings
// of the card, the tape and the course index.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/vocabulary.h"
#include "gauge_checks.h"
#include "host_fixture.h"
#include "modules/Brenholt/Brenholt_geometry.h"

namespace brenholt_test {

// 30 degrees north at 111130 m a degree: the latitude the panel's start setting compensates.
inline constexpr double latitude_30_north_m = 30 * 111130.0;

// Elements, numbered in drawing order from the background.
namespace gmk_element {
inline constexpr int card = 2, course_index = 5, bearing_needle = 6;
}
namespace tape_element {
inline constexpr int heading_tape = 2, course_tape = 3;
}
namespace pult_element {
inline constexpr int drum = 2, hemisphere = 5, test = 6, mode = 7, course = 8, lamp = 9;
}

struct ClickPoint {
    std::int32_t x, y;
};

constexpr ClickPoint middle_of(::gauge::PixelBox box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}
// The middle of the part of `box` that `other`, overlapping it from the left or the right, leaves.
constexpr ClickPoint middle_clear_of(::gauge::PixelBox box, ::gauge::PixelBox other) {
    const std::int32_t left = other.x < box.x ? other.x + other.width : box.x;
    const std::int32_t right = other.x < box.x ? box.x + box.width : other.x;
    return {(left + right) / 2, box.y + box.height / 2};
}

namespace gmk_click {
using namespace brenholt::gmk_layout;
inline constexpr ClickPoint window = middle_of(window_box), knob_down = middle_of(knob_down_box),
                            knob_up = middle_of(knob_up_box);
}  // namespace gmk_click
namespace pult_click {
using namespace brenholt::pult_layout;
inline constexpr ClickPoint latitude_up = middle_of(latitude_up_box),
                            latitude_down = middle_of(latitude_down_box),
                            hemisphere = middle_of(hemisphere_box),
                            test_zero = middle_clear_of(test_zero_box, test_300_box),
                            test_300 = middle_clear_of(test_300_box, test_zero_box),
                            mode = middle_of(mode_box),
                            course_left = middle_clear_of(course_left_box, course_right_box),
                            course_right = middle_clear_of(course_right_box, course_left_box);
}  // namespace pult_click

// a - b as a turn between -180 and 180.
inline double turn_deg(double a, double b) { return std::remainder(a - b, 360.0); }

class CompassTest : public HostTest {
protected:
    CompassTest() {
        supply(true);
        panel_.set_variable(::gauge::host_var_latitude_m, latitude_30_north_m);
    }

    host::GaugeInstance& create_gmk() { return *(gmk_ = &create("gmk", "Brenholt", "GMK")); }
    host::GaugeInstance& create_tape() { return *(tape_ = &create("tape", "Brenholt", "GMK_Ext")); }
    host::GaugeInstance& create_pult() { return *(pult_ = &create("pult", "Brenholt", "PultGMK")); }

    void supply(bool on) {
        panel_.set_variable(::gauge::host_var_supply_a, on ? 27 : 0);
        panel_.set_variable(::gauge::host_var_supply_b, 0);
        panel_.set_variable(::gauge::host_var_supply_factor, 1);
    }

    // Both headings of the host, as when the aircraft flies without deviation.
    void fly(double heading_deg) {
        panel_.set_variable(::gauge::host_var_magnetic_heading_deg, heading_deg);
        panel_.set_variable(::gauge::host_var_gyro_heading_deg, heading_deg);
    }

    double tick() const { return panel_.variable(::gauge::host_var_tick_count); }

    void click(host::GaugeInstance& gauge, ClickPoint at, std::uint32_t repeats = 0) {
        EXPECT_TRUE(panel_.click(gauge, at.x, at.y, repeats)) << "no area at " << at.x << "," << at.y;
    }

    // The heading at the top of the card.
    double card_deg() const { return element(*gmk_, gmk_element::card).angle; }
    // Where the course index points on the card: its pointing end is at the left of the image,
    // so it points opposite the image's +x axis.
    double course_index_on_card_deg() const {
        const double pointing_deg = element(*gmk_, gmk_element::course_index).needle_angle_deg + 180;
        return std::fmod(pointing_deg + card_deg() + 720, 360);
    }
    // Heading under the lubber of GMK_Ext: the tape's x input, 0..360 for 1100 - 200 pixels.
    double tape_deg() const { return element(*tape_, tape_element::heading_tape).x; }
    // The course triangles stand at x 100 and 1000 of their tape; the lubber over x 100 of the
    // 200-pixel window. Returns the triangle's offset right of the lubber, -450..450 pixels.
    double course_triangle_px() const {
        const double shift_px = element(*tape_, tape_element::course_tape).x / 360 * 900;
        return std::remainder(-shift_px, 900.0);
    }
    int icon(host::GaugeInstance& gauge, int number) const { return element(gauge, number).icon_index; }

    host::GaugeInstance* gmk_ = nullptr;
    host::GaugeInstance* tape_ = nullptr;
    host::GaugeInstance* pult_ = nullptr;
};

}  // namespace brenholt_test
