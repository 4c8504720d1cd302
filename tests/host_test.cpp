// The host's evaluation, mouse and lifecycle rules, driven through the Testbed module.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "host_fixture.h"

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_value = std::numeric_limits<double>::infinity();

double direction_deg(double dx, double dy) {
    double angle = std::atan2(dx, -dy) * 180 / std::numbers::pi;
    return angle < 0 ? angle + 360 : angle;
}

struct NeedleCase {
    int element;           // in the "needles" gauge
    std::uint32_t variable;
    double input;
    double angle_deg;
};

void PrintTo(const NeedleCase& c, std::ostream* out) {
    *out << "element " << c.element << " input " << c.input;
}

class NeedleTest : public HostTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleTest, PointsWhereItsTableSays) {
    const NeedleCase& c = GetParam();
    auto& gauge = create("n", "Testbed", "needles");
    panel_.set_variable(c.variable, c.input);
    update();
    EXPECT_NEAR(element(gauge, c.element).needle_angle_deg, c.angle_deg, 1e-9)
        << "input " << c.input;
}

// The long sweep: 0 at (146,40) and 97.5 at (128,34) from the pivot (148,151).
const double sweep_start = direction_deg(-2, -111);
const double sweep_end = direction_deg(-20, -117);

INSTANTIATE_TEST_SUITE_P(
    Tables, NeedleTest,
    ::testing::Values(
        // A quarter turn, 0 up and 100 right: ends, the middle, beyond the ends, NaN.
        NeedleCase{2, 1001, 0, 0}, NeedleCase{2, 1001, 100, 90}, NeedleCase{2, 1001, 50, 45},
        NeedleCase{2, 1001, -5, 0}, NeedleCase{2, 1001, 150, 90}, NeedleCase{2, 1001, nan_value, 0},
        NeedleCase{2, 1001, inf_value, 90},
        // Two entries 8.7 degrees apart sweep the long way round, clockwise.
        NeedleCase{3, 1002, 0, sweep_start}, NeedleCase{3, 1002, 97.5, sweep_end},
        NeedleCase{3, 1002, 48.75, std::fmod(sweep_start + (sweep_end + 360 - sweep_start) / 2, 360)},
        // Once round the dial: 1000 points where 0 does.
        NeedleCase{4, 1003, 1000, 0}, NeedleCase{4, 1003, 875, 315}, NeedleCase{4, 1003, 600, 216},
        NeedleCase{4, 1003, 125, 45},
        // A table listed in descending value still turns clockwise as the input rises.
        NeedleCase{5, 1004, 50, 45}, NeedleCase{5, 1004, 0, 0}, NeedleCase{5, 1004, 100, 90},
        // Without a table the input turns the image (drawn pointing right) clockwise.
        NeedleCase{6, 1005, 0, 90}, NeedleCase{6, 1005, 90, 180}, NeedleCase{6, 1005, -90, 0},
        NeedleCase{6, 1005, 360, 90}, NeedleCase{6, 1005, nan_value, 90}));

// Two entries 8.7 degrees apart, the higher anticlockwise of the lower: halfway, the needle
// has turned 175.7 degrees clockwise from 0, not 4.3 anticlockwise.
TEST_F(HostTest, LongSweepTurnsClockwiseTheLongWayRound) {
    auto& gauge = create("n", "Testbed", "needles");
    update();
    const double at_zero = element(gauge, 3).needle_angle_deg;
    panel_.set_variable(1002, 48.75);
    update();
    EXPECT_NEAR(std::fmod(element(gauge, 3).needle_angle_deg - at_zero + 360, 360), 175.7, 0.05);
}

TEST_F(HostTest, MaxStepLimitsTheTurnPerPass) {
    auto& gauge = create("n", "Testbed", "needles");
    update();
    EXPECT_DOUBLE_EQ(element(gauge, 7).needle_angle_deg, 90);
    panel_.set_variable(1006, 12);
    std::vector<double> angles;
    for (int i = 0; i < 4; ++i) {
        update();
        angles.push_back(element(gauge, 7).needle_angle_deg);
    }
    EXPECT_EQ(angles, (std::vector<double>{95, 100, 102, 102}));
    panel_.set_variable(1006, -10);   // back through 90 towards 80, 5 degrees a pass
    update();
    EXPECT_DOUBLE_EQ(element(gauge, 7).needle_angle_deg, 97);
}

