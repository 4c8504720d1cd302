// The parts as painted and cut to 8-bit bitmaps: scales where the needle points, smooth needles,
// hubs that may turn, lettering, cards the right way round, controls in their states.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "paint/paint.h"

namespace paint {
namespace {

// Runs `draw` on a fresh canvas and hands back the 8-bit bitmap cut from it, so the checks see
// what the quantising leaves, holes included, and not the smooth drawing.
IndexedImage painted(int w, int h, const std::function<void(cairo_t*)>& draw) {
    Canvas canvas(w, h);
    draw(canvas.cr());
    return quantise(canvas, 8);
}

// The plain mean of the channels in whole numbers, rounded down: {130, 130, 128} gives 129.
int brightness(Colour c) { return (c.r + c.g + c.b) / 3; }
bool hole(const IndexedImage& image, int x, int y) { return image.undrawn(x, y); }

// The centre of the pixels brighter than `threshold`.
Point bright_centroid(const IndexedImage& image, int threshold = 128) {
    // Sums pixel centres, hence the added halves, so the result is in the drawing's own
    // coordinates and can be compared with the points passed to the painters.
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!hole(image, x, y) && brightness(image.at(x, y)) > threshold) sx += x + 0.5, sy += y + 0.5, ++n;
    // With nothing bright enough the answer is (-1, -1), off the image, which also avoids dividing
    // by zero; the lettering test relies on it when it asks for x above 0.
    return n > 0 ? Point{sx / n, sy / n} : Point{-1, -1};
}

gauge::NonlinearityPoint entry(int x, int y, double value) { return {x, y, value, {}}; }

TEST(ArcScale, PointsWhereTheNeedleDoes) {
    // A quarter-turn table, a descending table and a two-entry table that sweeps almost a full turn.
    const gauge::NonlinearityPoint quarter[] = {entry(50, 10, 0), entry(90, 50, 10)};
    // Seen from the pivot (50, 50) these entries lie at bearings 90, 0 and 270. The value 5 is
    // halfway from 0 to 90, so 45; -5 is halfway from 270 up to 360, so 315.
    const gauge::NonlinearityPoint descending[] = {entry(90, 50, 10), entry(50, 10, 0), entry(10, 50, -10)};
    // A sweep of 351.3 degrees, whose half is the 175.65 expected at 48.75, half of 97.5. Taking
    // the short way back from the first entry would give 355.65 instead.
    const double sweep_end = 360 - 8.7;
    // Entries are whole pixels, so the second is put 1000 pixels out: rounding by half a pixel
    // there turns the bearing by about 0.03 degrees, within the 0.1 allowed, where at a radius of
    // 40 it could be 0.7.
    const gauge::NonlinearityPoint two[] = {
        entry(50, 10, 0),
        entry(int(std::lround(50 + 1000 * std::sin(sweep_end * std::numbers::pi / 180))),
              int(std::lround(50 - 1000 * std::cos(sweep_end * std::numbers::pi / 180))), 97.5)};
    const struct {
        const char* name;
        std::span<const gauge::NonlinearityPoint> table;
        double value, bearing_deg;
    } cases[] = {
        {"first entry", quarter, 0, 0},
        {"last entry", quarter, 10, 90},
        {"halfway: 45 degrees clockwise", quarter, 5, 45},
        {"beyond the end: at the end", quarter, 25, 90},
        {"below the start: at the start", quarter, -3, 0},
        {"descending table, rising clockwise", descending, 5, 45},
        {"descending table, below zero", descending, -5, 315},
        {"two entries, the long way round", two, 48.75, 175.65},
    };
    for (const auto& c : cases) {
        const ArcScale scale({50, 50}, c.table);
        // The comparison is of plain numbers and does not wrap, so a bearing of 360 where 0 is
        // expected fails.
        EXPECT_NEAR(scale.bearing_deg(c.value), c.bearing_deg, 0.1) << c.name;
    }
}

TEST(ArcScale, MarksLieOnTheNeedlesRayAndNumeralsClearTheResting) {
    // 0 to 10 over 270 degrees from the lower left; marks at entries and between them.
    std::vector<gauge::NonlinearityPoint> table;
    for (int v = 0; v <= 10; ++v) {
        // Bearings run clockwise from the top: 0 stands at 225, and 10 at 495, which is 135, the
        // lower right.
        const double b = (225 + 27.0 * v) * std::numbers::pi / 180;
        // Sine goes to x and minus cosine to y because y grows downwards. Rounding to whole pixels
        // shifts each bearing a little, so the checks below ask the scale for its bearing and do
        // not reuse this formula.
        table.push_back(entry(int(std::lround(60 + 50 * std::sin(b))), int(std::lround(60 - 50 * std::cos(b))), v));
    }
    const ArcScale scale({60, 60}, table);
    const double values[] = {0, 2, 3.5, 7, 10};
    const auto marks = painted(120, 120, [&](cairo_t* cr) { arc_marks(cr, scale, values, {.outer_radius = 55, .length = 8}); });
    for (double v : values)
        for (double off : {0.0, -4.0, 4.0}) {
            // The marks run from radius 55 in to 47, so 51 is their middle. Four degrees to the
            // side is about 3.6 pixels there, enough to step off a thin mark.
            const Point p = polar(scale.pivot(), scale.bearing_deg(v) + off, 51);
            // One comparison checks both ways: ink on the ray itself, and a hole to either side of
            // it.
            EXPECT_EQ(!hole(marks, int(p.x), int(p.y)), off == 0) << "value " << v << ", " << off << " degrees off";
        }

    // Upright numerals would stand on the resting needle's ray at 0: they keep clear of it.
    const RestingNeedle resting{.value = 0, .length = 55, .half_width = 2.5};
    std::vector<Numeral> numerals;
    for (int v = 0; v <= 10; v += 2) numerals.push_back({double(v), std::to_string(v)});
    const auto dial = painted(120, 120, [&](cairo_t* cr) {
        arc_numerals(cr, scale, numerals, {.font = numeral_font(12), .inner_edge_radius = 45, .resting_needle = resting});
    });
    // Walks the strip the needle covers, along it and across it, in half-pixel steps so that no
    // pixel in between is skipped.
    for (double r = 12; r <= resting.length; r += 0.5)
        for (double side = -resting.half_width; side <= resting.half_width; side += 0.5) {
            // The inner polar goes out along the needle to r, the outer one steps sideways at a
            // right angle to it; a negative `side` falls on the other side of the ray.
            const Point p = polar(polar(scale.pivot(), scale.bearing_deg(0), r), scale.bearing_deg(0) + 90, side);
            ASSERT_TRUE(hole(dial, int(p.x), int(p.y))) << "ink under the resting needle at radius " << r;
        }
    // ... while "0" still stands next to its mark.
    const auto zero = painted(120, 120, [&](cairo_t* cr) {
        // Paints the "0" alone, so the bright centroid is that numeral's own place and not the
        // average of all six.
        arc_numerals(cr, scale, std::span(numerals).first(1),
                     {.font = numeral_font(12), .inner_edge_radius = 45, .resting_needle = resting});
    });
    // Radius 38 is 7 pixels inside the numerals' edge at 45, about where the middle of an unmoved
    // "0" would be; the 12 pixels leave it room to step aside for the needle.
    EXPECT_LT(distance(bright_centroid(zero), scale.at(0, 38)), 12);
}

TEST(Needle, TaperIsSmoothAndItsEdgesOpaque) {
    // The width drops by 5.4 over the 45 pixels from 15 to 60, or 0.12 a column. At a full
    // brightness of 255 that is about 30 less light per column, well inside the limits below,
    // while an edge jumping by a whole pixel would change it by up to 255.
    const NeedleStyle style{.length = 60, .base_width = 7.2, .tip_width = 1.8, .taper_from = 15};
    const auto image = painted(90, 50, [&](cairo_t* cr) { needle(cr, pixel_centre(25, 25), style); });
    // The light in each column falls steadily along the taper: no steps of whole pixels.
    auto column_light = [&](int x) {
        // Sums the light over the column, a hole counting as none. Anti-aliased edge pixels add
        // their share, so the sum follows the width in fractions of a pixel.
        int sum = 0;
        for (int y = 0; y < image.height; ++y) sum += hole(image, x, y) ? 0 : brightness(image.at(x, y));
        return sum;
    };
    // The pivot is at x = 25.5, so the taper runs from 40.5 to 85.5; the columns compared start
    // past its beginning and stop short of the tip, where the light drops for other reasons.
    for (int x = 25 + 17; x < 25 + 58; ++x) {
        const int step = column_light(x) - column_light(x + 1);
        EXPECT_GE(step, -20) << "column " << x;
        EXPECT_LE(step, 110) << "column " << x;
    }
    // Across the needle every pixel shows: no holes cut into its anti-aliased edges.
    for (int x = 26; x < 25 + 58; ++x) {
        // `last` moves with each drawn pixel, while `first` is set once, at the topmost; -1 stands
        // for a column with nothing drawn.
        int first = -1, last = -1;
        for (int y = 0; y < image.height; ++y)
            if (!hole(image, x, y)) last = y, first = first < 0 ? y : first;
        ASSERT_GE(first, 0) << "column " << x;
        for (int y = first; y <= last; ++y) EXPECT_FALSE(hole(image, x, y)) << x << "," << y;
    }
}

TEST(Hub, SymmetricShadingLooksTheSameTurnedLitShadingFacesTheLight) {
    const Point c = pixel_centre(30, 30);
    const auto symmetric = painted(61, 61, [&](cairo_t* cr) { hub(cr, c, 25, {130, 130, 128}, HubShading::symmetric); });
    for (int y = 6; y < 55; ++y)
        for (int x = 6; x < 55; ++x) {
            // The same pixel turned a quarter and a half turn about the hub's centre pixel.
            const int dx = x - 30, dy = y - 30;
            // dx and dy count from the centre pixel. A quarter turn takes (dx, dy) to (-dy, dx)
            // and a half turn to (-dx, -dy): the pixel (40, 30) is compared with (30, 40) and (20,
            // 30).
            if (dx * dx + dy * dy > 23 * 23) continue;   // the rim's edge pixels are cut either way
            for (auto [tx, ty] : {std::pair{30 - dy, 30 + dx}, {30 - dx, 30 - dy}})
                ASSERT_NEAR(brightness(symmetric.at(x, y)), brightness(symmetric.at(tx, ty)), 6) << x << "," << y;
        }
    const auto lit = painted(61, 61, [&](cairo_t* cr) { hub(cr, c, 25, {130, 130, 128}, HubShading::lit); });
    // The two pixels lie 7 up and left of the centre and 8 down and right of it, along the light's
    // direction and well within the radius of 25.
    EXPECT_GT(brightness(lit.at(23, 23)), brightness(lit.at(38, 38)) + 30);
}

TEST(Family, DialFaceIsTheCaseTheFaceAndTheRecessShadowInOne) {
    const Point c = pixel_centre(50, 50);
    const auto dial = painted(101, 101, [&](cairo_t* cr) {
        dial_face(cr, {.centre = c, .outer_radius = 46, .opening_radius = 40});
    });
    // This pixel is 48 above the centre, 2 beyond the outer radius of 46.
    EXPECT_TRUE(hole(dial, 50, 2)) << "nothing beyond the bezel without a flange";
    EXPECT_TRUE(hole(dial, 3, 3));
    // Radius 43 is the middle of the bezel, which lies between 40 and 46.
    EXPECT_GT(brightness(dial.at(50, 50 - 43)), brightness(dial_black) + 15) << "the bezel";
    EXPECT_EQ(dial.at(50, 50), dial_black) << "the face";
    // The bezel's shadow lies on the face just inside the opening at the upper left.
    EXPECT_LT(brightness(dial.at(50 - 27, 50 - 27)), brightness(dial_black) - 4);
    // 27 along both axes is about 38.2 from the centre, just inside the opening of 40. At the
    // lower right the face must keep its own colour there, give or take 2 for the quantising.
    EXPECT_GE(brightness(dial.at(50 + 27, 50 + 27)), brightness(dial_black) - 2);

    const auto flanged = painted(101, 101, [&](cairo_t* cr) {
        // The case is painted without a face here, so the opening has to stay undrawn; the dial
        // above fills the same spot with dial_black.
        round_case(cr, {.centre = c, .outer_radius = 46, .opening_radius = 40, .flange = Rect{0, 0, 101, 101}});
    });
    EXPECT_FALSE(hole(flanged, 50, 2)) << "the flange";
    // The pixel (6, 6) is about 62 from the centre, outside the round case and on the flange only.
    EXPECT_GT(brightness(flanged.at(6, 6)), brightness(case_black) + 30) << "a screw in the corner";
    EXPECT_TRUE(hole(flanged, 50, 50)) << "the opening is left for the face";
}

// Turns a needle image about its pivot pixel as the host does, each target pixel taking the
// nearest image pixel, and reports whether the image's pixel under `at` is drawn.
bool drawn_turned(const IndexedImage& image, Point image_pivot, double bearing, Point offset_from_pivot) {
    // The image has its needle pointing right, which is bearing 90, so that bearing needs no turn.
    const double a = (bearing - 90) * std::numbers::pi / 180;
    // The target pixel's centre, relative to the pivot on the screen.
    const double tx = std::floor(offset_from_pivot.x) + 0.5, ty = std::floor(offset_from_pivot.y) + 0.5;
    // Turns backwards, from the screen into the image, so that each screen pixel finds one source.
    // At bearing 180 the pixel at (0.5, 10.5), below the pivot, reads the image 10.5 to the right
    // of its pivot, out along the needle.
    const double sx = image_pivot.x + tx * std::cos(a) + ty * std::sin(a);
    const double sy = image_pivot.y - tx * std::sin(a) + ty * std::cos(a);
    // The limits are tested before the cast, because int() cuts towards zero and would turn -0.5
    // into column 0.
    if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) return false;
    return !hole(image, int(sx), int(sy));
}

