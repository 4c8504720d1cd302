// paint: the library of instrument parts that every painter draws with.
//
// Every part draws with cairo on a cairo_t (a painter's canvas: `canvas.cr()`), anti-aliased,
// in the canvas's pixel coordinates, and leaves the cairo state as it found it. Parts are lit
// from the upper left: highlights on surfaces that face up and left, shadows on those that face
// down and right, shadows cast towards the lower right. Parts that turn (needles, hubs on a
// needle, cards, drums) carry no light of their own that would turn with them.
//
// Pixels and transparency: a pixel is the square [x, x+1) x [y, y+1); `pixel_centre(x, y)` is
// where a calibration point or a pivot named by pixel lies. Pure black (0,0,0) is the colour
// the host does not draw; parts paint near-black where they must show dark (`ink_black`). The
// artwork generator keeps a pixel that is at least half covered, in its own colour, and drops
// the rest: a part that may stand over nothing (a needle, a lamp on an icon) blends its
// anti-aliased edges into an opaque edge colour instead of into transparency, so its edges stay
// smooth after that cut.
//
// Parts, in the order of this file:
//   canvas        Canvas (a bitmap's painting surface), IndexedImage, quantise (the cut every
//                 bitmap goes through): the vocabulary the artwork generator shares
//   geometry      Point, Rect, pixel_centre, polar, bearing_deg; circle_path,
//                 rounded_rect_path, disc, rounded_border
//   colours       Colour, mix, lighter/darker, the standard paints (dial_black, mark_white, ...)
//   text          Font (PT Sans Narrow, PT Sans Caption, osifont, DejaVu), measure, text,
//                 text_along (on a line at any angle), text_on_arc, legible_size_px
//   cases         plate (flange or panel sheet), bezel, recess_shadow, screw
//   dials         ArcScale / LineScale from a needle's NonlinearityPoint table; marks and
//                 numerals placed from them, numerals kept clear of the needle at rest
//   needles       needle (smooth taper, optional tail or a gap at the pivot), bar_needle (bar and
//                 thin tip), hub (symmetric, or lit when it stands still)
//   the family    round_case, dial_disc, dial_face (case + face + recess shadow), pointer (the
//                 white needle), hub_cap (on a needle image), face_cap (painted on the face)
//   moving parts  card (rotating card or drum: compass card, latitude drum), tape (horizontal
//                 strip with ticks and labels), drum_strip (digit drum for a moving image),
//                 drum_shade (the cylinder's shade over a drum window)
//   hands, windows broad_hand, index_triangle (whole when turned), window_frame, drum_window
//                 (printed digits and decimal point), nameplate (engraved), tuning_meter,
//                 fine_tuning_dial
//   controls      knob (fluted grip, optional pointer), switch_knob (bar knob at a bearing),
//                 toggle_switch (up / centre / down, left / right) and toggle_highlight,
//                 push_button, lamp (any size, distinct at 4 bits)
//
// paint/contact_sheet.cpp paints every part in every state into the build's
// paint/contact_sheet.png (and contact_sheet_2x.png): look there before choosing.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gauge.h"
#include "framework/needle_angle.h"

namespace paint {

struct Colour;
struct PaintedLettering;

// ---------------------------------------------------------------------------------------------
// Canvas and the cut. A bitmap is painted on a Canvas of its exact size, which starts
// transparent, and then cut to a palette by `quantise`: a pixel at least half covered keeps its
// own colour (exact black moved to near-black, so that it shows); every other pixel becomes
// pure black (0,0,0), the colour the host leaves undrawn. Edges are decided by coverage, never
// blended towards black. The artwork generator writes the cut image as the module's .bmp; the
// contact sheet and the tests look at the same image.

class Canvas {
public:
    Canvas(int width, int height);   // throws if cairo cannot make the surface
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    // Premultiplied ARGB32, as cairo leaves it.
    cairo_surface_t* surface() const { return surface_; }

    void set_colour(Colour colour, double alpha = 1);
    // Fills the current path (and clears it) with transparency.
    void fill_transparent();