TEST_F(HostTest, TwoInstancesKeepTheirOwnState) {
    auto& first = create("first", "Testbed", "needles");
    update();
    panel_.set_variable(1006, 30);
    update(2);
    auto& second = create("second", "Testbed", "needles");
    update();
    // The first is still slewing; the second starts at its target.
    EXPECT_DOUBLE_EQ(element(first, 7).needle_angle_deg, 105);
    EXPECT_DOUBLE_EQ(element(second, 7).needle_angle_deg, 120);
    panel_.kill_instance(first);
    panel_.set_variable(1001, 50);
    update();
    EXPECT_DOUBLE_EQ(element(second, 2).needle_angle_deg, 45);

    auto& a = create("a", "Testbed", "controls");
    auto& b = create("b", "Testbed", "controls");
    update();
    EXPECT_EQ(element(a, 5).text, element(b, 5).text);
    EXPECT_NE(element(a, 5).text_buffer.data(), element(b, 5).text_buffer.data());
}

// Every instance of a module draws the same decoded pixels, but the face's head the module reads
// through its background is each instance's own, whichever instance is being served.
TEST_F(HostTest, InstancesShareDecodedPixelsButNotTheFaceHead) {
    auto& a = create("a", "Testbed", "movers");
    const std::size_t decodes = host::bitmap_cache_use().decodes;
    auto& b = create("b", "Testbed", "movers");
    EXPECT_EQ(host::bitmap_cache_use().decodes, decodes);
    for (int number = 1; number <= int(a.elements.size()); ++number)
        EXPECT_EQ(element(a, number).image, element(b, number).image) << number;

    // The gauge callback reports every service as event 79000: note the head it would read.
    const auto& face = *reinterpret_cast<gauge::StaticImage*>(a.background());
    std::vector<const gauge::ImageRecordHead*> heads_read;
    panel_.key_event_listener = [&](std::uint32_t event, std::uint32_t) {
        if (event == 79000) heads_read.push_back(face.image);
    };
    update();
    ASSERT_EQ(heads_read.size(), 12u);   // 6 services each, a first
    for (std::size_t i = 0; i < heads_read.size(); ++i)
        EXPECT_EQ(heads_read[i], i < 6 ? &a.face_head : &b.face_head) << i;
    panel_.key_event_listener = nullptr;

    // a module writing a's head changes neither b's nor the pixels they share
    a.face_head.width_px = 3;
    EXPECT_EQ(b.face_head.width_px, 120);
    EXPECT_EQ(element(b, 1).image->width_px(), 120);
    EXPECT_EQ(host::element_fields(element(b, 1)).back().second, "120x120");
}

struct IconCase {
    double input;
    std::int32_t index;
    std::uint32_t image;   // 0: none
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << "input " << c.input; }

class IconTest : public HostTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconTest, IndexPicksEveryThirdResource) {
    auto& gauge = create("c", "Testbed", "controls");
    panel_.set_variable(2001, GetParam().input);
    update();
    const host::ElementState& lamp = element(gauge, 2);
    EXPECT_EQ(lamp.icon_index, GetParam().index);
    const host::Bitmap* image = lamp.icon_image();
    EXPECT_EQ(image ? image->resource_id() : 0u, GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(Indexes, IconTest,
                         ::testing::Values(IconCase{0, 0, 210}, IconCase{1, 1, 213},
                                           IconCase{1.9, 1, 213}, IconCase{2, 2, 0},
                                           IconCase{-3, -1, 0}, IconCase{-0.5, 0, 210},
                                           IconCase{nan_value, 0, 210}, IconCase{1e12, 2147483647, 0}));

TEST_F(HostTest, IconsWithoutInputShowImageZeroAndCallbacksMayHide) {
    auto& gauge = create("c", "Testbed", "controls");
    update();
    EXPECT_EQ(element(gauge, 3).icon_index, -1);
    EXPECT_EQ(element(gauge, 3).icon_image(), nullptr);
    EXPECT_EQ(element(gauge, 4).icon_image()->resource_id(), 220u);
}

TEST_F(HostTest, StringsAreReadUpToTheirCharacterCount) {
    auto& gauge = create("c", "Testbed", "controls");
    update();
    EXPECT_EQ(element(gauge, 5).text, "\xC2\xDB\xD1\xCE\xD2\xC0");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 5)), "c #5 string text=\"ВЫСОТА\"");
    EXPECT_EQ(element(gauge, 6).text, "ABC");
}