TEST(Family, PointerIsWhiteAndStaysWholeWhenTurned) {
    const Point pivot = pixel_centre(6, 6);
    for (const double width : {3.0, 4.0, 6.0}) {
        const PointerStyle style{.length = 44, .width = width, .tail_length = 5, .tail_width = 4};
        const auto image = painted(52, 13, [&](cairo_t* cr) { pointer(cr, pivot, style); });
        EXPECT_EQ(image.at(20, 6), mark_white) << "width " << width;
        // Steps of 7 reach a multiple of 45 degrees just twice, at 0 and 315, so nearly all the
        // turns are slanted ones, where nearest-pixel sampling can break a narrow shape.
        for (double bearing = 0; bearing < 360; bearing += 7)
            for (double r = 1; r <= style.length - 1; r += 0.5) {
                // The screen pixel on the needle's line at r, counted from the pivot pixel's centre.
                const Point p = polar({0, 0}, bearing, r);
                // The added half makes the floor in drawn_turned round p to the nearest whole
                // pixel.
                ASSERT_TRUE(drawn_turned(image, pivot, bearing, {p.x + 0.5, p.y + 0.5}))
                    << "width " << width << ": a gap at " << r << " px turned to " << bearing << " degrees";
            }
    }
}

TEST(Family, HubCapLooksTheSameTurnedFaceCapFacesTheLight) {
    const Point c = pixel_centre(20, 20);
    const auto cap = painted(41, 41, [&](cairo_t* cr) { hub_cap(cr, c, 16); });
    for (int y = 5; y < 36; ++y)
        for (int x = 5; x < 36; ++x) {
            const int dx = x - 20, dy = y - 20;
            // Leaves out the outer 2 pixels of the cap's radius of 16, where the edge is blended
            // and cut.
            if (dx * dx + dy * dy > 14 * 14) continue;
            ASSERT_NEAR(brightness(cap.at(x, y)), brightness(cap.at(20 - dy, 20 + dx)), 6) << x << "," << y;
        }
    EXPECT_LT(brightness(cap.at(20, 12)), 80) << "a black cap";
    // The face is laid down first, since a shadow can only be seen against something lighter than
    // itself.
    const auto on_face = painted(41, 41, [&](cairo_t* cr) {
        disc(cr, c, 20, dial_black);
        face_cap(cr, c, 12);
    });
    EXPECT_GT(brightness(on_face.at(15, 15)), brightness(on_face.at(25, 25)) + 12) << "lit at the upper left";
    // 9 along both axes is about 12.7 from the centre, just outside the cap's radius of 12, so
    // this pixel shows the face and not the cap.
    EXPECT_LT(brightness(on_face.at(20 + 9, 20 + 9)), brightness(dial_black) - 3) << "its shadow on the face";
}

