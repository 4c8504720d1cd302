// The lifecycle variants of the framework's StandardRoutines, through the host: a record bound
// on install or on initialize holds the host variable's value by the gauge's first update; a
// record read on update holds the value of the pass that is being evaluated.
#include "host_fixture.h"

namespace {

struct BoundCase {
    const char* gauge;
    std::uint32_t variable;
};
void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.gauge; }

class BoundRecordTest : public HostTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundRecordTest, HoldsTheHostValueAtTheFirstUpdate) {
    panel_.set_variable(GetParam().variable, 1);
    auto& gauge = create("g", "Testbed", GetParam().gauge);
    update();
    EXPECT_EQ(element(gauge, 2).input, 1);
    EXPECT_EQ(element(gauge, 2).icon_image()->resource_id(), 213u);   // image 1: 210 + 3
}

INSTANTIATE_TEST_SUITE_P(Variants, BoundRecordTest,
                         ::testing::Values(BoundCase{"bind_on_install", 5001},
                                           BoundCase{"bind_on_initialize", 5002},
                                           BoundCase{"read_on_update", 5003}),
                         [](const auto& info) { return std::string(info.param.gauge); });

TEST_F(HostTest, RecordReadOnUpdateFollowsEveryPass) {
    auto& gauge = create("g", "Testbed", "read_on_update");
    for (double value : {1.0, 0.0, 1.0}) {
        panel_.set_variable(5003, value);
        update();
        EXPECT_EQ(element(gauge, 2).input, value);
    }
}

TEST_F(HostTest, BindingOnInstallKeepsTheMouseListInstalledInCode) {
    auto& gauge = create("g", "Testbed", "bind_on_install");
    EXPECT_TRUE(gauge.mouse.registered);
    EXPECT_EQ(gauge.mouse.width_px, 80);   // installed on the 80 x 80 face
    EXPECT_FALSE(panel_.click(gauge, 40, 40, 0));
}

}  // namespace