TEST_F(HostTest, FailureActions) {
    auto& gauge = create("n", "Testbed", "needles");
    const host::ElementState& needle = element(gauge, 2);
    panel_.set_variable(1001, 100);
    update();
    panel_.set_failure(11, true);   // freeze
    panel_.set_variable(1001, 0);
    update();
    EXPECT_DOUBLE_EQ(needle.needle_angle_deg, 90);
    EXPECT_EQ(needle.failure_action, 1u);
    panel_.set_failure(11, false);
    update();
    EXPECT_DOUBLE_EQ(needle.needle_angle_deg, 0);
    EXPECT_EQ(needle.failure_action, 0u);

    panel_.set_variable(1001, 100);
    panel_.set_failure(12, true);   // input to zero
    update();
    EXPECT_DOUBLE_EQ(needle.input, 0);
    EXPECT_DOUBLE_EQ(needle.needle_angle_deg, 0);
    panel_.set_failure(12, false);

    panel_.set_failure(13, true);   // not drawn, still evaluated
    update();
    EXPECT_EQ(needle.failure_action, 3u);
    EXPECT_DOUBLE_EQ(needle.needle_angle_deg, 90);
    EXPECT_EQ(host::show_line(gauge, needle), "n #2 needle res=101 input=100 angle=90 failed=3");

    // A list whose first entry is the end entry carries no failures.
    panel_.set_failure(11, true);
    update();
    EXPECT_EQ(element(gauge, 5).failure_action, 0u);
}

// Every kind carries failure keys 11 (freeze), 12 (input to zero) and 13 (not drawn); faces
// 11, 12 and 14. The counter string writes how often its callback ran.
class EveryKindFailureTest : public HostTest {
protected:
    EveryKindFailureTest()
        : needles_(create("n", "Testbed", "needles")),
          controls_(create("c", "Testbed", "controls")),
          movers_(create("m", "Testbed", "movers")),
          frames_(create("f", "Testbed", "frames")) {}

    // Element #K of each gauge: a face and one element of every kind with inputs.
    std::vector<std::string> shown() const {
        const std::pair<const host::GaugeInstance*, int> elements[] = {
            {&needles_, 1}, {&needles_, 2}, {&controls_, 2}, {&controls_, 7},
            {&movers_, 2},  {&movers_, 3},  {&movers_, 4},   {&frames_, 3}};
        std::vector<std::string> lines;
        for (const auto& [gauge, number] : elements) lines.push_back(host::show_line(*gauge, element(*gauge, number)));
        return lines;
    }

    void set_inputs(double needle, double lamp, double drum_x, double drum_y, double card_shift,
                    double card_angle, double flag, double tape_x) {
        for (const auto& [id, value] :
             {std::pair{1001u, needle}, {2001u, lamp}, {3001u, drum_x}, {3003u, drum_y}, {3004u, card_shift},
              {3005u, card_angle}, {3002u, flag}, {4001u, tape_x}})
            panel_.set_variable(id, value);
    }

    int count_text() const { return std::stoi(element(controls_, 7).text); }

    host::GaugeInstance& needles_;
    host::GaugeInstance& controls_;
    host::GaugeInstance& movers_;
    host::GaugeInstance& frames_;
};