TEST(Text, CyrillicAndLatinPaintAndAMissingGlyphOrFontIsNamed) {
    for (const Font& f : {numeral_font(10), caption_font(10), drafting_font(10)}) {
        const auto image = painted(80, 20, [&](cairo_t* cr) { text(cr, "ВЫСОТА km", {40, 10}, f, mark_white); });
        // Small letters are mostly blended pixels, so the threshold is lowered to 60. A blank
        // image would give x = -1.
        EXPECT_GT(bright_centroid(image, 60).x, 0) << f.family;
    }
    Canvas canvas(10, 10);
    // Caught by hand, not with EXPECT_THROW, because the message matters too: it has to give the
    // missing character's code point, U+2708 for the aeroplane.
    try {
        text(canvas.cr(), "a✈", {5, 5}, numeral_font(10), mark_white);
        ADD_FAILURE() << "a glyph the font lacks was drawn";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("U+2708"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("PTN77F"), std::string::npos) << e.what();
    }
    EXPECT_THROW(text(canvas.cr(), "0", {5, 5}, Font{"No Such Face"}, mark_white), std::runtime_error);
}

TEST(Text, LegibleSizeKeepsNumeralsFiveAndAHalfPixelsTallWhenDrawnSmaller) {
    // Oskavel: a 150-pixel bitmap drawn 100 wide.
    for (const Font& base : {numeral_font(6), caption_font(6)}) {
        Font f = base;
        // Drawn at 100/150 of its size, a numeral must be 8.25 pixels tall in the bitmap to end up
        // 5.5 tall; the check below scales the measured height back and allows a tenth less.
        f.size_px = legible_size_px(base, 150, 100);
        Canvas canvas(10, 10);
        EXPECT_GE(measure(canvas.cr(), "0", f).height * 100 / 150, 5.4) << f.family;
    }
}

