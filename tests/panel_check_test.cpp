// panelview check: what a panel builder is told before copying a panel into the simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/core/panel_check.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> check(const std::string& panel_cfg) {
    // ctest runs each case in a process of its own, side by side: one folder a process.
    const fs::path dir = fs::temp_directory_path() / ("panel_check_test." + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(DEFAULT_PANEL_DIR) / "panel.bmp", dir / "panel.bmp", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "panel.cfg") << panel_cfg;
    host::PanelConfig config;
    std::string error;
    EXPECT_TRUE(host::read_panel_config(dir.string(), config, error)) << error;
    config.path = "panel.cfg";
    const std::vector<std::string> findings = host::check_panel(config, {GAUGE_DIR});
    fs::remove_all(dir);
    return findings;
}

TEST(PanelCheckTest, TheDefaultPanelIsClean) {
    host::PanelConfig config;
    std::string error;
    ASSERT_TRUE(host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) << error;
    EXPECT_EQ(host::check_panel(config, {GAUGE_DIR}), std::vector<std::string>{});
}

TEST(PanelCheckTest, ReportsEachFaultWithItsLine) {
    // The background is 1100 x 560; Oskavel is 150 x 150, 100 wide by default.
    const auto findings = check(
        "[Window00]\n"                                         // 1
        "file=panel.bmp\n"                                     // 2
        "size_mm=1100\n"                                       // 3
        "gauge00=Nowhere!Nothing, 0, 0\n"                      // 4
        "gauge01=Brenholt!Compass, 0, 0\n"                     // 5
        "gauge02=Oskavel!Oskavel, 1050, 20, 100\n"             // 6
        "gauge03=Oskavel!Oskavel, 20, 20, 100\n"               // 7
        "gauge04=Oskavel!Oskavel, 100, 60, 100\n"              // 8
        "[Window01]\n");                                       // 9
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].rfind("panel.cfg:4: gauge00=Nowhere!Nothing: module Nowhere.so not found", 0), 0u) << findings[0];
    EXPECT_EQ(findings[1].rfind("panel.cfg:5: gauge01=Brenholt!Compass: module Brenholt has no gauge Compass; it has: "
                                "GMK, GMK_Ext", 0), 0u)
        << findings[1];
    EXPECT_EQ(findings[2], "panel.cfg:6: gauge02=Oskavel!Oskavel: 100x100 at 1050,20 reaches beyond the 1100x560 background");
    EXPECT_EQ(findings[3], "panel.cfg:8: gauge04=Oskavel!Oskavel: overlaps gauge03=Oskavel!Oskavel (line 7) by 20x60 pixels");
    EXPECT_EQ(findings[4], "panel.cfg:9: [Window01] has no background (file=)");
    EXPECT_EQ(findings[5], "panel.cfg:9: [Window01] holds no gauges");
}

TEST(PanelCheckTest, AGaugeBelowItsLegibleWidth) {
    const auto findings = check("[Window00]\nfile=panel.bmp\nsize_mm=1100\n"
                                "gauge00=Oskavel!Oskavel, 400, 400, 60\n"
                                "gauge01=Velmora!Velmora, 20, 20\n"       // its default 50: 19 high
                                "gauge02=Velmora!Velmora, 20, 100, 96\n");
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0], "panel.cfg:4: gauge00=Oskavel!Oskavel: drawn 60 pixels wide, below its default width 100, "
                           "at which its numerals and captions stay legible");
    // Its windows' text boxes are 14 of its 65 pixels high: 8 on the panel needs 96 wide.
    EXPECT_EQ(findings[1], "panel.cfg:5: gauge01=Velmora!Velmora: drawn 50 pixels wide, its text is too small to "
                           "read; draw it at least 96 wide");
}

}  // namespace