TEST_F(EveryKindFailureTest, FreezeKeepsEveryKindAtItsLastValueWhileCallbacksRun) {
    set_inputs(100, 1, 90, 3, 10, 89, 1, 5);
    update();
    const int count = count_text();
    std::vector<std::string> before = shown();
    panel_.set_failure(11, true);
    set_inputs(0, 0, 180, 1, 20, 0, 0, 10);
    update(2);
    for (std::string& line : before) line += " failed=1";
    EXPECT_EQ(shown(), before);

    panel_.set_failure(11, false);
    update();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "n #1 static_image res=100 size=100x100",
                           "n #2 needle res=101 input=0 angle=0",
                           "c #2 icon res=210 index=0 image=210",
                           "c #7 string text=\"" + std::to_string(count + 3) + "\"",
                           "m #2 moving_image res=310 x=180 y=2",
                           "m #3 sprite res=320 x=10 y=0 angle=-1",
                           "m #4 icon res=330 index=0 image=330",
                           "f #3 moving_image res=420 x=10 y=0",
                       }));
}

TEST_F(EveryKindFailureTest, FreezeOnTheFirstPassEvaluates) {
    panel_.set_failure(11, true);
    set_inputs(100, 1, 90, 3, 10, 89, 1, 5);
    update();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "n #1 static_image res=100 size=100x100 failed=1",
                           "n #2 needle res=101 input=100 angle=90 failed=1",
                           "c #2 icon res=210 index=1 image=213 failed=1",
                           "c #7 string text=\"" + element(controls_, 7).text + "\" failed=1",
                           "m #2 moving_image res=310 x=90 y=6 failed=1",
                           "m #3 sprite res=320 x=5 y=0 angle=-90 failed=1",
                           "m #4 icon res=330 index=1 image=331 failed=1",
                           "f #3 moving_image res=420 x=5 y=0 failed=1",
                       }));
    EXPECT_FALSE(element(controls_, 7).text.empty());
}

TEST_F(EveryKindFailureTest, InputToZeroActsOnEveryKindButLeavesTextAlone) {
    set_inputs(100, 1, 90, 3, 10, 89, 1, 5);
    update();
    const int count = count_text();
    panel_.set_failure(12, true);
    update();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "n #1 static_image res=100 size=100x100 failed=2",
                           "n #2 needle res=101 input=0 angle=0 failed=2",
                           "c #2 icon res=210 index=0 image=210 failed=2",
                           "c #7 string text=\"" + std::to_string(count + 1) + "\" failed=2",
                           "m #2 moving_image res=310 x=0 y=0 failed=2",
                           "m #3 sprite res=320 x=0 y=0 angle=0 failed=2",
                           "m #4 icon res=330 index=0 image=330 failed=2",
                           "f #3 moving_image res=420 x=0 y=0 failed=2",
                       }));
}

TEST_F(EveryKindFailureTest, NotDrawnStillEvaluates) {
    set_inputs(100, 1, 90, 3, 10, 89, 1, 5);
    panel_.set_failure(13, true);
    panel_.set_failure(14, true);
    update();
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "n #1 static_image res=100 size=100x100 failed=3",
                           "n #2 needle res=101 input=100 angle=90 failed=3",
                           "c #2 icon res=210 index=1 image=213 failed=3",
                           "c #7 string text=\"" + element(controls_, 7).text + "\" failed=3",
                           "m #2 moving_image res=310 x=90 y=6 failed=3",
                           "m #3 sprite res=320 x=5 y=0 angle=-90 failed=3",
                           "m #4 icon res=330 index=1 image=331 failed=3",
                           "f #3 moving_image res=420 x=5 y=0 failed=3",
                       }));
}

