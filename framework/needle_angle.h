// Needle angles, the calibration rule that the host turns needles by and painters place dial
// marks by: screen directions in degrees clockwise from straight up.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/gauge.h"

namespace gauge {

// Wraps into [0, 360).
double wrap_degrees(double angle_deg);

// The direction from `from` to `to` on the screen (y down), clockwise from up.
double screen_direction_deg(PixelPoint from, PixelPoint to);

// A needle's calibration prepared for lookups: values ascending, with the angle accumulated
// clockwise from entry to entry, so a table may go round the dial more than once.
class NeedleScale {
public:
    NeedleScale() = default;
    NeedleScale(PixelPoint pivot, const NonlinearityPoint* table, std::uint32_t count);

    bool empty() const { return values_.empty(); }
    // The accumulated (unwrapped) angle for an input; inputs beyond the ends (and NaN) point at
    // the nearest end entry.
    double unwrapped_angle_deg(double input) const;

private:
    std::vector<double> values_;
    std::vector<double> angles_deg_;
};

// The angle of the needle image's +x axis for a needle without a table: the input turns the
// image clockwise from how it is drawn (pointing right).
double tableless_unwrapped_angle_deg(double input_deg);

// Moves `current` towards `target` by at most `max_step_deg` (0 = no limit).
double slew_towards(double current_deg, double target_deg, std::int32_t max_step_deg);

}  // namespace gauge
