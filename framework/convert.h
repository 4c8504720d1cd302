#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace gauge {

// Truncates toward zero; NaN gives 0 and out-of-range values saturate, since a host variable
// may hold anything.
inline std::int32_t to_int32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace gauge