// The host answers which area a point reaches (the live page's presses ask it too) and a click
// fires that area.
TEST_F(HostTest, FirstAreaInListOrderTakesTheClick) {
    auto& gauge = create("c", "Testbed", "controls");
    take_trace();
    struct Click {
        int x, y;
        std::uint32_t repeats;
        std::string events;   // what follows "event ", one per line
        std::int32_t cursor;  // of the area found; 0: none
    };
    const Click clicks[] = {
        {30, 30, 0, "70001 0", gauge::cursor_push},   // inside both overlapping areas: the first wins
        {39, 39, 5, "70001 0", gauge::cursor_push},   // fires once: no repeats
        {40, 40, 0, "70002 *", gauge::cursor_increase},   // the box ends before x + width
        {59, 59, 2, "70002 *|70002 *|70002 *", gauge::cursor_increase},
        {60, 60, 2, "70003 0|70003 0|70003 0", gauge::cursor_decrease},
        {80, 80, 0, "", 0},
        {-1, 10, 0, "", 0},
    };
    for (const Click& click : clicks) {
        const auto at = panel_.mouse_area_at(gauge, click.x, click.y);
        EXPECT_EQ(at ? at->area->cursor : 0, click.cursor) << "area at " << click.x << "," << click.y;
        if (at) {
            EXPECT_EQ(at->help_id, 0xA414u) << "its group's help id";
            EXPECT_EQ(at->repeats(), click.cursor != gauge::cursor_push);
        }
        panel_.click(gauge, click.x, click.y, click.repeats);
        std::string got = take_trace();
        // Handler events carry the module's own press counter.
        std::string pattern;
        std::istringstream lines(got);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("event 70002 ", 0) == 0) line = "event 70002 *";
            pattern += (pattern.empty() ? "" : "|") + line.substr(6);
        }
        EXPECT_EQ(pattern, click.events) << "click at " << click.x << "," << click.y;
    }
}

// Module state lives from load to unload: a gauge killed and created again carries on from it.
// What a gauge reads is read again on every pass, even through a module's own record.
TEST_F(HostTest, ModuleStateOutlivesKillAndVariablesAreNeverCached) {
    auto* controls = &create("c", "Testbed", "controls");
    panel_.click(*controls, 45, 45, 1);   // the handler's area only: two presses
    panel_.kill_instance(*controls);
    controls = &create("c", "Testbed", "controls");
    panel_.click(*controls, 45, 45, 0);
    EXPECT_EQ(take_trace(), "event 70002 1\nevent 70002 2\nevent 70002 3\n");

    auto& altimeter = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(614, 100);   // height, m
    update();
    EXPECT_DOUBLE_EQ(element(altimeter, 3).input, 100);
    panel_.set_variable(79, 60);     // bank, read by the module through its own record
    update();
    EXPECT_NEAR(element(altimeter, 3).input, 200, 0.1);
    panel_.set_variable(79, 0);
    update();
    EXPECT_DOUBLE_EQ(element(altimeter, 3).input, 100);
}

// A module's calls name no host, so a second host made while one runs would take them over
// silently: it is refused, and the running host keeps serving its gauges.
TEST_F(HostTest, ASecondHostIsRefusedWhileOneRuns) {
    EXPECT_EQ(host::running_host(), &panel_);
    try {
        host::PanelHostCore second({TEST_GAUGE_DIR});
        ADD_FAILURE() << "a second host was made";
    } catch (const host::HostAlreadyRunning& refused) {
        EXPECT_THAT(refused.what(), ::testing::HasSubstr("already running"));
    }
    EXPECT_EQ(host::running_host(), &panel_);
    auto& altimeter = create("ra", "Oskavel", "Oskavel");
    panel_.set_variable(614, 100);   // height, m
    update();
    EXPECT_DOUBLE_EQ(element(altimeter, 3).input, 100);
}

TEST(RunningHostTest, OneAfterAnotherIsFine) {
    {
        host::PanelHostCore first({TEST_GAUGE_DIR});
        EXPECT_EQ(host::running_host(), &first);
    }
    EXPECT_EQ(host::running_host(), nullptr);
    host::PanelHostCore second({TEST_GAUGE_DIR});
    EXPECT_EQ(host::running_host(), &second);
}

TEST_F(HostTest, EmptyMouseListAndKilledGaugesTakeNoClicks) {
    auto& quiet = create("q", "Testbed", "quiet");
    EXPECT_TRUE(quiet.mouse.registered);
    EXPECT_FALSE(panel_.click(quiet, 10, 10, 3));
    panel_.kill_instance(quiet);
    EXPECT_EQ(panel_.find_instance("q"), nullptr);
    EXPECT_EQ(take_trace(), "");
}