    // Every text drawn on this canvas so far, in the order drawn.
    const std::vector<PaintedLettering>& lettering() const { return lettering_; }
    // With false, texts are measured and recorded but not drawn: what lies under the lettering.
    void set_lettering_drawn(bool drawn) { lettering_drawn_ = drawn; }
    bool lettering_drawn() const { return lettering_drawn_; }
    // The canvas that `cr` paints, or null for a cairo context of no canvas.
    static Canvas* of(cairo_t* cr);
    void record_lettering(PaintedLettering lettering);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<PaintedLettering> lettering_;
    bool lettering_drawn_ = true;
};

struct IndexedImage {
    int width = 0, height = 0;
    int bits = 8;                        // 8 or 4
    std::vector<Colour> palette;         // at most 2^bits entries; entry 0 is (0,0,0)
    std::vector<std::uint8_t> pixels;    // palette indexes, top row first
    // The capitals of the smallest lettering painted on it, pixels tall; 0 without lettering.
    double smallest_lettering_px = 0;
    Colour at(int x, int y) const;
    bool undrawn(int x, int y) const { return pixels[std::size_t(y) * width + x] == 0; }
};

// The cut: pixels less than half covered become entry 0, (0,0,0), the only black in the
// palette; every other pixel gets its own colour, reduced to the rest of the palette by median
// cut when there are more colours than entries. The same canvas gives the same image on every
// run. `bits` is 8 or 4 (anything else throws).
IndexedImage quantise(const Canvas& canvas, int bits);

// ---------------------------------------------------------------------------------------------
// Geometry. Bearings are degrees clockwise from straight up on the screen (y grows downwards);
// angles of text and lines are degrees clockwise from the +x axis, as cairo turns.

struct Point {
    double x = 0, y = 0;
};

// Lettering as a canvas records it: every text the parts draw, its ink box on the canvas (four
// corners, turned with the text) and the height of its capitals in canvas pixels, so that the
// artwork generator can record the smallest lettering beside the bitmap and the art tests can
// look at what lies under each caption.
struct PaintedLettering {
    std::string text;
    std::array<Point, 4> box_corners;
    double cap_height_px = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    Point centre() const { return {x + width / 2, y + height / 2}; }
};

Point pixel_centre(double x, double y);
Point pixel_centre(gauge::PixelPoint p);
Point polar(Point centre, double bearing_deg, double radius);
double bearing_deg(Point from, Point to);
double distance(Point a, Point b);

// Paths (added to the current path, for the painter to fill or stroke), and the plain shapes
// made of them.
void circle_path(cairo_t* cr, Point centre, double radius);
void rounded_rect_path(cairo_t* cr, Rect area, double corner_radius);
// A filled disc, flat, in one colour (a face, a mask, a window).
void disc(cairo_t* cr, Point centre, double radius, Colour colour);
// A line of `width` just inside the edge of a rounded rectangle (a painted border).
void rounded_border(cairo_t* cr, Rect area, double corner_radius, double width, Colour colour);

// ---------------------------------------------------------------------------------------------
// Colours.

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    auto operator<=>(const Colour&) const = default;
};

// `t` of the way from a to b.
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);   // towards white
Colour darker(Colour c, double t);    // towards black, never reaching pure black
void set_source(cairo_t* cr, Colour c, double alpha = 1);

inline constexpr Colour transparent_black{0, 0, 0};  // not drawn by the host (after the cut)
inline constexpr Colour near_black{1, 1, 1};        // the blackest colour that shows
inline constexpr Colour ink_black{12, 12, 13};      // the darkest paint that still shows
inline constexpr Colour dial_black{20, 20, 22};     // a Soviet dial's matt black face
inline constexpr Colour mark_white{238, 238, 230};  // marks and needles
inline constexpr Colour letter_white{214, 214, 205};// captions, a little softer than marks
inline constexpr Colour case_black{36, 36, 38};     // instrument case and flange
inline constexpr Colour steel{150, 152, 152};       // turned bezels, screws
inline constexpr Colour bezel_black{70, 70, 72};    // the family's black-painted bezel
inline constexpr Colour cap_black{32, 32, 34};      // the family's hub cap
inline constexpr Colour panel_green{66, 114, 118};  // the cockpit's blue-green panel sheet
inline constexpr Colour lamp_red{232, 40, 32}, lamp_amber{255, 160, 20}, lamp_green{60, 220, 80},
    lamp_blue{40, 90, 255}, lamp_white{240, 240, 232};

// ---------------------------------------------------------------------------------------------
// Text. Fonts come from fontconfig with Russian coverage required; a text with a character the
// font lacks throws, naming the font file and the character. Outlines are unhinted, so the same
// font files give the same pixels.

struct Font {
    std::string family = "PT Sans Narrow";
    double size_px = 10;   // em size in canvas pixels
    bool bold = true;
    double width = 1;      // horizontal scale of the letters; below 1 narrows them
};

