// The drawing of every element kind, through the host: Testbed gauges rendered alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "host/core/vocabulary_names.h"
#include "host/render/panel_painter.h"
#include "host/render/renderer.h"
#include "host/render/text.h"
#include "host_fixture.h"

namespace {

// Premultiplied ARGB as the renderer leaves it; opaque colours read as 0xFFRRGGBB.
constexpr std::uint32_t clear = 0;
constexpr std::uint32_t grey = 0xFF5A5A5A;
constexpr std::uint32_t white = 0xFFFAFAFA;
constexpr std::uint32_t red = 0xFFDC1E1E;
constexpr std::uint32_t green = 0xFF1EC81E;
constexpr std::uint32_t blue = 0xFF283CDC;
constexpr std::uint32_t yellow = 0xFFE6DC28;

class RenderTest : public HostTest {
protected:
    static render::Image draw(const host::GaugeInstance& gauge, bool smooth = false) {
        render::Options options;
        options.smooth = smooth;
        return render::render_gauge(gauge, options);
    }

    // Every pixel of the box (x0, y0)-(x1, y1) inclusive against `expected`; reports the first
    // few that differ.
    static ::testing::AssertionResult pixels_are(const render::Image& image, int x0, int y0, int x1, int y1,
                                                 const std::function<std::uint32_t(int, int)>& expected) {
        int wrong = 0;
        std::ostringstream report;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (image.at(x, y) == expected(x, y)) continue;
                if (++wrong <= 5)
                    report << " (" << x << "," << y << ") is " << std::hex << image.at(x, y) << " not "
                           << expected(x, y) << std::dec << ";";
            }
        }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ:" << report.str();
    }
};

TEST_F(RenderTest, GaugeAloneIsItsBackgroundsSizeAndClearWhereBlackIsTransparent) {
    auto& gauge = create("f", "Testbed", "frames");
    update();
    const render::Image image = draw(gauge);
    ASSERT_EQ(image.width(), 100);
    ASSERT_EQ(image.height(), 90);
    // The face's black 20 x 20 corner.
    EXPECT_TRUE(pixels_are(image, 0, 0, 21, 21, [](int x, int y) { return x < 20 && y < 20 ? clear : grey; }));
}

TEST_F(RenderTest, SpriteWithoutShiftOrTurnIsCentredOnItsOriginAndCutToItsWindow) {
    auto& gauge = create("f", "Testbed", "frames");
    update();
    const render::Image image = draw(gauge);
    // The 40-pixel texture at 2 texture pixels a pixel spans 20 pixels round the origin
    // (80, 38), columns 70 to 89 and rows 28 to 47, the origin pixel first of the right and
    // lower halves. Its window, 16 pixels square at (72, 30), shows columns 72 to 87 and rows
    // 30 to 45, less its black 4 x 4 top left corner; the face shows everywhere else.
    auto expected = [](int x, int y) {
        const bool in_window = x >= 72 && x <= 87 && y >= 30 && y <= 45 && !(x <= 75 && y <= 33);
        if (!in_window) return grey;
        if (y < 38) return x < 80 ? red : green;
        return x < 80 ? blue : yellow;
    };
    EXPECT_TRUE(pixels_are(image, 66, 24, 93, 51, expected));
}

struct TapeCase {
    double x;
    int left;   // the image's left column on the face
};
void PrintTo(const TapeCase& c, std::ostream* out) { *out << "x " << c.x; }

class TapeTest : public RenderTest, public ::testing::WithParamInterface<TapeCase> {};

// The 20-pixel image (red then green halves) under a 40-pixel window at column 10, x from 0
// to 10: its left edge on the window's left at 0, its right edge on the window's right at 10.
TEST_P(TapeTest, ImageNarrowerThanItsWindowFollowsTheEndRule) {
    auto& gauge = create("f", "Testbed", "frames");
    panel_.set_variable(4001, GetParam().x);
    update();
    const int left = GetParam().left;
    EXPECT_TRUE(pixels_are(draw(gauge), 6, 80, 53, 89, [left](int x, int) {
        if (x < left || x >= left + 20) return grey;
        return x < left + 10 ? red : green;
    })) << "x " << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Cases, TapeTest,
                         ::testing::Values(TapeCase{0, 10}, TapeCase{10, 30}, TapeCase{5, 20},
                                           TapeCase{-3, 10}, TapeCase{25, 30}));

