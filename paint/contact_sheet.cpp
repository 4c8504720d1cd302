// Paints every part of the library in every state, each in a bitmap of its own put through the
// artwork generator's quantiser as a module's bitmap would be (8 bits; a few again at 4 bits),
// onto one sheet.
//
//   paint_contact_sheet OUT.png [OUT_2X.png]
//
// Pure black (what the host leaves undrawn) shows as a grey checker board.
#include <cmath>
#include <exception>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "paint/paint.h"

namespace {

using namespace paint;

// One sample on the sheet. The draw function runs only when main paints the sheet, long after the
// loop that made it has ended, so the lambdas capture loop variables by value.
struct Cell {
    std::string caption;
    int width, height;
    std::function<void(cairo_t*, double w, double h)> draw;
    int bits = 8;   // the depth the cell is cut to
};

// A scale of 0 to 10 over 270 degrees, from the lower left round the top, one table point per
// unit: the calibration a module would hand its needle.
constexpr gauge::PixelPoint sample_pivot{55, 55};
// Value 0 stands at bearing 225 and each unit adds 27 degrees. Value 5 is at 360, straight up,
// giving (55, 15); value 0 gives (27, 83). The points are rounded to whole pixels, so a bearing
// worked back from them can differ slightly from the exact one.
std::vector<gauge::NonlinearityPoint> sample_table() {
    std::vector<gauge::NonlinearityPoint> t;
    for (int v = 0; v <= 10; ++v) {
        const double b = (225 + 27.0 * v) * std::numbers::pi / 180;
        // Bearings run clockwise from the top while y grows downwards, hence sine for x and a
        // subtracted cosine for y.
        t.push_back({int(std::lround(55 + 40 * std::sin(b))), int(std::lround(55 - 40 * std::cos(b))), double(v), {}});
    }
    return t;
}

// A needle image as the host draws it: cut to 8 bits, then turned about its pivot pixel so that
// its +x axis points at `bearing_deg`, each target pixel taking the nearest image pixel.
void turned(cairo_t* cr, const Canvas& image, gauge::PixelPoint image_pivot, Point pivot, double bearing) {
    // Quantising first gives the turned picture the hard edges and reduced colours of a finished
    // bitmap; turning the canvas directly would show smooth edges.
    const IndexedImage q = quantise(image, 8);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, q.width, q.height);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes; divided by 4 it counts whole 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) {
            const Colour v = q.at(x, y);
            // Index 0 becomes fully transparent and everything else fully opaque, so the colours
            // need no multiplying by alpha.
            px[y * stride + x] = q.pixels[std::size_t(y) * q.width + x] == 0 ? 0 : 0xFF000000u | v.r << 16 | v.g << 8 | v.b;
        }
    // Tells cairo that the pixels were written behind its back, before the surface is used as a
    // source.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    // The three transforms act on the image in reverse order: its pivot pixel's centre goes to the
    // origin, the image turns there, and the origin then moves to the pivot on the dial.
    cairo_translate(cr, pivot.x, pivot.y);
    // The image points along +x, which is bearing 90, so that much is taken off: bearing 0 turns
    // it by -90 degrees, to point straight up.
    cairo_rotate(cr, (bearing - 90) * std::numbers::pi / 180);
    cairo_translate(cr, -(image_pivot.x + 0.5), -(image_pivot.y + 0.5));
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the current source pattern, so it can be set only after the source is
    // chosen. Nearest keeps the pixels unblended.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// Plain background for samples that need one. Whatever a sample leaves unpainted comes out as
// checker board.
void face(cairo_t* cr, double w, double h, Colour c = dial_black) {
    cairo_rectangle(cr, 0, 0, w, h);
    set_source(cr, c);
    cairo_fill(cr);
}