// The faces the dials use, by their job (size them with `legible_size_px`):
//   numerals: PT Sans Narrow Bold, thick, plain and narrow enough for crowded dials;
//   captions: PT Sans Caption Bold, the words on dials and panels, open at small sizes;
//   drafting: osifont (ISO 3098 lettering), thin, for large captions and type labels.
Font numeral_font(double size_px);
Font caption_font(double size_px);
Font drafting_font(double size_px);

struct TextBox {
    double width = 0, height = 0;   // of the ink
};

TextBox measure(cairo_t* cr, std::string_view text, const Font& font);
// The em size that gives capitals (and numerals) at least `min_drawn_cap_px` pixels tall when
// a bitmap `bitmap_px` wide is drawn `drawn_px` wide; at least `size_px` of the font as given.
double legible_size_px(const Font& font, double bitmap_px, double drawn_px, double min_drawn_cap_px = 5.5);
// Text centred on `centre` (the middle of its ink box), upright.
void text(cairo_t* cr, std::string_view text, Point centre, const Font& font, Colour colour);
// Text along a line through `centre` at `angle_deg` (clockwise from +x: 0 reads left to right,
// -90 reads upwards), centred on it.
void text_along(cairo_t* cr, std::string_view text, Point centre, double angle_deg, const Font& font,
                Colour colour);
// Letters stacked one above another down a vertical line, centred on `centre`.
void text_stacked(cairo_t* cr, std::string_view text, Point centre, const Font& font, Colour colour,
                  double line_gap_px = 1);

enum class ArcReading {
    clockwise_tops_out,        // text over the centre: reads clockwise, tops of letters outwards
    anticlockwise_feet_out,    // text under the centre: reads left to right, feet outwards
};
// Text on a circle of `radius` round `centre`, the baseline on the circle, centred on `bearing_deg`.
void text_on_arc(cairo_t* cr, std::string_view text, Point centre, double radius, double bearing_deg,
                 const Font& font, Colour colour, ArcReading reading = ArcReading::clockwise_tops_out);

// ---------------------------------------------------------------------------------------------
// Cases.

// A flat plate with rounded corners and a bevelled edge, catching the light on its upper and
// left edges: an instrument's square flange, a panel sheet, a control box.
void plate(cairo_t* cr, Rect area, double corner_radius, Colour colour, double bevel_px = 1.5);
// A turned ring between two radii: its outer slope lit at the upper left, its inner slope at the
// lower right, a dark lip where it meets the opening.
void bezel(cairo_t* cr, Point centre, double outer_radius, double inner_radius, Colour metal = steel);
// The bezel's shadow on the face below it: a soft crescent inside a round opening, deepest at
// the upper left. Paint it on the face, after the face and before marks.
void recess_shadow(cairo_t* cr, Point centre, double radius, double depth_px = 3, double strength = 0.6);
// A slotted screw head in its countersink, the slot at `slot_bearing_deg`.
void screw(cairo_t* cr, Point centre, double radius, double slot_bearing_deg = 45, Colour metal = steel);

// ---------------------------------------------------------------------------------------------
// Dials. A scale is made from the very table the needle uses, so that a needle at any value
// points through the mark painted for that value: an ArcScale turns a value into the bearing
// the host's needle takes (clockwise from entry to entry, tables in either order, several turns
// accumulated); a LineScale turns a value into a point on the polyline through the table's
// points (for scales drawn straight: tapes, strips, the marks a moving image passes).

class ArcScale {
public:
    ArcScale(gauge::PixelPoint pivot, std::span<const gauge::NonlinearityPoint> table);
    Point pivot() const { return pivot_; }
    // The needle's direction for `value`, in [0, 360); ends as the host clamps them.
    double bearing_deg(double value) const;
    Point at(double value, double radius) const { return polar(pivot_, bearing_deg(value), radius); }

private:
    Point pivot_;
    gauge::NeedleScale needle_;
};

class LineScale {
public:
    explicit LineScale(std::span<const gauge::NonlinearityPoint> table);
    Point at(double value) const;
    // The direction of the line at `value`, degrees clockwise from +x.
    double direction_deg(double value) const;

private:
    std::vector<gauge::NonlinearityPoint> points_;   // ascending values
};

struct MarkStyle {
    double outer_radius = 60;   // arc scales: where the mark ends outwards
    double length = 6;
    double width = 1.6;
    Colour colour = mark_white;
};

