// Golden images of the direction finder's box and key and of the radio panel, each alone at its
// bitmap's size.
#include "golden.h"
#include "host/render/renderer.h"
#include "radio_fixture.h"

namespace brenholt_test {
namespace {

class RadioPicturesTest : public RadioTest {
protected:
    ::testing::AssertionResult looks_like(const host::GaugeInstance& gauge, const char* name) {
        return matches_golden(render::render_gauge(gauge, {}), name);
    }
};

// At start: the set off (ВЫКЛ.), lamps dark, meter at rest, the main channel (the key at Д),
// 456 and 414 kHz in the windows with the units on the fine-tuning dials, ТЛФ, the radio on
// 127.300.
TEST_F(RadioPicturesTest, GoldenStart) {
    create_adf();
    create_com();
    update(2);
    EXPECT_TRUE(looks_like(*adf_, "adf_start"));
    EXPECT_TRUE(looks_like(*key_, "adf_key_main"));
    EXPECT_TRUE(looks_like(*com_, "com_127_300"));
}

// The compass mode on the reserve channel set to 1290 kHz, a station received (the meter up,
// the lamp lit), ТЛГ, the loop switch held at П; the key at Б; the radio on 118.05 with its
// toggle down.
TEST_F(RadioPicturesTest, GoldenReceivingOnTheReserveChannel) {
    create_adf();
    create_com();
    click(*key_, channel_key);
    for (int i = 0; i < 8; ++i) click(*adf_, adf_click::reserve_hundreds_up);
    for (int i = 0; i < 4; ++i) click(*adf_, adf_click::reserve_tens_up);
    for (int i = 0; i < 6; ++i) click(*adf_, adf_click::reserve_units_down);
    click(*adf_, adf_click::voice);
    set_mode(mode_compass);
    receive(1000, 60);
    update(30);
    click(*adf_, adf_click::loop_right);
    click(*com_, com_click::mhz_down, 8);
    click(*com_, com_click::khz_down, 4);
    click(*com_, com_click::toggle);
    update();
    EXPECT_TRUE(looks_like(*adf_, "adf_compass_reserve_1290"));
    EXPECT_TRUE(looks_like(*key_, "adf_key_reserve"));
    EXPECT_TRUE(looks_like(*com_, "com_118_050"));
}

}  // namespace
}  // namespace brenholt_test
