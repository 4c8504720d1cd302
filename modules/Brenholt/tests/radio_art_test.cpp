// The direction finder's and the radio's art against the geometry their elements turn and slide
// by: each disc shows the numeral of its setting in the window, the grip keeps clear of it, the
// meter's scale lies under its needle's sweep, each drum shows its digit on the reading row;
// and the lettering reads at the width the panel draws each gauge.
#include <gtest/gtest.h>

#include <cmath>

#include "Brenholt_resources.h"
#include "modules/Brenholt/radio_geometry.h"
#include "painted.h"

namespace artgen {
using namespace paint;
namespace {

namespace geo = brenholt::radio;

bool bright(Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; }
bool drawn(Rgb c) { return c != transparent_black; }

// Bright pixels within `half` pixels of a point.
int bright_near(const IndexedImage& image, Point p, int half) {
    int count = 0;
    for (int y = int(p.y) - half; y <= int(p.y) + half; ++y)
        for (int x = int(p.x) - half; x <= int(p.x) + half; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height) count += bright(image.at(x, y));
    return count;
}

Point centre_of(gauge::PixelPoint p) { return pixel_centre(p.x, p.y); }

// A disc turned by k steps brings the numeral painted at bearing 270 - k x step to the window;
// half a step further round there is only the disc's face.
void expect_numerals_at_steps(std::uint32_t disc, gauge::PixelPoint origin, double radius, int first, int last,
                              double step_deg) {
    const IndexedImage image = painted(disc);
    for (int k = first; k <= last; ++k) {
        const double bearing = geo::window_bearing_deg - step_deg * k;
        EXPECT_GE(bright_near(image, polar(centre_of(origin), bearing, radius), 3), 4) << "numeral " << k;
        EXPECT_EQ(bright_near(image, polar(centre_of(origin), bearing - step_deg / 2, radius), 1), 0)
            << "ink between " << k << " and " << k + 1;
    }
}

TEST(RadioArt, HundredsDiscShowsItsSettingInTheWindow) {
    expect_numerals_at_steps(brenholt::bitmap_adf_hundreds_disc, geo::hundreds_disc_origin,
                             (geo::hundreds_ring_inner + geo::hundreds_ring_outer) / 2, geo::hundreds_first,
                             geo::hundreds_last, geo::hundreds_deg_per_step);
}

TEST(RadioArt, TensDiscShowsItsSettingInTheWindow) {
    expect_numerals_at_steps(brenholt::bitmap_adf_tens_disc, geo::tens_disc_origin,
                             (geo::tens_ring_inner + geo::tens_ring_outer) / 2, 0, 9, geo::tens_deg_per_step);
}

// The window reads hundreds, tens and the printed 0 left to right: the 0 stands on the meter's
// sheet where both discs leave it uncovered, anti-aliased as theirs, and the front is open over
// all three.
TEST(RadioArt, WindowShowsThePrintedZeroAfterTheDiscs) {
    const IndexedImage sheet = painted(brenholt::bitmap_adf_meter_scale);
    const IndexedImage front = painted(brenholt::bitmap_adf_front);
    const IndexedImage tens = painted(brenholt::bitmap_adf_tens_disc);
    for (gauge::PixelPoint pivot : {geo::reserve_knob_pivot, geo::main_knob_pivot}) {
        const Point zero = polar(centre_of(pivot), geo::window_bearing_deg, geo::printed_zero_radius);
        const Point on_sheet{zero.x - geo::meter_scale_corner.x, zero.y - geo::meter_scale_corner.y};
        EXPECT_GE(bright_near(sheet, on_sheet, 3), 6);
        // Its edges blend into the window's black as the discs' numerals do: no bright pixel of
        // it meets an undrawn one, which would show as a jagged cut.
        for (int y = int(on_sheet.y) - 6; y <= int(on_sheet.y) + 6; ++y)
            for (int x = int(on_sheet.x) - 5; x <= int(on_sheet.x) + 5; ++x)
                if (bright(sheet.at(x, y)))
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        EXPECT_FALSE(sheet.undrawn(x + dx, y + dy)) << "the 0's edge cut at (" << x << ", " << y << ")";
        for (double r = geo::window_inner_radius + 1; r < geo::window_outer_radius - 1; r += 1) {
            const Point p = polar(centre_of(pivot), geo::window_bearing_deg, r);
            EXPECT_FALSE(drawn(front.at(int(p.x), int(p.y)))) << "front closed at radius " << r;
        }
    }
    const Point inside_tens = polar(centre_of(geo::tens_disc_origin), geo::window_bearing_deg, geo::printed_zero_radius);
    EXPECT_FALSE(drawn(tens.at(int(inside_tens.x), int(inside_tens.y))));
}

// Turned by any tens setting, the large knob's grip stays out of the window.
TEST(RadioArt, GripKeepsClearOfTheWindow) {
    const IndexedImage grip = painted(brenholt::bitmap_adf_grip);
    const Point pivot = centre_of(geo::grip_origin);
    for (int tens = 0; tens <= 9; ++tens)
        for (int y = 0; y < grip.height; ++y)
            for (int x = 0; x < grip.width; ++x) {
                if (!drawn(grip.at(x, y))) continue;
                const Point p{x + 0.5, y + 0.5};
                const double r = distance(pivot, p);
                const double b = bearing_deg(pivot, p) + geo::tens_deg_per_step * tens;
                const Point turned = polar({0, 0}, b, r);
                const bool in_window = turned.x < -geo::window_inner_radius &&
                                       std::abs(turned.y) < geo::window_half_height;
                ASSERT_FALSE(in_window) << "tens " << tens << " pixel " << x << "," << y;
            }
}

// The needle sweeps -150 (rest) to -30 (full scale) about its pivot, its input its angle: the
// marks placed from the meter's table lie on those rays (black on the cream card), out where
// the needle's tip reaches.
TEST(RadioArt, MeterScaleEndsWhereTheNeedleRestsAndStops) {
    const IndexedImage sheet = painted(brenholt::bitmap_adf_meter_scale);
    const Point pivot{geo::meter_pivot.x - geo::meter_scale_corner.x + 0.5,
                      geo::meter_pivot.y - geo::meter_scale_corner.y + 0.5};
    auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60 && c != transparent_black; };
    for (double needle_deg : {geo::meter_rest_deg, geo::meter_full_deg, -90.0}) {
        const Point tip = polar(pivot, 90 + needle_deg, geo::meter_needle_length - 1);
        EXPECT_TRUE(dark(sheet.at(int(tip.x), int(tip.y)))) << "no mark at " << needle_deg;
    }
    const Point between = polar(pivot, 90 - 85, geo::meter_needle_length - 1);
    EXPECT_FALSE(dark(sheet.at(int(between.x), int(between.y))));
    for (const auto& p : geo::meter_scale)
        EXPECT_NEAR(bearing_deg(centre_of(geo::meter_pivot), centre_of({p.x, p.y})), 90 + p.value + (p.value < -90 ? 360 : 0), 0.1);
}

// Drum digit k shows on the reading row when the drum's input is 9 - k (15 pixels a step).
TEST(RadioArt, DrumDigitsStandOnTheReadingRow) {
    const IndexedImage drum = painted(brenholt::bitmap_com_drum_khz_tens);
    ASSERT_EQ(drum.height, geo::drum_height);
    const double travel = geo::drum_height - geo::drum_window_height;
    for (int k = 0; k <= 9; ++k) {
        const double row = geo::drum_reading_row + travel * (9 - k) / 9;
        double sum = 0;
        int count = 0;
        for (int y = int(row - geo::drum_pitch / 2); y < int(row + geo::drum_pitch / 2); ++y)
            for (int x = 0; x < drum.width; ++x)
                if (bright(drum.at(x, y))) sum += y + 0.5, ++count;
        ASSERT_GT(count, 0) << "digit " << k;
        EXPECT_NEAR(sum / count, row, 1.5) << "digit " << k;
    }
}

// Every numeral and caption at least 5.5 pixels tall where the panel draws it: the box 300
// wide, the key 68, the radio 200 (the boxes hold one each, as painted).
TEST(RadioArt, LetteringReadsAtTheDefaultWidths) {
    const struct {
        const char* text;
        std::uint32_t bitmap;
        PaintedBox box;
        double drawn_width;
    } lettering[] = {
        {"ТЛФ", brenholt::bitmap_adf_lettering, {10, 66, 28, 12}, geo::adf_default_size},
        {"КОМП.", brenholt::bitmap_adf_lettering, {236, 110, 32, 14}, geo::adf_default_size},
        {"fine-tuning 3", brenholt::bitmap_adf_lettering, {41, 160, 11, 12}, geo::adf_default_size},
        {"РАМКА", brenholt::bitmap_adf_lettering, {278, 4, 44, 17}, geo::adf_default_size},
        {"Д", brenholt::bitmap_adf_key_overlay, {53, 8, 14, 14}, geo::key_default_size},
        {"АРК", brenholt::bitmap_adf_key_overlay, {22, 20, 24, 10}, geo::key_default_size},
    };
    for (const auto& l : lettering) {
        const IndexedImage image = painted(l.bitmap);
        EXPECT_GE(ink_height_px(image, l.box, bright) * l.drawn_width / image.width, 5.5) << l.text;
    }
    const IndexedImage hundreds = painted(brenholt::bitmap_adf_hundreds_disc);
    const Point twelve = polar(centre_of(geo::hundreds_disc_origin), geo::window_bearing_deg - 12 * 25, 48);
    // Turned 300 degrees the 12 reads upright; unturned, its height lies across the ring.
    EXPECT_GE(bright_near(hundreds, twelve, 4), 10);
    const IndexedImage drum = painted(brenholt::bitmap_com_drum_mhz_units);
    EXPECT_GE(ink_height_px(drum, {0, 15, geo::drum_width, 15}, bright) * double(geo::com_default_size) / 200, 5.5);
}

}  // namespace
}  // namespace artgen