// One mark per value along the needle's ray.
void arc_marks(cairo_t* cr, const ArcScale& scale, std::span<const double> values, const MarkStyle& style);
// Marks from `first` to `last` (inclusive) every `step`.
void arc_marks_every(cairo_t* cr, const ArcScale& scale, double first, double last, double step,
                     const MarkStyle& style);
// Line scales: a mark across the line at each value, from `offset` to `offset + length` pixels
// to the left of the line's direction (negative offsets: to the right).
void line_marks(cairo_t* cr, const LineScale& scale, std::span<const double> values, double offset,
                const MarkStyle& style);

struct Numeral {
    double value = 0;
    std::string text;
};

// Where a needle at rest lies, so that numerals keep clear of it: from the pivot out to
// `length` at the bearing of `value`, `half_width` either side.
struct RestingNeedle {
    double value = 0;
    double length = 60;
    double half_width = 3;
};

struct NumeralStyle {
    Font font = numeral_font(9);
    Colour colour = mark_white;
    double inner_edge_radius = 50;   // upright numerals: the nearest ink keeps inside this radius
    double gap_px = 1.5;             // least space between neighbours
    std::optional<RestingNeedle> resting_needle;
};

// Where each numeral's ink centre goes: upright inside the marks on the ray of its value, moved
// apart where neighbours would touch, and turned along the arc, away from the rest of the scale,
// until the resting needle does not cover it.
std::vector<Point> place_arc_numerals(cairo_t* cr, const ArcScale& scale, std::span<const Numeral> numerals,
                                      const NumeralStyle& style);
void arc_numerals(cairo_t* cr, const ArcScale& scale, std::span<const Numeral> numerals, const NumeralStyle& style);
// Line scales: upright numerals centred `offset` pixels to the left of the line at each value.
void line_numerals(cairo_t* cr, const LineScale& scale, std::span<const Numeral> numerals, double offset,
                   const Font& font, Colour colour);

// ---------------------------------------------------------------------------------------------
// Needles. Drawn pointing along +x from the pivot, as the host expects them; the host turns the
// image, so nothing in it may show a light direction.

struct NeedleStyle {
    double length = 60;           // pivot to tip
    double base_width = 7;        // where the taper starts
    double tip_width = 1.6;       // at the tip (0: pointed)
    double taper_from = 12;       // distance from the pivot where the taper starts
    double tail_length = 0;       // behind the pivot
    double tail_width = 4;
    Colour colour = mark_white;
    Colour edge = ink_black;      // the opaque rim the anti-aliased edge blends into
    double start = 0;             // where the body begins, from the pivot (without a tail)
};

void needle(cairo_t* cr, Point pivot, const NeedleStyle& style);

// A needle of two straight widths: a bar from `start` (negative: behind the pivot) to `bar_end`,
// then a thinner tip on to `length`, all measured from the pivot along +x.
struct BarNeedleStyle {
    double start = 0;
    double bar_end = 40;
    double bar_width = 7;
    double length = 60;
    double tip_width = 3;
    Colour colour = mark_white;
    Colour edge = ink_black;      // as for NeedleStyle
};

void bar_needle(cairo_t* cr, Point pivot, const BarNeedleStyle& style);

enum class HubShading {
    symmetric,   // on a needle image: shading the same in every direction, so it may turn
    lit,         // standing still (painted on the face, or its own element): lit from the upper left
};
// A round hub: a domed cap with a ring at its rim and a dark centre screw.
void hub(cairo_t* cr, Point centre, double radius, Colour colour, HubShading shading);

// ---------------------------------------------------------------------------------------------
// The instrument family. Every round instrument is painted with these, so that the panel's
// instruments look made by one factory: a black case with a black-painted bezel, a matt black
// face sunk below it, white pointers and one black hub cap. (The parts above stay for what the
// family does not cover: moving cards, controls, odd needles.)
//
// A round dial, case to cap:
//   dial_face(cr, {.centre = pivot, .outer_radius = 147, .opening_radius = 140});
//   ...marks and numerals...
//   face_cap(cr, pivot, 9);                    // only if the needle image has no room for hub_cap
// and its needle image:
//   pointer(cr, pivot_in_image, {.length = 120, .width = 6});
//   hub_cap(cr, pivot_in_image, 9);            // where the image reaches 9 px round the pivot

