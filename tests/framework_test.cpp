// The framework's shared controls on their own: the stepped selector at its limits, with and
// without wrapping, and the spring-loaded switch's return time, whole or fractional ticks.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/controls.h"

namespace {

using gauge::SpringReturn;
using gauge::SpringSwitch;
using gauge::SteppedSelector;

struct StepCase {
    const char* what;
    SteppedSelector selector;
    bool up;
    std::int32_t from, to;
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.what; }

class SteppedSelectorTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SteppedSelectorTest, StepsStopAtTheLimitsOrWrap) {
    const StepCase& c = GetParam();
    std::int32_t setting = c.from;
    if (c.up) c.selector.step_up(setting);
    else c.selector.step_down(setting);
    EXPECT_EQ(setting, c.to);
}

constexpr SteppedSelector latitude{.lowest = 0, .highest = 90};
constexpr SteppedSelector hundreds{.lowest = 2, .highest = 12, .wraps = true};
constexpr SteppedSelector fraction_khz{.lowest = 0, .highest = 95, .step = 5};

INSTANTIATE_TEST_SUITE_P(
    Cases, SteppedSelectorTest,
    ::testing::Values(StepCase{"89 up", latitude, true, 89, 90}, StepCase{"90 up stays", latitude, true, 90, 90},
                      StepCase{"1 down", latitude, false, 1, 0}, StepCase{"0 down stays", latitude, false, 0, 0},
                      StepCase{"11 up", hundreds, true, 11, 12}, StepCase{"12 up wraps to 2", hundreds, true, 12, 2},
                      StepCase{"2 down wraps to 12", hundreds, false, 2, 12},
                      StepCase{"90 up by 5", fraction_khz, true, 90, 95},
                      StepCase{"95 up stays", fraction_khz, true, 95, 95},
                      StepCase{"5 down by 5", fraction_khz, false, 5, 0},
                      StepCase{"0 down stays", fraction_khz, false, 0, 0}));

// Held at tick 10 for 12 ticks: still held at 22, back at rest at the first look after it.
TEST(SpringSwitchTest, HeldUntilTheTickHasPassedTheReturnTime) {
    SpringReturn spring{};
    SpringSwitch lever{.position = 1, .rest_position = 1};
    lever.hold(2, spring, 10, 12);
    EXPECT_FALSE(lever.spring_back(spring, 22));
    EXPECT_EQ(lever.position, 2);
    EXPECT_TRUE(lever.spring_back(spring, 23));
    EXPECT_EQ(lever.position, 1);
}

// A return time from a tick that is not whole (10.5 + 12): 22.5 holds, 22.6 returns.
TEST(SpringSwitchTest, FractionalTicksCompareAsTheyAre) {
    SpringReturn spring{};
    SpringSwitch lever{.position = 1, .rest_position = 1};
    lever.hold(0, spring, 10.5, 12);
    EXPECT_FALSE(lever.spring_back(spring, 22.5));
    EXPECT_TRUE(lever.spring_back(spring, 22.6));
    EXPECT_EQ(lever.position, 1);
}

// Two switches on one return time: the later, shorter hold brings the first one back earlier.
TEST(SpringSwitchTest, SwitchesSharingAReturnTimeGoBackTogether) {
    SpringReturn spring{};
    SpringSwitch course{.position = 1, .rest_position = 1}, test{.position = 1, .rest_position = 1};
    course.hold(0, spring, 100, 16);
    test.hold(2, spring, 103, 12);
    EXPECT_FALSE(course.spring_back(spring, 115));
    EXPECT_TRUE(course.spring_back(spring, 116));
    EXPECT_TRUE(test.spring_back(spring, 116));
    EXPECT_EQ(course.position, 1);
    EXPECT_EQ(test.position, 1);
}

}  // namespace