TEST(Card, CompassCardHasNorthAtTheTopAndRisesClockwiseDrumAnticlockwise) {
    const Point c{64, 64};
    // Paints a card with a single label on it and returns the centre of its bright pixels, which
    // tells where the card put that value.
    auto label_at = [&](double value, double degrees_per_unit, bool clockwise, const std::string& text) {
        return bright_centroid(painted(128, 128, [&](cairo_t* cr) {
            // The step of 1000 is past the last value of 90, which keeps further marks out of the
            // centroid. It also stands in for the label step when the value is 0, since a step of
            // 0 would not advance. The label function returns an empty string for other values, so
            // for 30 the labels at 60 and 90 stay blank.
            card(cr, {.centre = c, .radius = 60, .degrees_per_unit = degrees_per_unit, .clockwise = clockwise,
                      .first = 0, .last = 90, .minor_step = 1000, .label_step = value > 0 ? value : 1000,
                      .label = [&](double v) { return v == value ? text : std::string(); }});
        }));
    };
    const Point north = label_at(0, 1, true, compass_label(0));
    EXPECT_NEAR(north.x, c.x, 2);
    EXPECT_LT(north.y, c.y - 30);
    const Point thirty = label_at(30, 1, true, compass_label(30));
    EXPECT_GT(thirty.x, c.x + 10);
    EXPECT_LT(thirty.y, c.y - 20);
    EXPECT_EQ(compass_label(180), "Ю");
    // Numbered headings are given in tens of degrees, so 330 reads 33.
    EXPECT_EQ(compass_label(330), "33");
    const Point ten = label_at(10, 3.5, false, "10");   // the latitude drum: 35 degrees anticlockwise
    // 10 at 3.5 degrees a unit is 35 degrees, and anticlockwise from the top means to the left of
    // the centre and above it.
    EXPECT_LT(ten.x, c.x - 15);
    EXPECT_LT(ten.y, c.y - 20);
}