// A round instrument's case: the black bezel between `outer_radius` and `opening_radius`, and,
// with `flange`, the square black flange behind it with a screw in each corner.
struct RoundCase {
    Point centre;
    double outer_radius = 60;     // the bezel's outside
    double opening_radius = 52;   // the face shows inside this
    std::optional<Rect> flange;   // usually the whole bitmap: {0, 0, width, height}
};
void round_case(cairo_t* cr, const RoundCase& instrument);
// The face inside a case's opening: a flat disc of `face` and the bezel's recess shadow on it
// (for a dial whose case is a bitmap of its own).
void dial_disc(cairo_t* cr, Point centre, double radius, Colour face = dial_black);
// The dial-face recipe in one: round_case, then dial_disc in its opening. Marks, numerals and
// captions go on top.
void dial_face(cairo_t* cr, const RoundCase& instrument, Colour face = dial_black);

// The family's needle: a white bar of `width` from the pivot, narrowing over its outer part to
// a rounded tip about a third as wide (1.8 px at least, so that it stays whole when the host
// turns it), with a tail behind the pivot (ending in a counterweight disc or ring: a long hand,
// an airspeed needle) or a gap in front of it.
struct PointerStyle {
    double length = 60;        // pivot to tip
    double width = 6;          // of the bar
    double tail_length = 0;    // behind the pivot
    double tail_width = 6;     // at the tail's end
    double start = 0;          // > 0: the body begins this far out (over a face_cap; no tail)
    Colour edge = dial_black;  // the opaque rim its edge blends into: the face's colour
    double counterweight_radius = 0;    // > 0: a counterweight at the tail's end (needs tail_length)
    bool counterweight_ring = false;    // the counterweight a ring rather than a disc
    Colour counterweight = cap_black;   // its colour
};
void pointer(cairo_t* cr, Point pivot, const PointerStyle& style);

// The family's hub cap on a needle image: black, its shading the same in every direction so
// that it turns with the needle. Paint it after the pointer; it needs the image to reach
// `radius` round the pivot on every side.
void hub_cap(cairo_t* cr, Point centre, double radius);
// The same cap painted on the face under a needle whose image has no room for hub_cap: lit
// from the upper left, with its shadow on the face, so that it reads as a cap. Paint it last
// on the face; the needle should start at its rim (`PointerStyle::start`).
void face_cap(cairo_t* cr, Point centre, double radius);

// ---------------------------------------------------------------------------------------------
// Hands, indices and windows: the family's other moving pointers, and the windows and plates of
// radios and control boxes.

// The family's broad short hand (an altimeter's hand for the larger unit): white, widest at
// 45 % of its length, narrowing to a rounded point; drawn along +x from the pivot like `pointer`,
// with `hub_cap` over the pivot.
struct BroadHandStyle {
    double length = 40;        // pivot to tip
    double width = 10;         // at the widest
    double tail_length = 0;    // behind the pivot
    Colour edge = dial_black;  // as for PointerStyle
};
void broad_hand(cairo_t* cr, Point pivot, const BroadHandStyle& style);

// A triangular index with its point at `tip`, pointing at `bearing_deg`: `length` from base to
// point and `base_width` across, 4 px each at least. Its rim of `edge` has round joins, so that
// the point keeps a pixel's width: cut and turned by the host at 1:1 it stays whole. On a needle
// image the bearing is 90 (pointing along the needle) or 270 (back towards the pivot).
void index_triangle(cairo_t* cr, Point tip, double bearing_deg, double length, double base_width,
                    Colour colour = mark_white, Colour edge = dial_black);

// A bevelled frame `frame_px` wide round a window (the window itself is not painted): raised,
// lit along its upper and left edges, its inner wall catching the light at the lower right;
// with `shadow_px`, the frame's shadow falls into the window along its top and left edges (paint
// it over what shows there: a disc, a drum, a meter).
void window_frame(cairo_t* cr, Rect window, double corner_radius, double frame_px, Colour colour = case_black,
                  double shadow_px = 2);

// A drum window of cells side by side, left to right: a cell with `printed` text shows it fixed
// on the face (white on dial black; "." is a decimal point on the baseline); a cell without is
// left clear, for a drum seen through it. The drum's shade lies over the whole window, in a frame.
struct DrumWindowCell {
    double width = 10;
    std::string printed;
};
void drum_window(cairo_t* cr, Rect window, std::span<const DrumWindowCell> cells, const Font& font,
                 double frame_px = 2);

// An engraved nameplate: a small plate with `caption` cut into it and filled with `ink`.
void nameplate(cairo_t* cr, Rect area, std::string_view caption, const Font& font, Colour plate_colour = case_black,
               Colour ink = letter_white);

