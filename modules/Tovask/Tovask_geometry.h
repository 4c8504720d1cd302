// The marker beacon annunciator's geometry, in pixels of its bitmaps (sizes: Tovask_resources.h):
// the widths the panel draws it at, and where the lamp icon and its three lamps stand. The
// records, the painters and the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace tovask {

// The gauge's `default_size`: its width on a panel whose line gives none. At 57 pixels the
// panel is 19 pixels tall, too small for any lettering.
inline constexpr std::uint32_t default_width_px = 57;
// The width the lettering is sized to read at: the width the default panel
// (panels/default/panel.cfg) gives the annunciator.
inline constexpr int lettered_width_px = 200;

// The lamp icon's top left corner; its images are 142 x 30 and each lit disc 30 across.
inline constexpr gauge::PixelPoint lamps_position{44, 31};
inline constexpr int lamp_diameter_px = 30;
// Each lamp's left column inside the icon's images: FM/Z, OM, MM.
inline constexpr int fmz_lamp_left = 0, om_lamp_left = 56, mm_lamp_left = 112;

}  // namespace tovask