struct DrumCase {
    double y;
    std::uint32_t upper, lower;   // the window's rows 2 to 6 and 7 to 11
};
void PrintTo(const DrumCase& c, std::ostream* out) { *out << "y " << c.y; }

class DrumTest : public RenderTest, public ::testing::WithParamInterface<DrumCase> {};

// Four 10-row bands under a 10-row window, y from 0 to 3: y = k shows band k.
TEST_P(DrumTest, ImageTallerThanItsWindowSlidesUp) {
    auto& gauge = create("f", "Testbed", "frames");
    panel_.set_variable(4002, GetParam().y);
    update();
    const DrumCase c = GetParam();
    EXPECT_TRUE(pixels_are(draw(gauge), 48, 0, 61, 13, [&c](int x, int y) {
        if (x < 50 || x > 59 || y < 2 || y > 11) return x < 20 && y < 20 ? clear : grey;
        return y <= 6 ? c.upper : c.lower;
    })) << "y " << c.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrumTest,
                         ::testing::Values(DrumCase{0, red, red}, DrumCase{3, yellow, yellow},
                                           DrumCase{1.5, green, blue}));

struct IconCase {
    double index;
    std::uint32_t colour;
};
void PrintTo(const IconCase& c, std::ostream* out) { *out << "index " << c.index; }

class IconTest : public RenderTest, public ::testing::WithParamInterface<IconCase> {};

// Images 0 (red) and 1 (green): any other index draws nothing over the face.
TEST_P(IconTest, DrawsTheImageOfItsIndex) {
    auto& gauge = create("f", "Testbed", "frames");
    panel_.set_variable(4003, GetParam().index);
    update();
    const std::uint32_t colour = GetParam().colour;
    EXPECT_TRUE(pixels_are(draw(gauge), 29, 1, 38, 10, [colour](int x, int y) {
        return x >= 30 && x < 38 && y >= 2 && y < 10 ? colour : grey;
    })) << "index " << GetParam().index;
}

INSTANTIATE_TEST_SUITE_P(Cases, IconTest,
                         ::testing::Values(IconCase{0, red}, IconCase{1, green}, IconCase{2, grey},
                                           IconCase{7, grey}, IconCase{-1, grey}));

// ---------------------------------------------------------------------------------------------
// Needles: the image point `origin` (5, 5) of a 40 x 10 white needle on the pivot (50, 50),
// its +x axis turned to the needle's angle.

TEST_F(RenderTest, NeedleTurnsClockwiseFromItsDrawnDirection) {
    auto& gauge = create("n", "Testbed", "needles");
    // The table needles and the slewing one point up; the other tableless one takes the
    // input in degrees.
    panel_.set_variable(1006, -90);
    struct Case {
        double input;
        int tip_x, tip_y;   // 25 pixels along the axis
    };
    for (const Case c : {Case{0, 75, 50}, Case{90, 50, 75}, Case{180, 25, 50}}) {
        panel_.set_variable(1005, c.input);
        update();
        const render::Image image = draw(gauge);
        for (const auto [x, y] : {std::pair{75, 50}, {50, 75}, {25, 50}})
            EXPECT_EQ(image.at(x, y), x == c.tip_x && y == c.tip_y ? white : grey)
                << "input " << c.input << " at " << x << "," << y;
    }
    // Unturned, the image lies exactly: rows 45 to 54, columns 45 to 84.
    panel_.set_variable(1005, 0);
    update();
    EXPECT_TRUE(pixels_are(draw(gauge), 56, 43, 86, 56, [](int x, int y) {
        return x <= 84 && y >= 45 && y <= 54 ? white : grey;
    }));
}

TEST_F(RenderTest, FailureActionThreeHidesTheElement) {
    auto& gauge = create("n", "Testbed", "needles");
    panel_.set_variable(1001, 100);   // the quarter-turn needle, alone pointing right
    panel_.set_variable(1005, 180);
    panel_.set_variable(1006, 180);   // slewing, but the first pass sets it straight
    update();
    EXPECT_EQ(draw(gauge).at(75, 50), white);
    panel_.set_failure(13, true);
    update();
    EXPECT_EQ(draw(gauge).at(75, 50), grey);
}