// A complete small dial built from back to front: bezel, ground, shadow, marks, lettering, then
// the needle and its hub. Later parts cover earlier ones, so the order matters.
void sample_dial(cairo_t* cr, bool with_needle, double needle_value) {
    // Built on the first call and then shared by every cell that draws this dial.
    static const std::vector<gauge::NonlinearityPoint> table = sample_table();
    const ArcScale scale(sample_pivot, table);
    const Point c = scale.pivot();
    bezel(cr, c, 54, 47);
    cairo_arc(cr, c.x, c.y, 47, 0, 2 * std::numbers::pi);
    set_source(cr, dial_black);
    cairo_fill(cr);
    recess_shadow(cr, c, 47, 3);
    // The finer marks go first. They also fall on whole units, where the longer and wider marks of
    // the next call cover them.
    arc_marks_every(cr, scale, 0, 10, 0.5, {.outer_radius = 44, .length = 4, .width = 1.2});
    arc_marks_every(cr, scale, 0, 10, 1, {.outer_radius = 44, .length = 7, .width = 1.8});
    std::vector<Numeral> numerals;
    for (int v = 0; v <= 10; v += 2) numerals.push_back({double(v), std::to_string(v)});
    // The numerals are told of a needle resting at 0 and reaching 2.5 pixels to each side. The
    // needle drawn below is 4 wide at its base, so it stays within that width.
    arc_numerals(cr, scale, numerals,
                 {.font = numeral_font(11), .inner_edge_radius = 35,
                  .resting_needle = RestingNeedle{.value = 0, .length = 42, .half_width = 2.5}});
    text(cr, "км/ч", {c.x, c.y + 24}, caption_font(7), letter_white);
    if (with_needle) {
        // The image just holds its needle: from the pivot at x = 5.5 the tip reaches 49.5 of 50
        // pixels and the tail goes back to 0.5.
        Canvas image(50, 11);
        needle(image.cr(), pixel_centre(5, 5), {.length = 44, .base_width = 4, .tip_width = 1.2, .taper_from = 6,
                                                 .tail_length = 5, .tail_width = 3});
        turned(cr, image, {5, 5}, c, scale.bearing_deg(needle_value));
        // Drawn straight on the dial after the needle, to cover the pivot; it does not turn with
        // the image.
        hub(cr, c, 6, {120, 120, 118}, HubShading::lit);
    }
}

