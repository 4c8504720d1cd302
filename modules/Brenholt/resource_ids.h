/*
 * Gives the compass gauges' bitmaps fixed resource numbers, in a separate ascending run for each
 * name prefix.
 */
#pragma once
#include <cstdint>
namespace brenholt {
inline constexpr std::uint32_t bitmap_gmk_face = 9280;
inline constexpr std::uint32_t bitmap_gmk_card = 9285;
inline constexpr std::uint32_t bitmap_gmk_bezel = 9312;
inline constexpr std::uint32_t bitmap_gmk_index_marks = 9317;
inline constexpr std::uint32_t bitmap_gmk_course_index = 9333;
inline constexpr std::uint32_t bitmap_gmk_bearing_needle = 9360;
inline constexpr std::uint32_t bitmap_tape_face = 13312;
/* 900 pixels make 360 degrees; the first 200 columns repeat from x 900, so heading 360 looks the
   same as 0. */
inline constexpr std::uint32_t bitmap_tape_heading = 13317;
/* Its triangles stand at x 100 and again at x 1000, matching north on the heading tape. */
inline constexpr std::uint32_t bitmap_tape_course = 13333;
inline constexpr std::uint32_t bitmap_tape_cover = 13349;
inline constexpr std::uint32_t bitmap_tape_lubber_highlight = 13360;
inline constexpr std::uint32_t bitmap_pult_face = 14080;
inline constexpr std::uint32_t bitmap_pult_latitude_drum = 14085;
inline constexpr std::uint32_t bitmap_pult_overlay = 14096;
inline constexpr std::uint32_t bitmap_pult_lettering = 14101;
inline constexpr std::uint32_t bitmap_pult_switch = 14112;
inline constexpr std::uint32_t bitmap_pult_lamp = 14128;
}