TEST(Controls, EachStateLooksItsPart) {
    // The toggle's lever leans towards its position: what differs from the centre position lies
    // on that side.
    auto toggle = [](TogglePosition p) {
        return painted(60, 60, [&](cairo_t* cr) { toggle_switch(cr, {30, 30}, 26, p); });
    };
    const auto centre = toggle(TogglePosition::centre);
    const struct {
        TogglePosition position;
        double dx, dy;
    } toggles[] = {{TogglePosition::up, 0, -1}, {TogglePosition::down, 0, 1}, {TogglePosition::left, -1, 0},
                   {TogglePosition::right, 1, 0}};
    for (const auto& t : toggles) {
        const auto image = toggle(t.position);
        // Adds up the offsets from the centre (30, 30) of the pixels that changed; their mean
        // points to where the lever went.
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.at(x, y) != centre.at(x, y)) sx += x + 0.5 - 30, sy += y + 0.5 - 30, ++n;
        // Stops here if the two images are the same, as the means below divide by n.
        ASSERT_GT(n, 0);
        // The mean offset measured along the expected direction: for left, (-1, 0), a mean x of -8
        // counts as 8. The next check takes the part at right angles, which must stay under 3
        // either way.
        EXPECT_GT((sx * t.dx + sy * t.dy) / n, 6) << int(t.position);
        EXPECT_LT(std::abs(sx * t.dy - sy * t.dx) / n, 3) << int(t.position);
    }
    // The switch knob's white index points at its bearing.
    const Point index = bright_centroid(painted(50, 50, [](cairo_t* cr) { switch_knob(cr, {25, 25}, 20, 90); }), 225);
    // Bearing 90 points right, so the index must lie over 7 pixels to the right of the centre and
    // level with it. The threshold of 225 lets in near-white pixels only, leaving the knob's greys
    // out.
    EXPECT_GT(index.x, 32);
    EXPECT_NEAR(index.y, 25, 2);
    // Lamps and buttons: lit is brighter than dark.
    for (Colour colour : {lamp_red, lamp_blue, lamp_amber}) {
        const auto dark = painted(30, 30, [&](cairo_t* cr) { lamp(cr, {15, 15}, 14, colour, false); });
        const auto lit = painted(30, 30, [&](cairo_t* cr) { lamp(cr, {15, 15}, 14, colour, true); });
        EXPECT_GT(brightness(lit.at(16, 16)), brightness(dark.at(16, 16)) + 80);
    }
    const auto button_dark = painted(40, 30, [](cairo_t* cr) { push_button(cr, {0, 0, 40, 30}, lamp_amber, false, false); });
    const auto button_lit = painted(40, 30, [](cairo_t* cr) { push_button(cr, {0, 0, 40, 30}, lamp_amber, false, true); });
    EXPECT_GT(brightness(button_lit.at(20, 15)), brightness(button_dark.at(20, 15)) + 80);
}

