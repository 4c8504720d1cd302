// The largest inputs the host takes, each far beyond any real panel, so that what a few bytes of
// a hostile file can make it allocate or do stays near what a real panel needs. Each is refused
// with the file and line that asks for more (the README lists them with their reasons).
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// A panel window (its background, or how far its gauges reach): a panel spans a screen or two.
inline constexpr std::int32_t max_window_side_px = 8192;
// A gauge as placed on a panel: a real gauge is a few hundred pixels across.
inline constexpr std::int32_t max_gauge_side_px = 4096;
// Gauge instances in one host (panel.cfg lines, scenario `gauge` commands): a real panel has a
// few dozen.
inline constexpr std::size_t max_gauge_instances = 1000;
// A picture drawn (a window at its scale, or one gauge in it): 128 MiB of pixels.
inline constexpr std::int64_t max_picture_pixels = std::int64_t(32) << 20;
// The passes of one scenario `update` or `ramp`: a day of flight at 18 passes a second.
inline constexpr long long max_passes_per_command = 18ll * 60 * 60 * 24;
// The repeats of one held `click`: over 18 minutes of holding at 9 a second.
inline constexpr long long max_click_repeats = 10000;

}  // namespace host