// Every element of "frames" hides on failure 13, its face on 14; freeze and zero draw.
TEST_F(RenderTest, NotDrawnActsOnEveryKind) {
    auto& gauge = create("f", "Testbed", "frames");
    panel_.set_variable(4001, 5);
    panel_.set_variable(4003, 1);
    update();
    auto face_only = [](int x, int y) { return x < 20 && y < 20 ? clear : grey; };
    for (std::uint32_t drawn : {11u, 12u}) {
        panel_.set_failure(drawn, true);
        update();
        EXPECT_FALSE(pixels_are(draw(gauge), 0, 0, 99, 89, face_only)) << "failure " << drawn;
        panel_.set_failure(drawn, false);
    }
    panel_.set_failure(13, true);
    update();
    EXPECT_TRUE(pixels_are(draw(gauge), 0, 0, 99, 89, face_only));
    panel_.set_failure(14, true);
    update();
    EXPECT_TRUE(pixels_are(draw(gauge), 0, 0, 99, 89, [](int, int) { return clear; }));
}

TEST_F(RenderTest, SmoothBlendsTurnedEdgesWhereNearestKeepsWholePixels) {
    auto& gauge = create("n", "Testbed", "needles");
    panel_.set_variable(1005, -45);
    panel_.set_variable(1006, -45);
    update();
    auto blended = [](const render::Image& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.at(x, y) != grey && image.at(x, y) != white) ++count;
        return count;
    };
    EXPECT_EQ(blended(draw(gauge)), 0);
    EXPECT_GT(blended(draw(gauge, true)), 20);
}

// ---------------------------------------------------------------------------------------------
// Strings: 60 x 12 boxes at column 2, white text on black (transparent) for the left and
// centred ones, yellow on navy for the right one.

struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink ink_in(const render::Image& image, int x0, int y0, int x1, int y1, std::uint32_t ground) {
    Ink ink;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (image.at(x, y) == ground) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST_F(RenderTest, StringsAreLaidOutInTheirBoxByTheirFormat) {
    auto& gauge = create("f", "Testbed", "frames");
    update();
    const render::Image image = draw(gauge);

    const Ink left = ink_in(image, 0, 22, 65, 37, grey);   // box rows 24 to 35
    ASSERT_TRUE(left.any());
    EXPECT_LE(left.left, 3);
    EXPECT_LT(left.right, 32);
    EXPECT_GE(left.top, 24);
    EXPECT_LE(left.bottom, 35);

    const Ink centred = ink_in(image, 0, 37, 65, 51, grey);   // rows 38 to 49, Cyrillic
    ASSERT_TRUE(centred.any());
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 31.5, 1.5);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 43.5, 2);

    constexpr std::uint32_t navy = 0xFF000080;
    // The box is filled with the back colour, and nothing passes the box.
    const Ink text = ink_in(image, 2, 52, 61, 63, navy);
    const Ink filled = ink_in(image, 0, 50, 65, 65, grey);
    EXPECT_EQ(filled.left, 2);
    EXPECT_EQ(filled.right, 61);
    EXPECT_EQ(filled.top, 52);
    EXPECT_EQ(filled.bottom, 63);
    ASSERT_TRUE(text.any());
    EXPECT_GE(text.right, 58);
    EXPECT_GT(text.left, 32);
}

// ---------------------------------------------------------------------------------------------
// Reductions: a gauge drawn smaller than its bitmap.