TEST(Controls, LampsStayDistinctCutToFourBits) {
    // Five colours dark and lit, large and small, on one 16-colour bitmap: every lens keeps a
    // colour of its own, and each lit lens is brighter than the same lamp dark.
    const Colour colours[] = {lamp_white, lamp_blue, lamp_amber, lamp_red, lamp_green};
    for (const double radius : {12.0, 4.5}) {
        // Leaves room between neighbours: a radius of 12 gives a pitch of 40 for lamps 24 across,
        // and 4.5 gives 17.5 for lamps 9 across.
        const double pitch = 3 * radius + 4;
        Canvas canvas(int(5 * pitch), int(2 * pitch));
        // The lamps sit on a painted panel, whose grey takes its share of the 16 colours too.
        set_source(canvas.cr(), {60, 60, 62});
        cairo_paint(canvas.cr());
        for (int k = 0; k < 5; ++k)
            for (const bool lit : {false, true})
                lamp(canvas.cr(), {(k + 0.5) * pitch, (lit + 0.5) * pitch}, radius, colours[k], lit);
        // All ten lenses are quantised together, so they compete for one palette; cut one by one,
        // each lamp would have 16 colours to itself.
        const IndexedImage image = quantise(canvas, 4);
        // Each lens just right of and below its centre, clear of the reflection.
        auto lens = [&](int k, bool lit) {
            // `lit` counts as 0 or 1 and picks the row, dark above and lit below. For radius 12
            // the first dark lens has its centre at (20, 20) and is read at (22, 22).
            return image.at(int((k + 0.5) * pitch + radius * 0.2), int((lit + 0.5) * pitch + radius * 0.2));
        };
        // The straight-line distance between two colours in RGB, so lamps of equal brightness but
        // different hue still count as apart.
        auto apart = [](Colour a, Colour b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); };
        for (int k = 0; k < 5; ++k) {
            EXPECT_GT(brightness(lens(k, true)), brightness(lens(k, false)) + 40) << "radius " << radius << ", lamp " << k;
            for (int j = 0; j < 5; ++j)
                for (const bool a : {false, true})
                    for (const bool b : {false, true})
                        if (j * 2 + b > k * 2 + a) {
                            // The lenses are numbered 0 to 9 as twice the lamp plus its state, and
                            // only the higher is compared with the lower: 45 pairs, each once, a
                            // lamp's own dark and lit states among them.
                            EXPECT_GT(apart(lens(k, a), lens(j, b)), 30)
                                << "radius " << radius << ": lamps " << k << (a ? " lit" : " dark") << " and " << j
                                << (b ? " lit" : " dark") << " look alike";
                        }
        }
    }
}

// The drawn pixels of a turned image form one piece, neighbours touching at least at a corner:
// nothing cut off from the rest.
bool in_one_piece(const std::vector<bool>& drawn, int w, int h) {
    // A flood fill: each drawn pixel not yet reached starts a new piece, and everything connected
    // to it is marked before the scan goes on.
    std::vector<bool> seen(drawn.size());
    int pieces = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!drawn[start] || seen[start]) continue;
        ++pieces;
        std::vector<int> todo{start};
        // Pixels are marked when they are put on the list, not when taken off, so none is listed
        // twice.
        seen[start] = true;
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            const int x = p % w, y = p / w;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // Without the test on nx, a step right from the last column would land on the
                // first pixel of the next row and join pieces that do not touch.
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int q = ny * w + nx;
                if (drawn[q] && !seen[q]) seen[q] = true, todo.push_back(q);
            }
        }
    }
    // An image with nothing drawn has 0 pieces and fails as well.
    return pieces == 1;
}