// Builds the samples in the order they appear on the sheet. Nothing is painted yet; each entry
// only stores how to paint itself.
std::vector<Cell> cells() {
    std::vector<Cell> out;
    auto add = [&](std::string caption, int w, int h, std::function<void(cairo_t*, double, double)> draw) {
        out.push_back({std::move(caption), w, h, std::move(draw)});
    };
    // The same part cut to 16 colours, as a 4-bit bitmap would be.
    auto at_4_bits = [&] {
        // A copy is made before pushing, because push_back may move the vector's storage and leave
        // a reference to the last cell dangling.
        Cell copy = out.back();
        copy.caption += ", 4-bit";
        copy.bits = 4;
        out.push_back(std::move(copy));
    };

    // Cases.
    add("plate + screws", 110, 110, [](cairo_t* cr, double w, double h) {
        plate(cr, {2, 2, w - 4, h - 4}, 9, case_black);
        // The four screws mirror each other 12 pixels in from the cell's corners, outside the
        // bezel in the middle.
        for (Point p : {Point{12, 12}, Point{w - 12, 12}, Point{12, h - 12}, Point{w - 12, h - 12}}) screw(cr, p, 4, 45);
        bezel(cr, {w / 2, h / 2}, 42, 35);
    });
    at_4_bits();
    add("panel sheet", 110, 110, [](cairo_t* cr, double w, double h) {
        plate(cr, {0, 0, w, h}, 0, panel_green, 2);
        screw(cr, {10, 10}, 3.6, 30);
        screw(cr, {w - 10, h - 10}, 3.6, 120);
        text(cr, "ПАНЕЛЬ", {w / 2, h / 2}, caption_font(11), letter_white);
    });
    add("screws r3..8", 110, 40, [](cairo_t* cr, double, double) {
        face(cr, 110, 40, case_black);
        // x is the left edge of the next screw; each step adds its diameter and a gap of 6. From 8
        // it advances by 12, 14, 16, 19 and 22, and the last screw ends at 85 of 110 pixels. The
        // angle varies with the radius, so the slots differ too.
        double x = 8;
        for (double r : {3.0, 4.0, 5.0, 6.5, 8.0}) {
            screw(cr, {x + r, 20}, r, 15 + 30 * r);
            x += 2 * r + 6;
        }
    });
    add("bezel, recess shadow", 110, 110, [](cairo_t* cr, double w, double h) {
        const Point c{w / 2, h / 2};
        // The ground fills the opening up to the bezel's inner radius of 42, and the shadow goes
        // on last because it has to darken that ground.
        bezel(cr, c, 52, 42);
        cairo_arc(cr, c.x, c.y, 42, 0, 2 * std::numbers::pi);
        set_source(cr, dial_black);
        cairo_fill(cr);
        recess_shadow(cr, c, 42, 4);
    });

    // The instrument family.
    add("round_case with flange", 110, 110, [](cairo_t* cr, double w, double h) {
        // The flange rectangle is the whole cell, so the corners around the round case are covered
        // as well.
        round_case(cr, {.centre = {w / 2, h / 2}, .outer_radius = 49, .opening_radius = 43, .flange = Rect{0, 0, w, h}});
    });
    add("dial_face", 110, 110, [](cairo_t* cr, double w, double h) {
        dial_face(cr, {.centre = {w / 2, h / 2}, .outer_radius = 54, .opening_radius = 48});
    });
    add("pointer + hub_cap image", 96, 24, [](cairo_t* cr, double, double) {
        // The hub cap belongs to this image and is painted over the pointer, so the two would turn
        // together. The tip reaches 20.5 + 74 = 94.5 of the image's 96 pixels.
        pointer(cr, pixel_centre(20, 11), {.length = 74, .width = 6, .tail_length = 18, .tail_width = 8});
        hub_cap(cr, pixel_centre(20, 11), 9);
    });
    add("pointer from a face_cap", 96, 24, [](cairo_t* cr, double, double) {
        face(cr, 96, 24);
        face_cap(cr, pixel_centre(11, 11), 8);
        // The pointer starts at 8, the cap's radius, so it begins at the rim and leaves the cap
        // visible.
        pointer(cr, pixel_centre(11, 11), {.length = 82, .width = 5, .start = 8});
    });
    // The same dial at four bearings, to show how pointer edges look once turned. The bearing is
    // captured by value because each cell is painted after this loop ends.
    for (const double bearing : {0.0, 37.0, 121.0, 252.0})
        add("turned " + std::to_string(int(bearing)) + "°, 1:1", 110, 110, [bearing](cairo_t* cr, double w, double h) {
            static const std::vector<gauge::NonlinearityPoint> table = sample_table();
            const ArcScale scale(sample_pivot, table);
            const Point c{w / 2, h / 2};
            dial_face(cr, {.centre = c, .outer_radius = 54, .opening_radius = 48});
            arc_marks_every(cr, scale, 0, 10, 1, {.outer_radius = 45, .length = 6, .width = 1.8});
            // Bearings 0 and 252 are even and get the cap on the turning image; 37 and 121 are odd
            // and get the fixed cap.
            const bool capped = int(bearing) % 2 == 0;   // hub_cap on the image, or face_cap on the face
            if (!capped) face_cap(cr, c, 6);
            // Both variants use the same image size and pivot (6, 6), so the call to turned below
            // serves either one.
            Canvas image(52, 13);
            if (capped) {
                pointer(image.cr(), pixel_centre(6, 6), {.length = 44, .width = 3.6, .tail_length = 6, .tail_width = 5});
                hub_cap(image.cr(), pixel_centre(6, 6), 6);
            } else {
                pointer(image.cr(), pixel_centre(6, 6), {.length = 44, .width = 3.6, .start = 6});
            }
            turned(cr, image, {6, 6}, c, bearing);
        });

    // Dials and lettering.
    add("arc scale, rest clear", 110, 110, [](cairo_t* cr, double, double) { sample_dial(cr, false, 0); });
    add("needle at 0", 110, 110, [](cairo_t* cr, double, double) { sample_dial(cr, true, 0); });
    // A value between two table points: 3 lies near bearing 306 and 4 near 333, so the needle
    // should stand near 314.
    add("needle at 3.3", 110, 110, [](cairo_t* cr, double, double) { sample_dial(cr, true, 3.3); });
    add("line scale", 60, 110, [](cairo_t* cr, double w, double h) {
        face(cr, w, h);
        // The two stretches have different spacing: 0 to 20 takes 40 pixels, 2 per unit, and 20 to
        // 35 takes 50, about 3.3 per unit. Value 10 therefore belongs at y = 80 and value 30 near
        // y = 27.
        const gauge::NonlinearityPoint strip[] = {{30, 100, 0, {}}, {30, 60, 20, {}}, {30, 10, 35, {}}};
        const LineScale s(strip);
        std::vector<double> minor;
        // Every fifth value, including those marked again below with longer and wider strokes.
        for (int v = 0; v <= 35; v += 5) minor.push_back(v);
        line_marks(cr, s, minor, 0, {.length = 5, .width = 1.2});
        const double major[] = {0, 10, 20, 30, 35};
        line_marks(cr, s, major, 0, {.length = 9, .width = 1.8});
        // 30 has a long mark but no numeral, which shows that marks and numerals are chosen
        // separately.
        const Numeral n[] = {{0, "0"}, {10, "10"}, {20, "20"}, {35, "35"}};
        line_numerals(cr, s, n, -10, numeral_font(10), mark_white);
    });
    add("fonts, Latin and Cyrillic", 200, 110, [](cairo_t* cr, double w, double) {
        face(cr, w, 110);
        text(cr, "0123456789 ВЫСОТА м", {w / 2, 12}, numeral_font(12), mark_white);
        text(cr, "ШИРОТА СЕВ ЮЖН KNOTS", {w / 2, 30}, caption_font(9), letter_white);
        text(cr, "РВ-УМ  BRITE OFF DIM", {w / 2, 48}, drafting_font(11), letter_white);
        text(cr, "Marker OM MM ЗК ГПК", {w / 2, 66}, Font{"DejaVu Sans", 9, true, 0.9}, letter_white);
        // Lettering turned as a whole by the given angle, in contrast to the stacked word further
        // down, whose letters go one below another.
        text_along(cr, "ВВЕРХ", {14, 90}, -90, caption_font(8), letter_white);
        text_along(cr, "along 20°", {70, 92}, 20, caption_font(8), letter_white);
        text_stacked(cr, "ЗАКР", {w - 12, 86}, caption_font(7), letter_white);
    });
    add("text on arcs", 110, 110, [](cairo_t* cr, double w, double h) {
        face(cr, w, h);
        const Point c{w / 2, h / 2};
        // Top, bottom and left of one centre. The lower text passes the other reading direction,
        // the one named for feet pointing outwards.
        text_on_arc(cr, "КАЛИБР. CAL", c, 44, 0, caption_font(8), letter_white);
        text_on_arc(cr, "УСТ. 0 SET", c, 44, 180, caption_font(8), letter_white, ArcReading::anticlockwise_feet_out);
        text_on_arc(cr, "ВЫСОТА", c, 30, 270, numeral_font(9), mark_white);
    });
    add("legible at 2/3", 110, 60, [](cairo_t* cr, double w, double h) {
        face(cr, w, h);
        // 150 and 100 give the 2/3 of the caption. The font passed in starts at 7, and the size
        // that comes back is what the final font is made with.
        const Font f = numeral_font(legible_size_px(numeral_font(7), 150, 100));
        text(cr, "0 20 40 600", {w / 2, 18}, f, mark_white);
        const Font g = caption_font(legible_size_px(caption_font(6), 150, 100));
        text(cr, "ВЫСОТА", {w / 2, 42}, g, letter_white);
    });

    // Needles and hubs: the images as the host gets them.
    add("needle image, symmetric hub", 90, 50, [](cairo_t* cr, double, double) {
        // The hub has half the image's height as its radius, and the needle ends at 25.5 + 60 =
        // 85.5 of 90 pixels. Nothing is painted behind them, so the checker board shows the
        // image's true outline.
        needle(cr, pixel_centre(25, 25), {.length = 60, .base_width = 7.2, .tip_width = 1.8, .taper_from = 15});
        hub(cr, pixel_centre(25, 25), 25, {130, 130, 128}, HubShading::symmetric);
    });
    add("needles: pointed, tail", 110, 50, [](cairo_t* cr, double, double) {
        // The first needle tapers to nothing and has a tail; the second keeps a blunt end 4 wide
        // and takes its own colour.
        needle(cr, {15.5, 12.5}, {.length = 90, .base_width = 5, .tip_width = 0, .taper_from = 40, .tail_length = 12,
                                  .tail_width = 3});
        needle(cr, {15.5, 36.5}, {.length = 90, .base_width = 9, .tip_width = 4, .taper_from = 70,
                                  .colour = {250, 200, 40}});
    });
    add("needle with a gap at the pivot", 140, 30, [](cairo_t* cr, double, double) {
        // The needle begins 12 pixels from its pivot. The disc below has a radius of only 2, so
        // about 10 pixels between them stay undrawn and show as checker board.
        needle(cr, pixel_centre(12, 12), {.length = 119, .base_width = 11, .tip_width = 5, .taper_from = 90,
                                          .start = 12});
        disc(cr, pixel_centre(12, 12), 2, {200, 60, 40});
    });
    add("rounded border, discs", 110, 50, [](cairo_t* cr, double w, double h) {
        plate(cr, {0, 0, w, h}, 6, {58, 58, 60}, 0);
        rounded_border(cr, {2, 2, w - 4, h - 4}, 6, 1.5, mark_white);
        disc(cr, {30, 25}, 10, lamp_amber);
        disc(cr, {80, 25}, 10, ink_black);
    });
    add("bar needle: bar and thin tip", 110, 30, [](cairo_t* cr, double, double) {
        // Distances are measured along the bar from its pivot, so the negative start puts its rear
        // end at x = 0.5 and the tip comes to 108.5 of 110 pixels.
        bar_needle(cr, {12.5, 15.5}, {.start = -12, .bar_end = 70, .bar_width = 9, .length = 96, .tip_width = 4});
        hub(cr, {12.5, 15.5}, 7, {52, 52, 54}, HubShading::symmetric);
    });
    add("hubs: symmetric, lit", 110, 50, [](cairo_t* cr, double, double) {
        face(cr, 110, 50);
        hub(cr, {25, 25}, 20, {130, 130, 128}, HubShading::symmetric);
        hub(cr, {80, 25}, 20, {130, 130, 128}, HubShading::lit);
    });

    // Hands, indices, windows, plates and radio parts.
    add("long hand, dark counterweight", 174, 30, [](cairo_t* cr, double, double) {
        // The long end reaches 50.5 + 122 = 172.5 of 174 pixels. The hub cap comes after the
        // pointer so that it covers the pivot.
        pointer(cr, pixel_centre(50, 15), {.length = 122, .width = 5, .tail_length = 36, .tail_width = 4,
                                           .counterweight_radius = 9});
        hub_cap(cr, pixel_centre(50, 15), 8);
    });
    add("broad short hand", 130, 29, [](cairo_t* cr, double, double) {
        broad_hand(cr, pixel_centre(50, 14), {.length = 76, .width = 13, .tail_length = 14});
        hub_cap(cr, pixel_centre(50, 14), 9);
    });
    add("needle, counterweight ring", 87, 9, [](cairo_t* cr, double, double) {
        // The image is only 9 pixels high: a counterweight of radius 4 centred on y = 4.5 spans
        // 0.5 to 8.5 and just fits.
        pointer(cr, pixel_centre(27, 4), {.length = 59, .width = 3, .tail_length = 22, .tail_width = 2,
                                          .counterweight_radius = 4, .counterweight_ring = true,
                                          .counterweight = mark_white});
    });
    add("index triangles turned, 1:1", 130, 130, [](cairo_t* cr, double w, double h) {
        const Point c{w / 2, h / 2};
        dial_face(cr, {.centre = c, .outer_radius = 64, .opening_radius = 58});
        // Outer index: at the far end of its image, pointing back at the pivot; inner index:
        // pointing outwards. Images pivot on their pixel (6, 6).
        Canvas outer(58, 13), inner(40, 13);
        // The outer triangle sits 38 pixels from the pivot and points back along bearing 270; the
        // inner one sits 30 pixels out and points away along bearing 90.
        index_triangle(outer.cr(), pixel_centre(44, 6), 270, 10, 9);
        index_triangle(inner.cr(), pixel_centre(36, 6), 90, 8, 8);
        // Each image is turned to eight bearings on one dial. The inner one is set 17 degrees
        // further round, so that it does not lie under its outer partner.
        for (const double bearing : {0.0, 33.0, 77.0, 121.0, 165.0, 212.0, 252.0, 300.0}) {
            turned(cr, outer, {6, 6}, c, bearing);
            turned(cr, inner, {6, 6}, c, bearing + 17);
        }
        face_cap(cr, c, 5);
    });
    add("numbered disc in a window", 130, 80, [](cairo_t* cr, double w, double) {
        face(cr, w, 80, case_black);
        const Rect window{35, 22, 60, 30};
        // The clip and the turn apply only to the disc. The restore below drops both, so that the
        // frame and the index are drawn upright and uncut.
        cairo_save(cr);
        rounded_rect_path(cr, window, 3);
        cairo_clip(cr);
        // A pressure disc, 760 turned to the index at the top.
        const Point disc_centre{w / 2, 112};
        // Moves the origin to the disc's centre and back around the rotation; without this the
        // disc would swing about the cell's corner.
        cairo_translate(cr, disc_centre.x, disc_centre.y);
        // 760 units at 2.5 degrees make 1900 degrees, five full turns and 100 more; turning back
        // by that much brings 760 to the top.
        cairo_rotate(cr, -760 * 2.5 * std::numbers::pi / 180);
        cairo_translate(cr, -disc_centre.x, -disc_centre.y);
        // The scale from 700 to 820 covers 300 of the 360 degrees. With its centre at y = 112 and
        // a radius of 88 the disc's top edge is at 24, just below the window's upper edge at 22.
        card(cr, {.centre = disc_centre, .radius = 88, .degrees_per_unit = 2.5, .first = 700, .last = 820,
                  .minor_step = 1, .major_step = 5, .label_step = 10,
                  .label = [](double v) { return std::to_string(int(v)); }, .font = numeral_font(11),
                  .paper = Colour{28, 28, 30}});
        cairo_restore(cr);
        // Painted after the disc, so the frame covers the clipped edge.
        window_frame(cr, window, 3, 3, case_black, 2.5);
        index_triangle(cr, {w / 2, 21}, 180, 6, 6, lamp_amber, case_black);
    });
    add("rim discs 0-12, 0-9", 200, 112, [](cairo_t* cr, double, double) {
        // Thirteen numbers share the circle, so the step is 360 / 13 and the gap from 12 back to 0
        // equals the others. The second disc has ten numbers at 36 degrees for the same reason.
        card(cr, {.centre = {56, 56}, .radius = 54, .degrees_per_unit = 360.0 / 13, .first = 0, .last = 12,
                  .minor_step = 0.5, .major_step = 1, .label_step = 1,
                  .label = [](double v) { return std::to_string(int(v)); }, .font = numeral_font(13),
                  .paper = Colour{30, 30, 32}});
        card(cr, {.centre = {156, 56}, .radius = 39, .degrees_per_unit = 36, .first = 0, .last = 9,
                  .minor_step = 0.5, .major_step = 1, .label_step = 1,
                  .label = [](double v) { return std::to_string(int(v)); }, .font = numeral_font(11),
                  .paper = Colour{30, 30, 32}});
    });
    add("tuning meter", 70, 40, [](cairo_t* cr, double, double) {
        face(cr, 70, 40, case_black);
        // The scale's pivot at (35, 52) lies below the 40-pixel cell, so only the upper part of
        // the needle is visible, as in a meter with a hidden axis.
        const gauge::NonlinearityPoint meter[] = {{17, 16, -150, {}}, {35, 10, 0, {}}, {53, 16, 150, {}}};
        const ArcScale scale({35, 52}, meter);
        tuning_meter(cr, {8, 6, 54, 28}, scale, -150, 150, 30, 40);
        Canvas needle_image(34, 10);
        pointer(needle_image.cr(), pixel_centre(2, 5), {.length = 31, .width = 2.4});
        // The bearing comes from the same scale the meter was drawn with, so the needle and its
        // marks cannot disagree. A value of -40 leaves it a little left of the middle.
        turned(cr, needle_image, {2, 5}, scale.pivot(), scale.bearing_deg(-40));
    });
    add("fine-tuning dial, pointer", 70, 70, [](cairo_t* cr, double w, double h) {
        face(cr, w, h, panel_green);
        fine_tuning_dial(cr, {w / 2, h / 2}, 22, caption_font(7));
        // The knob covers the middle of the dial, leaving the ring between radius 15 and 22 in
        // view.
        knob(cr, {w / 2, h / 2}, 15, case_black, 18, 0.0);
        Canvas pointer_image(9, 4);
        index_triangle(pointer_image.cr(), {8.5, 2}, 90, 8, 4, mark_white, case_black);
        // The small pointer turns about a point 14 pixels from the knob's centre on bearing 144,
        // not about the centre itself. That is one pixel inside the rim, and its tip points
        // outwards from there.
        turned(cr, pointer_image, {0, 2}, polar({w / 2, h / 2}, 144, 14), 144);
    });
    add("grip 54, selector 63", 130, 66, [](cairo_t* cr, double, double h) {
        face(cr, 130, h, panel_green);
        knob(cr, {30, 33}, 26, case_black, 28);
        switch_knob(cr, {96, 33}, 30, 300);
    });
    add("nameplate", 68, 30, [](cairo_t* cr, double w, double h) {
        nameplate(cr, {0, 0, w, h}, "АРК  Б … Д", caption_font(10));
    });
    add("drum window 1 _ _ . _ _ 0", 110, 40, [](cairo_t* cr, double w, double h) {
        face(cr, w, h, {48, 48, 50});
        // The cell widths add up to 74, the width of the window passed below; a change to one
        // needs a change to the other.
        const DrumWindowCell cells[] = {{12, "1"}, {11, ""}, {11, ""}, {6, "."}, {11, ""}, {11, ""}, {12, "0"}};
        drum_window(cr, {12, 8, 74, 24}, cells, numeral_font(16));
    });
    for (const bool vertical : {false, true}) {
        // Width and height change places for the upright switches, and so do the end positions:
        // left and right become down and up.
        const int bw = vertical ? 16 : 34, bh = vertical ? 34 : 16;
        const TogglePosition positions[] = {vertical ? TogglePosition::down : TogglePosition::left,
                                            TogglePosition::centre,
                                            vertical ? TogglePosition::up : TogglePosition::right};
        // The cell holds three columns and two rows with gaps of 4: 110 x 36 for the flat switches
        // and 56 x 72 for the upright ones. The lambda copies the sizes and the position array,
        // which are gone by the time it runs.
        add(std::string(vertical ? "toggles 16x34" : "toggles 34x16") + " + highlights", 3 * bw + 8, 2 * bh + 4,
            [=](cairo_t* cr, double, double) {
                for (int k = 0; k < 3; ++k) {
                    // Column k starts at k * (bw + 4). With bw = 34 the middle switch is centred
                    // at 38 + 17 = 55.
                    const Point c{k * (bw + 4) + bw / 2.0, bh / 2.0};
                    cairo_rectangle(cr, c.x - bw / 2.0, 0, bw, bh);
                    set_source(cr, panel_green);
                    cairo_fill(cr);
                    toggle_switch(cr, c, 15, positions[k]);
                    // Below: the same with its highlight overlay drawn over it.
                    const Point below{c.x, c.y + bh + 4};
                    cairo_rectangle(cr, below.x - bw / 2.0, bh + 4, bw, bh);
                    set_source(cr, panel_green);
                    cairo_fill(cr);
                    toggle_switch(cr, below, 15, positions[k]);
                    // The overlay goes over a freshly drawn switch in the same position, so it can
                    // be compared with the plain one above it.
                    toggle_highlight(cr, below, 15, positions[k]);
                }
            });
    }
    // The dark and lit states of each colour stand one above the other, at the size of the
    // smallest lamps.
    add("small lamps 9 px dark / lit", 60, 30, [](cairo_t* cr, double, double) {
        face(cr, 60, 30, ink_black);
        double x = 10;
        for (Colour c : {lamp_red, lamp_amber, lamp_green}) {
            lamp(cr, {x, 8}, 4.5, c, false);
            lamp(cr, {x, 22}, 4.5, c, true);
            x += 20;
        }
    });
    // At 4 bits all three colours, dark and lit, have to share 15 palette entries, a hard test for
    // the shading.
    at_4_bits();

    // Moving parts.
    add("compass card", 130, 130, [](cairo_t* cr, double w, double h) {
        card(cr, {.centre = {w / 2, h / 2}, .radius = 62, .label = compass_label, .font = numeral_font(15),
                  .paper = dial_black});
    });
    add("latitude drum 35°/10 ccw", 130, 130, [](cairo_t* cr, double w, double h) {
        // 90 units at 3.5 degrees cover 315 degrees, which leaves a gap between the last value and
        // the first. This card runs anticlockwise, unlike the compass card before it.
        card(cr, {.centre = {w / 2, h / 2}, .radius = 62, .degrees_per_unit = 3.5, .clockwise = false, .first = 0,
                  .last = 90, .minor_step = 2, .major_step = 10, .label_step = 10,
                  .label = [](double v) { return std::to_string(int(v)); }, .font = numeral_font(14),
                  .paper = Colour{30, 30, 32}});
    });
    add("heading tape", 220, 55, [](cairo_t* cr, double w, double h) {
        // Value 0 lies at x = 100 and a unit takes 2.5 pixels, so the 220-pixel strip runs from
        // -40 to 48. Labels at every 30 units fall at x = 25, 100 and 175.
        tape(cr, {.area = {0, 0, w, h}, .x0 = 100, .value_at_x0 = 0, .px_per_unit = 2.5, .minor_step = 2,
                  .major_step = 10, .label_step = 30, .label = compass_label, .font = numeral_font(16),
                  .paper = dial_black});
    });
    add("digit drum + shade", 40, 110, [](cairo_t* cr, double w, double h) {
        // Five digits at 22 pixels each fill the height of 110. The shaded stretch from 33 to 77
        // takes in the whole middle digit and half of each neighbour.
        const std::string digits[] = {"7", "8", "9", "0", "1"};
        drum_strip(cr, {0, 0, w, h}, digits, 22, numeral_font(18), mark_white, dial_black);
        drum_shade(cr, {0, 33, w, 44});
        // The half-pixel offset puts the 1-pixel outline squarely on one row or column of pixels;
        // on whole coordinates it would blur over two.
        cairo_rectangle(cr, 0.5, 33.5, w - 1, 43);
        set_source(cr, {200, 60, 40});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });

    // Controls.
    add("knobs", 130, 60, [](cairo_t* cr, double, double h) {
        face(cr, 130, h, panel_green);
        // The first knob takes the defaults for everything after its radius; the second gives its
        // own colour and further settings.
        knob(cr, {30, 30}, 22);
        knob(cr, {90, 30}, 22, {60, 60, 62}, 18, 300.0);
    });
    for (double b : {315.0, 0.0, 45.0})
        add("switch knob " + std::to_string(int(b)), 50, 50, [b](cairo_t* cr, double w, double h) {
            face(cr, w, h, panel_green);
            switch_knob(cr, {w / 2, h / 2}, 19, b);
        });
    for (auto [pos, name] : {std::pair{TogglePosition::up, "up"}, {TogglePosition::centre, "centre"},
                             {TogglePosition::down, "down"}, {TogglePosition::left, "left"},
                             {TogglePosition::right, "right"}})
        add("toggle " + std::string(name), 50, 60, [pos = pos](cairo_t* cr, double w, double h) {
            face(cr, w, h, panel_green);
            toggle_switch(cr, {w / 2, h / 2}, 24, pos);
        });
    for (int state = 0; state < 4; ++state)
        add(std::string(state & 1 ? "pressed" : "up") + (state & 2 ? " lit" : " dark"), 50, 40,
            [state](cairo_t* cr, double w, double h) {
                face(cr, w, h, case_black);
                push_button(cr, {4, 6, w - 8, h - 12}, {250, 170, 40}, state & 1, state & 2, "АП");
            });
    add("lamps dark / lit", 200, 60, [](cairo_t* cr, double, double h) {
        face(cr, 200, h, {60, 60, 62});
        double x = 16;
        // Lamps stand 38 pixels apart from x = 16, so the fifth is at 168 and ends at 180 of 200
        // pixels.
        for (Colour c : {lamp_white, lamp_blue, lamp_amber, lamp_red, lamp_green}) {
            lamp(cr, {x, 15}, 12, c, false);
            lamp(cr, {x, 44}, 12, c, true);
            x += 38;
        }
    });
    at_4_bits();
    return out;
}