// One-pixel white lines on dark grey, one at each column phase of a 3-to-2 reduction
// (nearest-neighbour keeps columns 0 and 2 of every three and drops column 1).
TEST(ReductionTest, OnePixelLinesKeepTheirInkWhateverColumnTheyFallOn) {
    constexpr std::uint32_t dark = 0xFF282828, line = 0xFFF0F0F0;
    const int line_columns[] = {30, 61, 92, 123};
    render::Image picture(150, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 150; ++x)
            picture.at(x, y) = std::find(std::begin(line_columns), std::end(line_columns), x) != std::end(line_columns)
                                   ? line
                                   : dark;
    render::Image reduced(100, 10);
    render::draw_scaled(reduced, picture, 0, 0, 100, 10, {});

    // How much of the line's brightness a column carries: 0 dark, 1 the line's own.
    auto ink = [&](int x, int y) { return ((reduced.at(x, y) & 0xFF) - 0x28) / double(0xF0 - 0x28); };
    for (int y = 0; y < 10; ++y) {
        for (const int source : line_columns) {
            const int centre = source * 2 / 3;
            double total = 0, peak = 0;
            for (int x = centre - 2; x <= centre + 2; ++x) total += ink(x, y), peak = std::max(peak, ink(x, y));
            // Two thirds of a pixel's worth of ink, as the line covers a third of the 1.5-pixel
            // column it falls in, or spreads over two.
            EXPECT_NEAR(total, 2.0 / 3, 0.05) << "line at column " << source << ", row " << y;
            EXPECT_GE(peak, 1.0 / 3 - 0.02) << "line at column " << source << ", row " << y;
        }
        // Between the lines, the dark ground as it was: no halo, and opaque to the edges.
        for (int x : {0, 1, 10, 30, 50, 70, 98, 99}) EXPECT_EQ(reduced.at(x, y), dark) << x << "," << y;
    }
}

// The "frames" face, grey with a black (see-through) 20 x 20 corner, drawn at 60 x 54.
TEST_F(RenderTest, ReducedGaugeFadesToClearWithoutDarkFringeOrHoles) {
    auto& gauge = create("f", "Testbed", "frames");
    update();
    host::Panel panel;
    panel.windows.push_back({"w", true, 60, 54, nullptr, {{&gauge, 0, 0, 60, 54}}});
    const render::Rgba picture = render::to_rgba(render::render_panel(panel, {}));
    auto pixel = [&](int x, int y) { return &picture.bytes[(std::size_t(y) * picture.width + x) * 4]; };
    // The corner covers columns and rows 0 to 11.999 here; nothing else lies in these 16 x 13.
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t* p = pixel(x, y);
            if (x <= 10 && y <= 10) EXPECT_EQ(p[3], 0) << x << "," << y;
            if (x >= 13) EXPECT_EQ(p[3], 255) << x << "," << y;
            if (p[3] != 0)
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 90, 3) << x << "," << y << " is darker than the face";
        }
    }
    // The face's outermost pixels keep their full coverage.
    for (int y = 20; y < 54; ++y)
        for (int x : {0, 59}) EXPECT_EQ(pixel(x, y)[3], 255) << x << "," << y;
    for (int x = 20; x < 60; ++x) EXPECT_EQ(pixel(x, 53)[3], 255) << x << ",53";
}

// ---------------------------------------------------------------------------------------------
// The panel painter: a frame kept between passes, redrawn where something changed.

struct PainterCase {
    double scale;
    bool smooth;
};
void PrintTo(const PainterCase& c, std::ostream* out) { *out << "scale " << c.scale << (c.smooth ? " smooth" : ""); }

class PainterTest : public ::testing::TestWithParam<PainterCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host::read_panel_config(DEFAULT_PANEL_DIR, config_, error)) << error;
        host_ = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config_, {GAUGE_DIR}));
        ASSERT_TRUE(host::open_panel(*host_, config_, panel_, error)) << error;
        options_.scale = GetParam().scale;
        options_.smooth = GetParam().smooth;
    }

    // Pixels of `now` that differ from `before` and lie in none of `boxes`.
    static int uncovered_changes(const render::Image& before, const render::Image& now,
                                 const std::vector<render::PixelBox>& boxes) {
        int count = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                if (before.at(x, y) == now.at(x, y)) continue;
                const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const render::PixelBox& b) {
                    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
                });
                if (!covered) ++count;
            }
        return count;
    }

    static render::Image copy(const render::Image& image) {
        render::Image out(image.width(), image.height());
        std::copy(image.data(), image.data() + std::size_t(image.width()) * image.height(), out.data());
        return out;
    }

    host::PanelConfig config_;
    std::unique_ptr<host::PanelHostCore> host_;
    host::Panel panel_;
    render::Options options_;
};

