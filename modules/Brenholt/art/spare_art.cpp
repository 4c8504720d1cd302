// Resources that the module carries but no gauge shows or plays: spare pictures of the compass
// and the direction finder, and three sounds.
#include <cmath>
#include <cstdint>

#include "paint/paint.h"
#include "paint/painter.h"

namespace brenholt::art {

using namespace paint;

namespace {

Point middle(const Canvas& c) { return {c.width() / 2.0, c.height() / 2.0}; }

}  // namespace

// A plain round dial in a square case.
void paint_spare_dial(Canvas& c) {
    cairo_t* cr = c.cr();
    plate(cr, {0, 0, double(c.width()), double(c.height())}, 8, case_black);
    disc(cr, middle(c), c.width() / 2.0 - 5, dial_black);
    bezel(cr, middle(c), c.width() / 2.0 - 4, c.width() / 2.0 - 9);
}

// A round mask as wide as the bitmap.
void paint_round_mask(Canvas& c) { disc(c.cr(), middle(c), c.width() / 2.0 - 0.5, ink_black); }

// A turned ring with an open middle.
void paint_spare_ring(Canvas& c) { bezel(c.cr(), middle(c), c.width() / 2.0 - 0.5, c.width() / 2.0 - 8); }

// Toggle switches seen from the front, in their three positions.
void paint_toggle_down(Canvas& c) { toggle_switch(c.cr(), middle(c), c.width() - 2, TogglePosition::down); }
void paint_toggle_middle(Canvas& c) { toggle_switch(c.cr(), middle(c), std::fmin(c.width(), c.height()) - 2, TogglePosition::centre); }
void paint_toggle_up(Canvas& c) { toggle_switch(c.cr(), middle(c), c.width() - 2, TogglePosition::up); }
void paint_toggle_left(Canvas& c) { toggle_switch(c.cr(), middle(c), c.height() - 2, TogglePosition::left); }
void paint_toggle_right(Canvas& c) { toggle_switch(c.cr(), middle(c), c.height() - 2, TogglePosition::right); }

// Signal lamps, dark and lit.
void paint_spare_lamp_dark(Canvas& c) { lamp(c.cr(), middle(c), c.width() / 2.0 - 2, lamp_green, false); }
void paint_spare_lamp_lit(Canvas& c) { lamp(c.cr(), middle(c), c.width() / 2.0 - 2, lamp_green, true); }

// ---------------------------------------------------------------------------------------------
// Sounds: 8-bit mono at 22050 Hz; their loops are stated in the manifest.

namespace {

constexpr double rate_hz = 22050;

std::int16_t sample(double value) {
    return static_cast<std::int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * 32767));
}

}  // namespace

// 10661: 2.84 s of the gyro motor's hum, 350 Hz with its harmonics: 63 samples a period, 994
// whole periods, so that it loops without a click.
void paint_gyro_hum(Wave& w) {
    const int frames = 62622;   // 2.84 s
    const double base_hz = rate_hz / 63;
    for (int i = 0; i < frames; ++i) {
        const double t = i / rate_hz;
        w.samples.push_back(sample(0.30 * std::sin(2 * M_PI * base_hz * t) +
                                   0.12 * std::sin(4 * M_PI * base_hz * t) +
                                   0.05 * std::sin(6 * M_PI * base_hz * t)));
    }
}

// 10672: 0.66 s of a servo spinning up, then running on at 612.5 Hz (36 samples a period) through
// the loop, frames 2464 to 14559: 336 whole periods.
void paint_servo_whir(Wave& w) {
    const int frames = 14560;   // the loop's last frame is 14559
    const double running_hz = rate_hz / 36;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double spin = std::fmin(1.0, i / 2464.0);
        const double hz = 180 + (running_hz - 180) * spin;
        phase += 2 * M_PI * hz / rate_hz;
        w.samples.push_back(sample((0.15 + 0.2 * spin) * std::sin(phase) + 0.06 * std::sin(3 * phase)));
    }
}

// 10677: 0.06 s: a switch's click.
void paint_switch_click(Wave& w) {
    const int frames = 1323;
    for (int i = 0; i < frames; ++i) {
        const double t = i / rate_hz;
        w.samples.push_back(sample(0.8 * std::exp(-t * 180) * std::sin(2 * M_PI * 2300 * t)));
    }
}

}  // namespace brenholt::art