TEST(Family, TurnedTrianglesAndHandsStayWholeAtOneToOne) {
    const struct {
        const char* name;
        int width, height;
        Point pivot;
        std::function<void(cairo_t*)> draw;
    } images[] = {
        {"small index triangle", 30, 11, pixel_centre(5, 5),
         [](cairo_t* cr) { index_triangle(cr, pixel_centre(26, 5), 90, 6, 5); }},
        {"index pointing back", 40, 13, pixel_centre(6, 6),
         [](cairo_t* cr) { index_triangle(cr, pixel_centre(28, 6), 270, 8, 7); }},
        {"fine-tuning pointer 9x4", 9, 4, {0.5, 2}, [](cairo_t* cr) { index_triangle(cr, {8.5, 2}, 90, 8, 4); }},
        {"broad hand", 60, 15, pixel_centre(7, 7),
         [](cairo_t* cr) { broad_hand(cr, pixel_centre(7, 7), {.length = 50, .width = 9, .tail_length = 6}); }},
        {"needle with a counterweight ring", 60, 9, pixel_centre(14, 4), [](cairo_t* cr) {
             pointer(cr, pixel_centre(14, 4), {.length = 44, .width = 3, .tail_length = 10, .tail_width = 2,
                                               .counterweight_radius = 4, .counterweight_ring = true});
         }},
    };
    // Each image is painted once and then turned as a finished bitmap, so what is tested is the
    // cut edges under nearest-pixel sampling, not a fresh drawing at each bearing.
    for (const auto& image : images) {
        const auto cut = painted(image.width, image.height, image.draw);
        for (double bearing = 0; bearing < 360; bearing += 11) {
            // The host's turn: each screen pixel round the pivot takes the nearest image pixel.
            constexpr int half = 70;
            // A screen of 140 by 140 with the pivot in the middle. The images reach at most about
            // 53 pixels from their pivots, so no part falls outside and passes unseen.
            std::vector<bool> drawn(4 * half * half);
            for (int y = 0; y < 2 * half; ++y)
                for (int x = 0; x < 2 * half; ++x)
                    drawn[y * 2 * half + x] =
                        drawn_turned(cut, image.pivot, bearing, {x - half + 0.5, y - half + 0.5});
            EXPECT_TRUE(in_one_piece(drawn, 2 * half, 2 * half)) << image.name << " turned to " << bearing;
        }
    }
}

TEST(Family, SmallTrianglesPaintedAtAnyBearingKeepTheirPoint) {
    // Even asked for smaller than the least size, an index painted at a slant is one piece of
    // white with a point: its farthest white pixel along the bearing well beyond its middle.
    for (double bearing = 0; bearing < 360; bearing += 15) {
        const Point tip = pixel_centre(10, 10);
        const auto image = painted(21, 21, [&](cairo_t* cr) {
            disc(cr, {10.5, 10.5}, 10.5, dial_black);
            // The point is set 3 pixels out along the bearing, so the small triangle lies about
            // the middle of the dark disc whichever way it faces.
            index_triangle(cr, polar(tip, bearing, 3), bearing, 3.5, 3.5);
        });
        std::vector<bool> white(21 * 21);
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                if (!hole(image, x, y) && brightness(image.at(x, y)) > 128)
                    white[y * 21 + x] = true, sx += x + 0.5, sy += y + 0.5, ++n;
        // Also guards the division by n that finds the middle.
        ASSERT_GE(n, 6) << bearing;
        EXPECT_TRUE(in_one_piece(white, 21, 21)) << "at " << bearing;
        const Point middle{sx / n, sy / n};
        double reach = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                if (white[y * 21 + x]) {
                    // A step of length 1 along the bearing; multiplying a pixel's offset by it
                    // gives how far the pixel lies that way. At bearing 90 it is (1, 0), so only x
                    // counts.
                    const Point p = polar({0, 0}, bearing, 1);
                    reach = std::max(reach, (x + 0.5 - middle.x) * p.x + (y + 0.5 - middle.y) * p.y);
                }
        // A round blob of 6 pixels reaches about 1.4 from its middle, while a triangle 3.5 long
        // has its point two thirds of that, about 2.3, beyond its centre.
        EXPECT_GT(reach, 1.8) << "a blob, not a point, at " << bearing;
    }
}