// Passes that move everything, one variable, a failure, or nothing: after each, the kept frame
// is the one a fresh drawing of the panel makes, and every pixel that changed lies in a box
// the painter returned.
TEST_P(PainterTest, KeptFrameEqualsAFreshDrawingAfterRandomPasses) {
    std::mt19937 random(19);
    const auto variables = host::host_variable_names();
    const auto failures = host::failure_key_names();
    auto random_value = [&] {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-1, 4.5)(random));
        return std::uniform_real_distribution<double>(-0.2, 1)(random) * magnitude;
    };
    render::PanelPainter painter(panel_, options_);
    host_->update_pass();
    const std::vector<render::PixelBox> first = painter.paint();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].width, painter.frame().width());
    EXPECT_EQ(first[0].height, painter.frame().height());
    for (int pass = 0; pass < 24; ++pass) {
        switch (pass % 4) {
        case 0:
            for (const host::VocabularyName& v : variables) host_->set_variable(v.value, random_value());
            break;
        case 1:
            host_->set_variable(variables[random() % variables.size()].value, random_value());
            break;
        case 2:
            host_->set_failure(failures[random() % failures.size()].value, random() % 2 == 0);
            break;
        default:
            break;
        }
        host_->update_pass();
        const render::Image before = copy(painter.frame());
        const std::vector<render::PixelBox> boxes = painter.paint();
        const render::Image fresh = render::render_panel(panel_, options_);
        ASSERT_EQ(painter.frame().width(), fresh.width());
        ASSERT_EQ(painter.frame().height(), fresh.height());
        EXPECT_EQ(uncovered_changes(fresh, painter.frame(), {}), 0) << "pass " << pass << ": pixels unlike a fresh drawing";
        EXPECT_EQ(uncovered_changes(before, painter.frame(), boxes), 0) << "pass " << pass << ": changes outside the boxes";
    }
    // A second paint with no pass between changes nothing.
    EXPECT_EQ(painter.paint().size(), 0u);
}

// The boxes a paint returns are what a live page sends: one moved needle sends its own
// surroundings, not its gauge's whole box, let alone the panel.
TEST_P(PainterTest, OneMovedNeedleChangesOnlyPixelsRoundIt) {
    constexpr std::uint32_t mach_x20480 = 64;
    render::PanelPainter painter(panel_, options_);
    host_->update_pass();
    painter.paint();
    const host::PlacedGauge* mach = &panel_.windows.at(0).gauges.at(0);   // the panel's first gauge
    host_->set_variable(mach_x20480, 0.5 * 20480);
    host_->update_pass();
    const std::vector<render::PixelBox> boxes = painter.paint();
    ASSERT_FALSE(boxes.empty());
    const double k = options_.scale;
    long area = 0;
    for (const render::PixelBox& b : boxes) {
        EXPECT_GE(b.x, std::floor(mach->x * k) - 1);
        EXPECT_GE(b.y, std::floor(mach->y * k) - 1);
        EXPECT_LE(b.x + b.width, std::ceil((mach->x + mach->width) * k) + 1);
        EXPECT_LE(b.y + b.height, std::ceil((mach->y + mach->height) * k) + 1);
        area += long(b.width) * b.height;
    }
    EXPECT_LT(double(area), 0.8 * mach->width * k * mach->height * k) << "the whole gauge redrawn";
}