// A small tuning meter's face: a cream card in `area` with marks every `step` from `first` to
// `last` on the meter needle's own scale, ending at `outer_radius`, under a framed glass.
void tuning_meter(cairo_t* cr, Rect area, const ArcScale& scale, double first, double last, double step,
                  double outer_radius);

// A fine-tuning dial round a knob: ten divisions, 0 at the top rising clockwise, a numeral
// outside each of `radius`, half divisions between. Its pointer is an `index_triangle` image.
void fine_tuning_dial(cairo_t* cr, Point centre, double radius, const Font& font, Colour ink = letter_white);

// ---------------------------------------------------------------------------------------------
// Moving parts.

// A round card or drum face: ticks round the rim and labels inside them, upright towards the
// rim (tops outwards). Value 0 at the top; values rise clockwise (a compass card) or
// anticlockwise, `degrees_per_unit` apart.
struct CardSpec {
    Point centre;
    double radius = 100;              // outer end of the ticks
    double degrees_per_unit = 1;
    bool clockwise = true;
    double first = 0, last = 359;     // values ticked and labelled
    double minor_step = 5, major_step = 10, label_step = 30;
    double minor_length = 5, major_length = 9, tick_width = 1.4;
    std::function<std::string(double)> label;   // text at each label step ("" for none)
    Font font = numeral_font(18);
    double label_gap = 2;             // between the ticks' inner ends and the labels' tops
    Colour ink = mark_white;
    std::optional<Colour> paper;      // fills the disc under the ticks when set
};
void card(cairo_t* cr, const CardSpec& spec);
// The labels of a compass card every 30 degrees: С at 0, Ю at 180, tens of degrees elsewhere.
std::string compass_label(double heading_deg);

// A horizontal tape: `value_at_x0` lies at x = `x0`, `px_per_unit` further right per unit; ticks
// hang from the top edge (and from the bottom if `both_edges`), labels under the major ticks.
struct TapeSpec {
    Rect area;
    double x0 = 0, value_at_x0 = 0, px_per_unit = 1;
    double minor_step = 2, major_step = 10, label_step = 30;
    double minor_length = 5, major_length = 10, tick_width = 1.4;
    bool both_edges = false;
    std::function<std::string(double)> label;
    Font font = numeral_font(16);
    Colour ink = mark_white;
    std::optional<Colour> paper;
};
void tape(cairo_t* cr, const TapeSpec& spec);

// A digit drum's strip for a moving image: labels one under another, `pitch` pixels apart,
// the first centred at `area.y + pitch / 2`, on the drum's paper.
void drum_strip(cairo_t* cr, Rect area, std::span<const std::string> labels, double pitch, const Font& font,
                Colour ink = mark_white, Colour paper = dial_black);
// A cylinder's shade for a drum seen through a window: darkening towards the top and bottom
// edges, a soft highlight just above the middle. Paint it over a drum, or on an overlay.
void drum_shade(cairo_t* cr, Rect window, double strength = 0.7);

// ---------------------------------------------------------------------------------------------
// Controls.

// A fluted knob seen from the front, lit from the upper left; with `pointer_bearing_deg`, a
// white index line on its face.
void knob(cairo_t* cr, Point centre, double radius, Colour body = case_black, int flutes = 24,
          std::optional<double> pointer_bearing_deg = std::nullopt);
// A round switch knob with a raised bar across it, its white end at `bearing_deg`.
void switch_knob(cairo_t* cr, Point centre, double radius, double bearing_deg, Colour body = case_black);

enum class TogglePosition { up, centre, down, left, right };
// A bat-handle toggle switch from the front: hex nut on a round base, the lever leaning
// towards `position` (at centre it points at the viewer). `size` is the base's diameter.
void toggle_switch(cairo_t* cr, Point centre, double size, TogglePosition position, Colour metal = steel);
// The highlight overlay of a toggle in `position` (same centre and size): the lever lit, with a
// glow round it, on nothing, to be drawn over the toggle.
void toggle_highlight(cairo_t* cr, Point centre, double size, TogglePosition position,
                      Colour glow = {255, 232, 150});

// A push button with a rounded square cap, up or pressed, its cap lit from behind or dark;
// `caption` (may be empty) is printed on the cap, glowing when lit.
void push_button(cairo_t* cr, Rect area, Colour cap, bool pressed, bool lit, std::string_view caption = {},
                 const Font& font = caption_font(8));

// A signal lamp: a metal ring round a domed lens of `colour`, glowing when lit, dark tinted
// glass when not.
void lamp(cairo_t* cr, Point centre, double radius, Colour colour, bool lit);

}  // namespace paint
