/*
 * Turns instrument inputs into needle angles. NeedleScale takes the screen direction of each table
 * point from the pivot and adds up the clockwise turns between them, so a lookup interpolates
 * along the dial without a jump at 360. slew_towards limits how far an angle moves in one call.
 */
#include "needle_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gauge {

double wrap_degrees(double angle_deg) {
    if (angle_deg >= 0 && angle_deg < 360.0) return angle_deg;   // most needles, every pass
    if (!std::isfinite(angle_deg)) return 0;
    // fmod is exact, and so are these two cases of it: within a turn of 0 it changes nothing,
    // and from 360 to 720 the subtraction is exact.
    double wrapped = angle_deg > -360.0 && angle_deg < 360.0  ? angle_deg
                     : angle_deg >= 360.0 && angle_deg < 720.0 ? angle_deg - 360.0
                                                                : std::fmod(angle_deg, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    // Adding 360 to a tiny negative such as -1e-20 rounds to exactly 360, which this brings back
    // to 0.
    if (wrapped >= 360.0) wrapped -= 360.0;
    return wrapped;
}

double screen_direction_deg(PixelPoint from, PixelPoint to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    return wrap_degrees(std::atan2(dx, -dy) * 180.0 / std::numbers::pi);
}

NeedleScale::NeedleScale(PixelPoint pivot, const NonlinearityPoint* table,
                         std::uint32_t count) {
    if (table == nullptr || count == 0) return;
    std::vector<const NonlinearityPoint*> ascending;
    for (std::uint32_t i = 0; i < count; ++i) ascending.push_back(&table[i]);
    // Just the two ends are compared, so the entries between must already run one way for the
    // binary search in unwrapped_angle_deg.
    if (count > 1 && table[0].value > table[count - 1].value)
        std::reverse(ascending.begin(), ascending.end());
    double previous_direction = 0;
    for (const NonlinearityPoint* entry : ascending) {
        const double direction = screen_direction_deg(pivot, {entry->x, entry->y});
        // Directions of 350 and then 10 are stored as 350 and 370.
        if (angles_deg_.empty()) {
            angles_deg_.push_back(direction);
        } else {
            // The clockwise turn from the previous entry's direction, in [0, 360).
            angles_deg_.push_back(angles_deg_.back() + wrap_degrees(direction - previous_direction));
        }
        values_.push_back(entry->value);
        previous_direction = direction;
    }
}

// Needs a scale that is not empty, since front() and back() have no entry to return otherwise.
double NeedleScale::unwrapped_angle_deg(double input) const {
    if (std::isnan(input) || input <= values_.front()) return angles_deg_.front();
    if (input >= values_.back()) return angles_deg_.back();
    // The ends are handled above, so upper is at least 1 and lower is a valid index.
    const auto upper = std::upper_bound(values_.begin(), values_.end(), input) - values_.begin();
    const auto lower = upper - 1;
    const double span = values_[upper] - values_[lower];
    if (span <= 0) return angles_deg_[upper];
    const double fraction = (input - values_[lower]) / span;
    return angles_deg_[lower] + fraction * (angles_deg_[upper] - angles_deg_[lower]);
}

double tableless_unwrapped_angle_deg(double input_deg) {
    if (!std::isfinite(input_deg)) input_deg = 0;
    return 90.0 + input_deg;
}

// The difference is taken as it stands, not the short way round: from 350 to 10 with a step of 5
// gives 345.
double slew_towards(double current_deg, double target_deg, std::int32_t max_step_deg) {
    if (max_step_deg <= 0) return target_deg;
    const double step = std::clamp(target_deg - current_deg, -double(max_step_deg), double(max_step_deg));
    return current_deg + step;
}

}  // namespace gauge
