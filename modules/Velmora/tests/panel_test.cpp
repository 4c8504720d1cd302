// The autopilot panel through the host: its records and mouse list, the Alt, Hdg and Pwr
// buttons and lamps, the vertical-speed window, and the climb, descent and sector indicators.
#include <gmock/gmock.h>

#include "gauge_checks.h"
#include "velmora_fixture.h"

namespace velmora_test {
namespace {

using ::testing::ElementsAre;

TEST_F(PanelTest, TwelveElementsInOneChain) {
    auto& gauge = panel();
    update();
    EXPECT_EQ(gauge.record->version, 610u);
    EXPECT_EQ(gauge.record->default_size, 50u);
    ASSERT_EQ(gauge.elements.size(), 12u);
    struct Expected {
        std::uint32_t kind, resource, x, y, source, flags, special, image_count;
        bool failure_list;
    };
    // kind, resource, position, source variable, image flags, special flags, images, failures
    const Expected expected[] = {
        {kind_static_image, 4096, 0, 0, 0, 1, 0, 0, false},
        {kind_icon, 8192, 1, 0, 5, 7, 0, 3, true},
        {kind_string, 0xFFFFFFFF, 61, 15, 109, 7, 1, 0, false},
        {kind_icon, 16384, 0, 0, 65, 7, 0, 1, true},
        {kind_icon, 16387, 0, 0, 65, 7, 0, 1, true},
        {kind_string, 0xFFFFFFFF, 113, 15, 120, 7, 0, 0, false},
        {kind_icon, 12294, 0, 4, 103, 7, 0, 1, true},
        {kind_icon, 12288, 0, 4, 5, 7, 0, 1, true},
        {kind_icon, 12291, 0, 4, 106, 7, 0, 1, true},
        {kind_icon, 20480, 0, 0, 5, 7, 0, 1, true},
        {kind_icon, 20483, 0, 0, 5, 7, 0, 1, true},
        {kind_icon, 24576, 0, 0, 5, 7, 0, 1, true},
    };
    const FailureRecord* shared_list = element(gauge, lamp_column).element->failures;
    ASSERT_NE(shared_list, nullptr);
    EXPECT_EQ(shared_list[0].key, 2u);
    EXPECT_EQ(shared_list[0].action, 0u);
    EXPECT_EQ(shared_list[1].key, 0u);
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("element " + std::to_string(k));
        const Expected& e = expected[k - 1];
        const host::ElementState& state = element(gauge, k);
        const DrawElement& header = *state.element;
        EXPECT_EQ(state.depth, k - 1);   // each the only child of the one before
        EXPECT_EQ(header.kind, e.kind);
        EXPECT_EQ(header.resource_id, e.resource);
        EXPECT_EQ(header.position.x, static_cast<std::int32_t>(e.x));
        EXPECT_EQ(header.position.y, static_cast<std::int32_t>(e.y));
        EXPECT_EQ(header.origin.x, 0);
        EXPECT_EQ(header.origin.y, 0);
        EXPECT_EQ(header.image_flags, e.flags);
        EXPECT_EQ(header.special_flags, e.special);
        EXPECT_EQ(header.reserved, 0u);
        EXPECT_EQ(header.failures, e.failure_list ? shared_list : nullptr);
        if (e.kind == kind_icon) {
            const auto& icon = *reinterpret_cast<const Icon*>(&header);
            EXPECT_EQ(icon.source.variable_id, e.source);
            EXPECT_NE(icon.source_callback, nullptr);
            EXPECT_EQ(icon.image_count, e.image_count);
        }
        if (e.kind == kind_string) {
            const auto& string = *reinterpret_cast<const TextString*>(&header);
            EXPECT_EQ(string.source.variable_id, e.source);
            EXPECT_NE(string.string_callback, nullptr);
            EXPECT_EQ(string.box_width, 46);
            EXPECT_EQ(string.box_height, 14);
            EXPECT_EQ(string.text_color, 0x00C8C8C8u);
            EXPECT_EQ(string.back_color, 0u);
            EXPECT_EQ(string.highlight_color, 0u);
            EXPECT_STREQ(string.font_name, "Ariel");
            EXPECT_EQ(string.font_weight, 400);
            EXPECT_EQ(string.font_charset, 1u);
            EXPECT_EQ(string.text_format, 0x25u);
            EXPECT_EQ(string.char_count, 5u);
        }
    }
    // The lamp column's three images, and the sizes of every bitmap.
    const auto& lamps = element(gauge, lamp_column).icon_images;
    ASSERT_EQ(lamps.size(), 3u);
    EXPECT_EQ(lamps[1]->resource_id(), 8195u);
    EXPECT_EQ(lamps[2]->resource_id(), 8198u);
    const std::pair<int, int> icon_sizes[] = {{19, 54}, {0, 0}, {49, 17}, {49, 33}, {0, 0}, {159, 50},
                                              {88, 51}, {123, 50}, {39, 27}, {55, 27}, {49, 27}};
    for (int k = 2; k <= 12; ++k) {
        if (element(gauge, k).element->kind != kind_icon) continue;
        const host::Bitmap* image = element(gauge, k).icon_images.at(0);
        EXPECT_EQ(image->width_px(), icon_sizes[k - 2].first) << k;
        EXPECT_EQ(image->height_px(), icon_sizes[k - 2].second) << k;
    }
    EXPECT_EQ(lamps[1]->width_px(), 19);
    EXPECT_EQ(lamps[1]->height_px(), 36);
    EXPECT_EQ(lamps[2]->width_px(), 20);
    EXPECT_EQ(lamps[2]->height_px(), 18);
    EXPECT_EQ(host::show_line(gauge, element(gauge, face)), "ap #1 static_image res=4096 size=167x65");
}

TEST_F(PanelTest, MouseList) {
    EXPECT_THAT(mouse_records(panel()), ElementsAre(
        MouseRecord{1, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{2, {59, 17, 23, 16}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {83, 17, 23, 16}, 1, 0, 0x20200000, 0, true},
        MouseRecord{2, {112, 17, 23, 16}, 2, 0, 0x20200000, 0, true},
        MouseRecord{2, {136, 17, 23, 16}, 1, 0, 0x20200000, 0, true},
        MouseRecord{2, {59, 33, 28, 17}, 5, 0, 0x20000000, 0, true},
        MouseRecord{2, {95, 33, 28, 17}, 5, 0, 0x20000000, 0, true},
        MouseRecord{2, {131, 33, 28, 17}, 5, 0, 0x20000000, 0, true},
        MouseRecord{3, {0, 0, 0, 0}, -1, 0, 0, 0, false},
        MouseRecord{0, {0, 0, 0, 0}, -1, 0, 0, 0, false}));
    EXPECT_TRUE(panel().mouse.registered);
}

// Install binds the vertical speed: the value the host holds then is in the module's record
// before any update.
TEST_F(PanelTest, VerticalSpeedBoundAtInstall) {
    set(host_var_vertical_speed_mps_x256, 300);
    panel();
    set(host_var_vertical_speed_mps_x256, -300);   // read again at the first update
    update();
    EXPECT_EQ(index(climb_indicator), -1);
    EXPECT_EQ(index(descent_indicator), 0);
}

// ---------------------------------------------------------------------------------------------
// Buttons.

const PixelBox alt_button = velmora::alt_button_box;
const PixelBox hdg_button = velmora::hdg_button_box;
const PixelBox pwr_button = velmora::pwr_button_box;

TEST_F(PanelTest, AtLoadAltAndHdgAreDeadAndPwrSends65580) {
    panel();
    EXPECT_EQ(click(alt_button), "");
    EXPECT_EQ(click(hdg_button), "");
    EXPECT_EQ(click(pwr_button), "event 65580 0\n");
    update();   // the host has not switched the master on: still dead
    EXPECT_EQ(click(alt_button), "");
    EXPECT_EQ(index(pwr_lamp), -1);
    EXPECT_EQ(index(alt_lamp), -1);
}

// Each row: the clicks in order and what each sends, with the master on throughout.
struct ButtonCase {
    const char* name;
    double heading_hold;   // host variable 106 during the updates
    std::vector<std::pair<PixelBox, std::string>> clicks;
    std::int32_t alt_lamp_after, hdg_lamp_after;
};
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

const ButtonCase button_cases[] = {
    {"alt_on", 0, {{alt_button, "event 65808 0\n"}}, 0, -1},
    {"alt_on_then_off", 0, {{alt_button, "event 65808 0\n"}, {alt_button, "event 66104 0\n"}}, -1, -1},
    {"alt_three_times", 0,
     {{alt_button, "event 65808 0\n"}, {alt_button, "event 66104 0\n"}, {alt_button, "event 65808 0\n"}}, 0, -1},
    // The Hdg lamp shows variable 106, which these clicks do not change.
    {"hdg_on_host_stays_off", 0, {{hdg_button, "event 65807 0\n"}}, -1, -1},
    // The host switched heading hold on by other means: the lamp is lit and a click switches off.
    {"hdg_switched_on_by_host", 1, {{hdg_button, "event 65815 0\n"}}, -1, 0},
    {"pwr_changes_no_state", 0, {{pwr_button, "event 65580 0\n"}, {alt_button, "event 65808 0\n"}}, 0, -1},
};

class ButtonTest : public PanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, SendsOneEventPerClick) {
    const ButtonCase& c = GetParam();
    set(host_var_autopilot_heading_hold, c.heading_hold);
    master_on();
    for (const auto& [box, events] : c.clicks) {
        EXPECT_EQ(click(box), events);
        update();
    }
    EXPECT_EQ(index(alt_lamp), c.alt_lamp_after);
    EXPECT_EQ(index(hdg_lamp), c.hdg_lamp_after);
    EXPECT_EQ(index(pwr_lamp), 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ButtonTest, ::testing::ValuesIn(button_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AltLampShowsTheButtonsIdeaNotTheHosts) {
    master_on();
    EXPECT_EQ(click(alt_button), "event 65808 0\n");
    update();
    EXPECT_EQ(index(alt_lamp), 0);
    // Whatever the host does with its altitude function, the lamp stays lit, and the next click
    // switches off.
    EXPECT_EQ(click(alt_button), "event 66104 0\n");
    update();
    EXPECT_EQ(index(alt_lamp), -1);
}

TEST_F(PanelTest, MasterOffDarkensPwrAndAltSilentlyHdgFollowsHost) {
    set(host_var_autopilot_heading_hold, 1);
    master_on();
    click(alt_button);
    update();
    ASSERT_EQ(index(alt_lamp), 0);
    set(host_var_autopilot_master, 0);
    take_trace();
    update();
    EXPECT_EQ(take_trace(), "");
    EXPECT_EQ(index(pwr_lamp), -1);
    EXPECT_EQ(index(alt_lamp), -1);
    EXPECT_EQ(index(hdg_lamp), 0);
    // Dead again until the master comes back; then Alt starts from off.
    EXPECT_EQ(click(alt_button), "");
    EXPECT_EQ(click(hdg_button), "");
    master_on();
    EXPECT_EQ(click(alt_button), "event 65808 0\n");
}

// The Hdg button's state is set from variable 106 at every update: after the host switches
// heading hold off, the next click switches it on again.
TEST_F(PanelTest, HdgButtonFollowsTheHost) {
    master_on();
    EXPECT_EQ(click(hdg_button), "event 65807 0\n");
    set(host_var_autopilot_heading_hold, 1);
    update();
    EXPECT_EQ(index(hdg_lamp), 0);
    set(host_var_autopilot_heading_hold, 0);
    update();
    EXPECT_EQ(index(hdg_lamp), -1);
    EXPECT_EQ(click(hdg_button), "event 65807 0\n");
}

TEST_F(PanelTest, TwoInstancesShareEveryStateWord) {
    auto& first = panel();
    auto& second = create("ap2", "Velmora", "Velmora");
    master_on();
    const PixelPoint at = centre_of(alt_button);
    take_trace();
    ASSERT_TRUE(panel_.click(second, at.x, at.y, 0));
    EXPECT_EQ(take_trace(), "event 65808 0\n");
    update();
    EXPECT_EQ(element(first, alt_lamp).icon_index, 0);
    EXPECT_EQ(element(second, alt_lamp).icon_index, 0);
    // Switched off from the first.
    EXPECT_EQ(click(alt_button), "event 66104 0\n");
    update();
    EXPECT_EQ(element(second, alt_lamp).icon_index, -1);
}

TEST_F(PanelTest, StateOutlivesKill) {
    master_on();
    click(alt_button);
    panel_.kill_instance(panel());
    panel_instance_ = nullptr;
    update();
    // A new instance starts from what the last one left: master on, Alt on.
    EXPECT_EQ(click(alt_button), "event 66104 0\n");
}

// ---------------------------------------------------------------------------------------------
// The vertical-speed window.

struct TextCase {
    double setting;
    const char* text;
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.setting; }

// "%05d": five characters at least, a minus sign counting as one; values that need more than
// five characters show as the nearest value that fits.
const TextCase text_cases[] = {
    {-500, "-0500"}, {700, "00700"},    {0, "00000"},       {-0.9, "00000"},  {99.9, "00099"},
    {-5, "-0005"},   {99999, "99999"},  {-9999, "-9999"},   {100000, "99999"}, {-10000, "-9999"},
    {1e12, "99999"}, {-1e12, "-9999"},  {std::nan(""), "00000"},
};

class VerticalSpeedText : public PanelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(VerticalSpeedText, Shown) {
    set(host_var_autopilot_vertical_speed, GetParam().setting);
    update();
    EXPECT_EQ(text(vertical_speed_text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Settings, VerticalSpeedText, ::testing::ValuesIn(text_cases));

TEST_F(PanelTest, VerticalSpeedAreasSendTheirEvents) {
    const PixelBox down = velmora::vertical_speed_down_box, up = velmora::vertical_speed_up_box;
    EXPECT_EQ(click(down), "event 65895 0\n");
    EXPECT_EQ(click(up), "event 65894 0\n");
    // Held: the press and two repeats.
    EXPECT_EQ(click(up, 2), "event 65894 0\nevent 65894 0\nevent 65894 0\n");
    // The window's edges: the halves meet between columns 134 and 136.
    take_trace();
    panel_.click(panel(), 134, 17, 0);
    panel_.click(panel(), 136, 32, 0);
    panel_.click(panel(), 135, 20, 0);   // between the halves: nothing
    EXPECT_EQ(take_trace(), "event 65895 0\nevent 65894 0\n");
}

// ---------------------------------------------------------------------------------------------
// Climb, descent and sector indicators.

struct IndicatorCase {
    const char* name;
    double blank, vertical_speed, angle_deg;
    std::int32_t climb, descent, sector_a, sector_b;
};
void PrintTo(const IndicatorCase& c, std::ostream* out) { *out << c.name; }

const IndicatorCase indicator_cases[] = {
    {"climbing_100", 0, 100, 0, 0, -1, -1, -1},
    {"climbing_99_9", 0, 99.9, 0, -1, -1, -1, -1},
    {"descending_100", 0, -100, 0, -1, 0, -1, -1},
    {"descending_99_9", 0, -99.9, 0, -1, -1, -1, -1},
    {"level", 0, 0, 0, -1, -1, -1, -1},
    {"angle_1", 0, 0, 1, -1, -1, -1, -1},
    {"angle_1_5", 0, 0, 1.5, -1, -1, 0, -1},
    {"angle_90_9", 0, 0, 90.9, -1, -1, 0, -1},
    {"angle_91", 0, 0, 91, -1, -1, -1, -1},
    {"angle_269", 0, 0, 269, -1, -1, -1, -1},
    {"angle_269_1", 0, 0, 269.1, -1, -1, -1, 0},
    {"angle_359_9", 0, 0, 359.9, -1, -1, -1, 0},
    {"angle_360", 0, 0, 360, -1, -1, -1, -1},
    {"blanked", 0.5, 500, 45, -1, -1, -1, -1},
    {"blank_0_is_not_above_0", 0, -500, 300, -1, 0, -1, 0},
    {"blank_negative", -1, 500, 45, 0, -1, 0, -1},
};

class IndicatorTest : public PanelTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(IndicatorTest, SelectTheirImage) {
    const IndicatorCase& c = GetParam();
    set(host_var_autopilot_blank, c.blank);
    set(host_var_vertical_speed_mps_x256, c.vertical_speed);
    set(host_var_bank_deg, c.angle_deg);
    update();
    EXPECT_EQ(index(climb_indicator), c.climb);
    EXPECT_EQ(index(descent_indicator), c.descent);
    EXPECT_EQ(index(sector_a), c.sector_a);
    EXPECT_EQ(index(sector_b), c.sector_b);
}

INSTANTIATE_TEST_SUITE_P(Inputs, IndicatorTest, ::testing::ValuesIn(indicator_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The blanking darkens the indicators but not the button lamps.
TEST_F(PanelTest, BlankingLeavesTheButtonLamps) {
    set(host_var_autopilot_blank, 1);
    set(host_var_autopilot_heading_hold, 1);
    master_on();
    click(alt_button);
    update();
    EXPECT_EQ(index(pwr_lamp), 0);
    EXPECT_EQ(index(alt_lamp), 0);
    EXPECT_EQ(index(hdg_lamp), 0);
}

// Failure 2 is declared on every icon with action 0: nothing changes.
TEST_F(PanelTest, AutopilotFailureChangesNothing) {
    set(host_var_vertical_speed_mps_x256, 500);
    panel_.set_failure(failure_autopilot, true);
    master_on();
    EXPECT_EQ(index(climb_indicator), 0);
    EXPECT_EQ(index(pwr_lamp), 0);
    EXPECT_EQ(element(panel(), pwr_lamp).failure_action, 0u);
}

}  // namespace
}  // namespace velmora_test
