// The autopilot panel's geometry, in pixels of its 167 x 65 face (sizes: Velmora_resources.h):
// the widths the panel draws it at, where the elements stand, the mouse areas, and the lamps,
// windows and buttons that the face and the lit images paint. The records, the painters and
// the tests take them from here.
#pragma once

#include <cstdint>

#include "framework/gauge.h"

namespace velmora {

// The gauge's `default_size`: its width on a panel whose line gives none. At 50 pixels the
// panel is 19 pixels tall, too small for any lettering.
inline constexpr std::uint32_t default_width_px = 50;
// The width the lettering is sized to read at: the bitmap's own, where its five-digit windows
// (14 pixels high) are legible.
inline constexpr int lettered_width_px = 167;

// A block of whole pixels: columns first to last, rows first to last, all included.
struct PixelSpan {
    int first_column, last_column, first_row, last_row;
};

// The element positions (top left corners on the face).
inline constexpr gauge::PixelPoint lamp_column_at{1, 0};
inline constexpr gauge::PixelPoint preselect_text_at{61, 15};
inline constexpr gauge::PixelPoint vertical_speed_text_at{113, 15};
inline constexpr gauge::PixelPoint button_lamps_at{0, 4};   // the Pwr, Alt and Hdg lit images
inline constexpr gauge::PixelPoint face_corner{0, 0};       // the face and the blank icons

// Both texts: their box on the face, and the characters they hold.
inline constexpr int text_box_width_px = 46;
inline constexpr int text_box_height_px = 14;
inline constexpr std::uint32_t text_char_count = 5;

// The face's three unlit lamps, 9 pixels across, top to bottom: red (2), orange (5), green (10).
inline constexpr PixelSpan red_lamp_on_face{9, 17, 8, 16};
inline constexpr PixelSpan orange_lamp_on_face{9, 17, 26, 34};
inline constexpr PixelSpan green_lamp_on_face{9, 17, 44, 52};

// The lit discs inside the lamp column's images (drawn one column right of the face's lamps,
// since the column stands at x = 1).
inline constexpr PixelSpan green_disc_in_image{9, 17, 44, 52};
inline constexpr PixelSpan orange_disc_in_image{9, 17, 26, 34};
inline constexpr PixelSpan red_disc_in_image{9, 17, 8, 16};

// The two windows' grey frames, and the rows of the captions above them.
inline constexpr PixelSpan altitude_window_frame{59, 106, 14, 28};
inline constexpr PixelSpan vertical_speed_window_frame{112, 158, 14, 28};

// The push buttons' red fill on the face, and the lit fill inside the lit images (drawn 4 rows
// lower, so that they fall exactly on the face's buttons).
inline constexpr PixelSpan alt_button_on_face{61, 85, 38, 52};
inline constexpr PixelSpan hdg_button_on_face{97, 121, 38, 52};
inline constexpr PixelSpan pwr_button_on_face{133, 157, 38, 52};
inline constexpr PixelSpan alt_button_in_image{61, 85, 34, 48};
inline constexpr PixelSpan hdg_button_in_image{97, 121, 34, 48};
inline constexpr PixelSpan pwr_button_in_image{133, 157, 34, 48};

// The mouse areas (x, y, width, height): the two halves of each window, and the buttons.
inline constexpr gauge::PixelBox preselect_down_box{59, 17, 23, 16};
inline constexpr gauge::PixelBox preselect_up_box{83, 17, 23, 16};
inline constexpr gauge::PixelBox vertical_speed_down_box{112, 17, 23, 16};
inline constexpr gauge::PixelBox vertical_speed_up_box{136, 17, 23, 16};
inline constexpr gauge::PixelBox alt_button_box{59, 33, 28, 17};
inline constexpr gauge::PixelBox hdg_button_box{95, 33, 28, 17};
inline constexpr gauge::PixelBox pwr_button_box{131, 33, 28, 17};

}  // namespace velmora