TEST(Family, CounterweightSitsAtTheTailsEnd) {
    // With the pivot at x = 30 and a tail of 20, the tail ends at pixel (10, 10), which the checks
    // below count from.
    const Point pivot = pixel_centre(30, 10);
    const auto disc = painted(100, 21, [&](cairo_t* cr) {
        pointer(cr, pivot, {.length = 60, .width = 4, .tail_length = 20, .tail_width = 3, .counterweight_radius = 7});
    });
    const auto ring = painted(100, 21, [&](cairo_t* cr) {
        pointer(cr, pivot, {.length = 60, .width = 4, .tail_length = 20, .tail_width = 3, .counterweight_radius = 7,
                            .counterweight_ring = true, .counterweight = mark_white});
    });
    EXPECT_LT(brightness(disc.at(10, 10 - 5)), 60) << "a dark disc round the tail's end";
    EXPECT_FALSE(hole(disc, 10, 10 - 5));
    // 9 above the tail's end is past the counterweight's radius of 7.
    EXPECT_TRUE(hole(disc, 10, 10 - 9)) << "no bigger than its radius";
    EXPECT_EQ(ring.at(10, 10 - 5), mark_white) << "the ring";
    // The pixel (8, 9) lies beyond the end of the tail, so the tail cannot cover the ring's
    // opening there.
    EXPECT_TRUE(hole(ring, 10 - 2, 10 - 1)) << "open in the middle";
}

TEST(Windows, DrumWindowPrintsItsFixedDigitsAndLeavesTheDrumsOpenings) {
    // The widths add up to the window's 52. Starting at x = 6, the cells run 6 to 18, 18 to 29, 29
    // to 35, 35 to 46 and 46 to 58; an empty string leaves an opening for a drum.
    const DrumWindowCell cells[] = {{12, "1"}, {11, ""}, {6, "."}, {11, ""}, {12, "0"}};
    const auto image = painted(70, 30, [&](cairo_t* cr) { drum_window(cr, {6, 3, 52, 24}, cells, numeral_font(16)); });
    // Counts the bright pixels in columns x0 up to but not including x1, over rows that keep 2
    // pixels clear of the window's top and bottom.
    auto bright_in = [&](int x0, int x1) {
        int n = 0;
        for (int y = 5; y < 25; ++y)
            for (int x = x0; x < x1; ++x) n += !hole(image, x, y) && brightness(image.at(x, y)) > 150;
        return n;
    };
    EXPECT_GT(bright_in(8, 16), 10) << "the printed 1";
    EXPECT_TRUE(hole(image, 6 + 12 + 5, 15)) << "the first drum's opening";
    EXPECT_GT(bright_in(29, 35), 1) << "the decimal point";
    // The cell of the point has 120 pixels in these rows; fewer than 16 bright ones means a dot,
    // not a digit or a white bar.
    EXPECT_LT(bright_in(29, 35), 16);
    EXPECT_TRUE(hole(image, 6 + 29 + 5, 15)) << "the second drum's opening";
    EXPECT_GT(bright_in(48, 56), 10) << "the printed 0";
}

TEST(Controls, ToggleHighlightLiesOnItsLever) {
    for (const TogglePosition p : {TogglePosition::left, TogglePosition::right, TogglePosition::up}) {
        const auto lever = painted(34, 34, [&](cairo_t* cr) { toggle_switch(cr, {17, 17}, 16, p); });
        const auto centre = painted(34, 34, [&](cairo_t* cr) { toggle_switch(cr, {17, 17}, 16, TogglePosition::centre); });
        // Painted on an empty canvas, so every pixel that is not a hole belongs to the highlight.
        const auto glow = painted(34, 34, [&](cairo_t* cr) { toggle_highlight(cr, {17, 17}, 16, p); });
        int on_lever = 0, elsewhere = 0;
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x) {
                if (hole(glow, x, y)) continue;
                // A pixel that differs from the centre position is taken as the lever's, as only
                // the position changes between the two images.
                const bool moved = lever.at(x, y) != centre.at(x, y);
                (moved ? on_lever : elsewhere)++;
            }
        // More than two thirds of the highlight has to fall on the lever; the rest allows for its
        // soft edge and for spots where the lever looks alike in both positions.
        EXPECT_GT(on_lever, 2 * elsewhere) << int(p);
        EXPECT_TRUE(hole(glow, 1, 1)) << "an overlay: nothing but the lever";
    }
}

}  // namespace
}  // namespace paint