// The quantised cell as cairo pixels, pure black as a checker board.
cairo_surface_t* as_surface(const IndexedImage& q) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, q.width, q.height);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) {
            // Holes are recognised by index, not colour. The checker squares are 4 pixels wide and
            // switch with the parity of the column and row of squares.
            const bool hole = q.pixels[std::size_t(y) * q.width + x] == 0;
            const Colour v = q.at(x, y);
            const std::uint32_t checker = ((x / 4 + y / 4) % 2) ? 0x909090 : 0xB0B0B0;
            px[y * stride + x] = hole ? checker : std::uint32_t(v.r) << 16 | v.g << 8 | v.b;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// Works in two passes: the first only places the cells, because the sheet's height is known once
// the last row is full, and the second paints them. Returns 2 for wrong arguments, 1 for a failure
// while painting or writing, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: paint_contact_sheet OUT.png [OUT_2X.png]\n";
        return 2;
    }
    try {
        // The placements below keep pointers into this vector, so it must not change until the
        // sheet is painted.
        const std::vector<Cell> all = cells();
        constexpr int sheet_width = 760, margin = 8, caption_height = 14;
        // Cells flow left to right in rows.
        struct Placed {
            const Cell* cell;
            int x, y;
        };
        std::vector<Placed> placed;
        const Font caption_face{"DejaVu Sans", 8, false, 1};
        // Measuring text needs a cairo context, and the sheet's own does not exist yet; a single
        // pixel is enough, as nothing is drawn on it.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* measuring = cairo_create(scratch);
        int x = margin, y = margin, row_height = 0;
        for (const Cell& c : all) {
            // A slot as wide as the cell or its caption, the cell in its middle.
            const int slot = std::max(c.width, int(measure(measuring, c.caption, caption_face).width) + 6);
            // A slot that would cross the right margin starts a new row, below the tallest cell of
            // the finished one and its caption. After a first row 110 high, y goes from 8 to 8 +
            // 110 + 14 + 8 = 140.
            if (x + slot > sheet_width - margin) x = margin, y += row_height + caption_height + margin, row_height = 0;
            placed.push_back({&c, x + (slot - c.width) / 2, y});
            x += slot + margin;
            row_height = std::max(row_height, c.height);
        }
        cairo_destroy(measuring);
        cairo_surface_destroy(scratch);
        // The last row was never closed by a wrap, so its height and caption are added here.
        const int sheet_height = y + row_height + caption_height + margin;

        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet_width, sheet_height);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.22, 0.22, 0.24);
        cairo_paint(cr);
        for (const Placed& p : placed) {
            // A fresh canvas for every cell, so no font option, clip or recorded lettering carries
            // over to the next one.
            Canvas canvas(p.cell->width, p.cell->height);
            p.cell->draw(canvas.cr(), p.cell->width, p.cell->height);
            cairo_surface_t* cell = as_surface(quantise(canvas, p.cell->bits));
            cairo_set_source_surface(cr, cell, p.x, p.y);
            cairo_paint(cr);
            // The context still holds its own reference to the cell as its source, so giving up
            // ours here does not pull the surface from under it.
            cairo_surface_destroy(cell);
            // Captions are drawn straight on the sheet and never quantised. Their centre is 7
            // pixels below the cell, the middle of the 14 reserved for them.
            text(cr, p.cell->caption, {p.x + p.cell->width / 2.0, p.y + p.cell->height + 7.0},
                 caption_face, {220, 220, 220});
        }
        cairo_destroy(cr);
        if (cairo_surface_write_to_png(sheet, argv[1]) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
        if (argc == 3) {
            cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * sheet_width, 2 * sheet_height);
            cairo_t* c2 = cairo_create(big);
            cairo_scale(c2, 2, 2);
            cairo_set_source_surface(c2, sheet, 0, 0);
            // Nearest turns each pixel into a clean 2 x 2 block, so the larger sheet shows the
            // same pixels enlarged, not smoothed.
            cairo_pattern_set_filter(cairo_get_source(c2), CAIRO_FILTER_NEAREST);
            cairo_paint(c2);
            cairo_destroy(c2);
            if (cairo_surface_write_to_png(big, argv[2]) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error(std::string("cannot write ") + argv[2]);
            cairo_surface_destroy(big);
        }
        cairo_surface_destroy(sheet);
    } catch (const std::exception& e) {
        // Covers the exceptions from painting and quantising as well as the failed writes; the
        // message goes to standard error.
        std::cerr << "paint_contact_sheet: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