// Painters keep their own copies of the art, so two may paint the same panel at once (a
// server drawing each scale on its own thread); painters sharing art paint what one alone does.
TEST_P(PainterTest, TwoPaintersAtOnceDrawWhatOneDrawsAlone) {
    host_->update_pass();
    const render::Image alone = render::render_panel(panel_, options_);
    render::Options other = options_;
    other.scale = options_.scale * 1.5;
    const render::Image other_alone = render::render_panel(panel_, other);
    for (int round = 0; round < 3; ++round) {
        render::PanelPainter first(panel_, options_), second(panel_, other);
        std::thread painting([&] { second.paint(); });
        first.paint();
        painting.join();
        EXPECT_EQ(uncovered_changes(alone, first.frame(), {}), 0) << "round " << round;
        EXPECT_EQ(uncovered_changes(other_alone, second.frame(), {}), 0) << "round " << round;
    }
    render::PanelPainter first(panel_, options_);
    render::PanelPainter sharing(panel_, other, &first);
    first.paint();
    sharing.paint();
    EXPECT_EQ(uncovered_changes(other_alone, sharing.frame(), {}), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PainterTest,
                         ::testing::Values(PainterCase{1, false}, PainterCase{1, true}, PainterCase{0.67, true},
                                           PainterCase{2, false}));

// ---------------------------------------------------------------------------------------------
// PNG files.

// The colour type byte of a PNG file's header: 2 RGB, 6 RGBA.
int png_colour_type(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return static_cast<unsigned char>(header[25]);
}

TEST(PngTest, OpaqueAndTransparentPicturesComeBackAsWritten) {
    const std::string dir = ::testing::TempDir();
    render::Image opaque(37, 5), transparent(37, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) {
            opaque.at(x, y) = 0xFF000000u | std::uint32_t(x * 7 << 16 | y * 50 << 8 | (x ^ y));
            // Premultiplied: half-covered pixels carry half their colour; some fully clear.
            transparent.at(x, y) = x % 3 == 0 ? 0 : x % 3 == 1 ? 0xFFC08040u : 0x80602010u;
        }
    for (const auto& [name, image, colour_type] :
         {std::tuple{"opaque.png", &opaque, 2}, std::tuple{"transparent.png", &transparent, 6}}) {
        const std::string path = dir + "/" + name;
        std::string error;
        ASSERT_TRUE(render::write_png(*image, path, error)) << error;
        render::Rgba read;
        ASSERT_TRUE(render::read_png(path, read, error)) << error;
        EXPECT_EQ(read.width, 37);
        EXPECT_EQ(read.height, 5);
        EXPECT_TRUE(read.bytes == render::to_rgba(*image).bytes) << name;
        // An opaque picture needs no alpha channel in the file.
        EXPECT_EQ(png_colour_type(path), colour_type) << name;
        // Straight RGBA bytes, as golden images are written, come back as they were too.
        ASSERT_TRUE(render::write_png(read, path, error)) << error;
        render::Rgba again;
        ASSERT_TRUE(render::read_png(path, again, error)) << error;
        EXPECT_TRUE(again.bytes == read.bytes) << name;
        std::remove(path.c_str());
    }
}

// What the live page is sent: a box of a frame as a PNG file of its own.
TEST(PngTest, APieceHoldsTheBoxClippedToThePicture) {
    render::Image picture(37, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) picture.at(x, y) = x % 3 == 0 ? 0x80602010u : 0xFF000000u | std::uint32_t(x << 16 | y);
    const std::string path = ::testing::TempDir() + "/piece.png";
    auto decoded = [&](const render::PixelBox& box) {
        const std::string bytes = render::encode_png(picture, box);
        std::ofstream(path, std::ios::binary) << bytes;
        render::Rgba read;
        std::string error;
        EXPECT_TRUE(render::read_png(path, read, error)) << error;
        return read;
    };
    const render::Rgba whole = render::to_rgba(picture);
    struct Case {
        render::PixelBox box, clipped;
        int colour_type;
    };
    for (const Case& c : {Case{{30, 2, 20, 10}, {30, 2, 7, 3}, 6}, Case{{-4, -1, 6, 3}, {0, 0, 2, 2}, 6},
                          Case{{4, 1, 2, 4}, {4, 1, 2, 4}, 2}}) {
        const render::Rgba read = decoded(c.box);
        ASSERT_EQ(read.width, c.clipped.width);
        ASSERT_EQ(read.height, c.clipped.height);
        EXPECT_EQ(png_colour_type(path), c.colour_type) << "RGB only where the box is opaque";
        for (int y = 0; y < read.height; ++y)
            for (int x = 0; x < read.width; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(read.bytes[(std::size_t(y) * read.width + x) * 4 + k],
                              whole.bytes[(std::size_t(y + c.clipped.y) * 37 + x + c.clipped.x) * 4 + k])
                        << x << "," << y;
    }
    EXPECT_TRUE(render::encode_png(picture, {37, 0, 4, 4}).empty()) << "a box beside the picture holds nothing";
    std::remove(path.c_str());
}

TEST(TextFontTest, NamedFontsResolveToAFamilyWithCyrillic) {
    const std::string cyrillic = "\xC2\xDB\xD1\xCE\xD2\xC0";   // "ВЫСОТА" in code page 1251
    EXPECT_EQ(render::resolved_font_family("Arial", 400, cyrillic), "Liberation Sans");
    // Misspelt in one module's data: a metric-compatible sans all the same.
    EXPECT_EQ(render::resolved_font_family("Ariel", 400, cyrillic), "Liberation Sans");
    EXPECT_EQ(render::resolved_font_family("", 700, "123"), "Liberation Sans");
}

}  // namespace