TEST_F(HostTest, Version700ServicesElementsAndAreas) {
    auto& gauge = create("m", "Testbed", "movers");
    EXPECT_EQ(take_trace(),
              "event 79000 0\nevent 79000 1\nevent 79000 2\nevent 79000 3\n"
              "event 79000 14\nevent 79000 4\nevent 79000 5\n");
    panel_.set_variable(3001, 90);
    panel_.set_variable(3003, 3);
    panel_.set_variable(3004, 10);
    panel_.set_variable(3005, 89);
    panel_.set_variable(3002, 1);
    update();
    EXPECT_EQ(take_trace(),
              "event 79000 6\nevent 79000 7\nevent 79000 8\nevent 79000 9\n"
              "event 79000 10\nevent 79000 11\n");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 2)), "m #2 moving_image res=310 x=90 y=6");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 3)), "m #3 sprite res=320 x=5 y=0 angle=-90");
    EXPECT_EQ(host::show_line(gauge, element(gauge, 4)), "m #4 icon res=330 index=1 image=331");
    EXPECT_EQ(element(gauge, 2).window->resource_id(), 311u);
    EXPECT_EQ(element(gauge, 3).window->resource_id(), 321u);

    EXPECT_TRUE(panel_.click(gauge, 50, 50, 0));
    EXPECT_EQ(take_trace(), "command 62 1\n");
    panel_.kill_instance(gauge);
    EXPECT_EQ(take_trace(), "event 79000 15\nevent 79000 12\nevent 79000 13\n");
}

// Each instance knows the host variables it reads: through its module's own records (bound on
// install, read on update) and through its elements' sources; not those another instance reads.
TEST_F(HostTest, InstancesRecordTheVariablesTheyRead) {
    auto& bound = create("b", "Testbed", "bind_on_install");
    auto& updating = create("u", "Testbed", "read_on_update");
    auto& needles = create("n", "Testbed", "needles");
    update();
    EXPECT_THAT(bound.variables_read, ::testing::ElementsAre(5001));
    EXPECT_THAT(updating.variables_read, ::testing::ElementsAre(5003));
    EXPECT_THAT(needles.variables_read, ::testing::IsSupersetOf({1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_THAT(needles.variables_read, ::testing::Not(::testing::Contains(5001)));
    EXPECT_TRUE(std::is_sorted(needles.variables_read.begin(), needles.variables_read.end()));
    const std::size_t known = needles.variables_read.size();
    update(3);
    EXPECT_EQ(needles.variables_read.size(), known);
}

TEST_F(HostTest, TickAndClockAdvancePerPass) {
    create("q", "Testbed", "quiet");
    update(17);
    EXPECT_EQ(panel_.variable(1), 17);
    EXPECT_EQ(panel_.variable(5), 0);
    update();
    EXPECT_EQ(panel_.variable(5), 1);
    panel_.set_variable(1, 100);
    panel_.set_variable(5, 40);
    update(18);
    EXPECT_EQ(panel_.variable(1), 118);
    EXPECT_EQ(panel_.variable(5), 41);
}

TEST_F(HostTest, LoadErrorsNameWhatIsMissing) {
    std::string error;
    EXPECT_EQ(panel_.create_instance("x", "Nowhere", "g", error), nullptr);
    EXPECT_NE(error.find("Nowhere.so not found; searched: " TEST_GAUGE_DIR ", " GAUGE_DIR), std::string::npos)
        << error;
    EXPECT_EQ(panel_.create_instance("x", "Testbed", "nothing", error), nullptr);
    EXPECT_EQ(error, "module Testbed has no gauge nothing; it has: needles, controls, quiet, movers, broken, "
                     "frames, bind_on_install, bind_on_initialize, read_on_update");
    EXPECT_EQ(panel_.create_instance("x", "Testbed", "broken", error), nullptr);
    EXPECT_EQ(error, "gauge broken of module Testbed, element #2: missing bitmap resource 999");
    EXPECT_EQ(panel_.find_instance("x"), nullptr);
    EXPECT_EQ(panel_.create_instance("x", "../Testbed", "needles", error), nullptr);
    EXPECT_NE(error.find("plain name"), std::string::npos);
}

}  // namespace
