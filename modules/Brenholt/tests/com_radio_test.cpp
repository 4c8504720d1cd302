// The radio panel through the host: the code sent at set-up and on every knob step, its
// limits, the supply, and the drums that show the frequency.
#include <vector>

#include "radio_fixture.h"

namespace brenholt_test {
namespace {

using ::gauge::key_com_frequency_set;

class ComRadioTest : public RadioTest {
protected:
    // The frequency the drums show, read from their inputs (9 - digit).
    std::string drums() const {
        auto digit = [&](int number) { return char('0' + 9 - int(element(*com_, number).y)); };
        return std::string("1") + digit(com_element::mhz_tens) + digit(com_element::mhz_units) + "." +
               digit(com_element::khz_tens) + digit(com_element::khz_units) + "0";
    }
    std::vector<KeyEvent> sent(std::uint32_t code) { return {{key_com_frequency_set, code}}; }
    // The radio's events since the last call (a compass on the panel sends the direction
    // finder's too).
    std::vector<KeyEvent> take_radio_events() {
        std::vector<KeyEvent> radio;
        for (const KeyEvent& e : take_events())
            if (e.id == key_com_frequency_set) radio.push_back(e);
        return radio;
    }
    void click_times(ClickPoint at, int times) {
        for (int i = 0; i < times; ++i) click(*com_, at);
    }
};

// Set-up (service 4) tunes the host's radio to 127.30 MHz.
TEST_F(ComRadioTest, StartsOn127_30) {
    create_com();
    EXPECT_EQ(take_events(), sent(0x2730));
    update();
    EXPECT_EQ(drums(), "127.300");
    EXPECT_EQ(element(*com_, com_element::toggle).icon_index, 1);
    EXPECT_TRUE(take_events().empty());
}

struct KnobCase {
    const char* name;
    ClickPoint at;
    int clicks;        // the knob's area fires once per click and once per repeat
    const char* drums;
    std::uint32_t last_code;
};
void PrintTo(const KnobCase& c, std::ostream* out) { *out << c.name; }

class ComKnobTest : public ComRadioTest, public ::testing::WithParamInterface<KnobCase> {};

// Every step sends the code, also at a limit where nothing moves.
TEST_P(ComKnobTest, EveryStepSendsTheFrequency) {
    const KnobCase& c = GetParam();
    create_com();
    take_events();
    click(*com_, c.at, std::uint32_t(c.clicks - 1));
    const std::vector<KeyEvent> events = take_events();
    ASSERT_EQ(int(events.size()), c.clicks);
    EXPECT_EQ(events.back(), (KeyEvent{key_com_frequency_set, c.last_code}));
    update();
    EXPECT_EQ(drums(), c.drums);
}

INSTANTIATE_TEST_SUITE_P(
    Knobs, ComKnobTest,
    ::testing::Values(KnobCase{"one MHz down", com_click::mhz_down, 1, "126.300", 0x2630},
                      KnobCase{"one MHz up", com_click::mhz_up, 1, "128.300", 0x2830},
                      KnobCase{"down to 118 and no further", com_click::mhz_down, 12, "118.300", 0x1830},
                      KnobCase{"up to 136 and no further", com_click::mhz_up, 12, "136.300", 0x3630},
                      KnobCase{"50 kHz down", com_click::khz_down, 1, "127.250", 0x2725},
                      KnobCase{"50 kHz up", com_click::khz_up, 1, "127.350", 0x2735},
                      KnobCase{"down to .000 and no further", com_click::khz_down, 8, "127.000", 0x2700},
                      KnobCase{"up to .950 and no further", com_click::khz_up, 16, "127.950", 0x2795}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ComRadioTest, TheEndsOfTheBand) {
    create_com();
    click(*com_, com_click::mhz_down, 9);
    click(*com_, com_click::khz_down, 4);
    take_events();
    click(*com_, com_click::khz_down, 0);
    click(*com_, com_click::khz_up);
    EXPECT_EQ(take_events(), (std::vector<KeyEvent>{{key_com_frequency_set, 0x1800}, {key_com_frequency_set, 0x1805}}));
    click(*com_, com_click::mhz_up, 20);
    click(*com_, com_click::khz_up, 20);
    EXPECT_EQ(take_events().back(), (KeyEvent{key_com_frequency_set, 0x3695}));
    update();
    EXPECT_EQ(drums(), "136.950");
}

// Without supply the host is sent 0; a change of supply alone sends nothing; the next step
// with supply sends the frequency shown.
TEST_F(ComRadioTest, WithoutSupplyTheCodeIs0) {
    create_gmk();
    create_com();
    supply(false);
    update();
    take_radio_events();
    click(*com_, com_click::khz_up);
    EXPECT_EQ(take_radio_events(), sent(0));
    supply(true);
    update();
    EXPECT_EQ(drums(), "127.350");
    click(*com_, com_click::khz_down);
    EXPECT_EQ(take_radio_events(), sent(0x2730));
}

// A radio panel created while the supply is off is tuned to 0.
TEST_F(ComRadioTest, SetUpWithoutSupplySends0) {
    create_gmk();
    supply(false);
    update();
    create_com();
    EXPECT_EQ(take_radio_events(), sent(0));
}

TEST_F(ComRadioTest, TheToggleOnlyChangesItsPicture) {
    create_com();
    take_events();
    click(*com_, com_click::toggle);
    update();
    EXPECT_EQ(element(*com_, com_element::toggle).icon_index, 0);
    click(*com_, com_click::toggle);
    update();
    EXPECT_EQ(element(*com_, com_element::toggle).icon_index, 1);
    EXPECT_TRUE(take_events().empty());
    EXPECT_EQ(drums(), "127.300");
}

// Killed and created again, the panel keeps its frequency and sends it at set-up.
TEST_F(ComRadioTest, ACreatedAgainPanelKeepsItsFrequency) {
    create_com();
    click(*com_, com_click::mhz_up, 2);
    panel_.kill_instance(*com_);
    take_events();
    create_com();
    EXPECT_EQ(take_events(), sent(0x3030));
}

// The fraction's units drum freezes while failure 20 is active.
TEST_F(ComRadioTest, TheAvionicsFailureFreezesTheUnitsDrum) {
    create_com();
    update();
    panel_.set_failure(::gauge::failure_avionics, true);
    click(*com_, com_click::khz_up);
    update();
    EXPECT_EQ(drums(), "127.300");
    panel_.set_failure(::gauge::failure_avionics, false);
    update();
    EXPECT_EQ(drums(), "127.350");
}

}  // namespace
}  // namespace brenholt_test
