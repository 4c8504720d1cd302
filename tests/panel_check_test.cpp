// panelview check: what a panel builder is told before copying a panel into the simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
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

// The lettering painted on a gauge's bitmaps counts as well as its strings' text: the marker
// lamps at their default width, and the autopilot at the width its windows' text needs, put
// captions under 5 pixels on the panel.
TEST(PanelCheckTest, AGaugeWhosePaintedLetteringIsTooSmall) {
    const auto findings = check("[Window00]\nfile=panel.bmp\nsize_mm=1100\n"
                                "gauge00=Tovask!rp_Tovask, 20, 20\n"
                                "gauge01=Velmora!Velmora, 20, 100, 96\n"
                                "gauge02=Tovask!rp_Tovask, 20, 200, 200\n"
                                "gauge03=Velmora!Velmora, 300, 100, 167\n");
    ASSERT_EQ(findings.size(), 2u) << ::testing::PrintToString(findings);
    for (const auto& [finding, start] : {std::pair{findings[0], "panel.cfg:4: gauge00=Tovask!rp_Tovask: drawn 57 pixels wide, "},
                                        std::pair{findings[1], "panel.cfg:5: gauge01=Velmora!Velmora: drawn 96 pixels wide, "}}) {
        EXPECT_EQ(finding.rfind(start, 0), 0u) << finding;
        EXPECT_NE(finding.find("its painted lettering is too small to read ("), std::string::npos) << finding;
        // Drawn as wide as it asks, the gauge passes.
        const auto at_least = finding.rfind("draw it at least ");
        ASSERT_NE(at_least, std::string::npos) << finding;
        const int width = std::atoi(finding.c_str() + at_least + 17);
        EXPECT_GT(width, 96) << finding;
        const std::string gauge = finding.find("Tovask") != std::string::npos ? "Tovask!rp_Tovask" : "Velmora!Velmora";
        EXPECT_EQ(check("[Window00]\nfile=panel.bmp\nsize_mm=1100\ngauge00=" + gauge + ", 20, 20, " +
                        std::to_string(width) + "\n"),
                  std::vector<std::string>{})
            << gauge << " at " << width;
    }
}

TEST(PanelCheckTest, AGaugeBelowItsLegibleWidth) {
    const auto findings = check("[Window00]\nfile=panel.bmp\nsize_mm=1100\n"
                                "gauge00=Oskavel!Oskavel, 400, 400, 60\n"
                                "gauge01=Velmora!Velmora, 20, 20\n"       // its default 50: 19 high
                                "gauge02=Velmora!Velmora, 20, 100, 96\n");
    ASSERT_EQ(findings.size(), 3u) << ::testing::PrintToString(findings);
    EXPECT_EQ(findings[0], "panel.cfg:4: gauge00=Oskavel!Oskavel: drawn 60 pixels wide, below its default width 100, "
                           "at which its numerals and captions stay legible");
    // Its windows' text boxes are 14 of its 65 pixels high, 8 on the panel at 96 wide; its painted
    // captions ask for more.
    EXPECT_EQ(findings[1], "panel.cfg:5: gauge01=Velmora!Velmora: drawn 50 pixels wide, its painted lettering is too "
                           "small to read (1.9 pixels tall, under 5.0); draw it at least 133 wide");
    EXPECT_EQ(findings[2], "panel.cfg:6: gauge02=Velmora!Velmora: drawn 96 pixels wide, its painted lettering is too "
                           "small to read (3.6 pixels tall, under 5.0); draw it at least 133 wide");
}

}  // namespace

namespace {

// A panel.cfg that shows nothing is a finding, not "no findings".
TEST(PanelCheckTest, APanelWithoutWindowsIsAFinding) {
    for (const char* text : {"", "; only a comment\n", "[Window Titles]\nWindow00=Main\n"}) {
        const auto findings = check(text);
        ASSERT_EQ(findings.size(), 1u) << text;
        EXPECT_EQ(findings[0], "panel.cfg:1: no [WindowNN] section: the panel shows nothing");
    }
}

// A line that cannot be placed does not hide what is wrong with the others.
TEST(PanelCheckTest, EveryLineIsJudgedAfterOneThatCannotBePlaced) {
    const auto findings = check(
        "[Window00]\n"                                         // 1
        "file=panel.bmp\n"                                     // 2
        "size_mm=1100\n"                                       // 3
        "gauge00=Oskavel!Oskavel, 99999, 20, 100\n"            // 4: out of range
        "gauge01=Oskavel!Oskavel, 1050, 20, 100\n"             // 5: beyond the background
        "gauge02=Oskavel!Oskavel, 20, 20, 100\n"               // 6
        "gauge03=Oskavel!Oskavel, 100, 60, 100\n");            // 7: overlaps line 6
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0], "panel.cfg:4: gauge00: position 99999,20 pixels is out of range");
    EXPECT_EQ(findings[1], "panel.cfg:5: gauge01=Oskavel!Oskavel: 100x100 at 1050,20 reaches beyond the 1100x560 background");
    EXPECT_EQ(findings[2], "panel.cfg:7: gauge03=Oskavel!Oskavel: overlaps gauge02=Oskavel!Oskavel (line 6) by 20x60 pixels");
}

// Gauges piled on one another: each pair once, the first hundred listed and the rest counted.
TEST(PanelCheckTest, OverlapsAreListedOnceUpToALimitAndTheRestCounted) {
    constexpr int gauges = 40;   // 780 pairs
    std::string text = "[Window00]\nfile=panel.bmp\nsize_mm=1100\n";
    for (int i = 0; i < gauges; ++i) text += "gauge" + std::to_string(i) + "=Oskavel!Oskavel, " + std::to_string(i) + ", 0, 100\n";
    const auto findings = check(text);
    ASSERT_EQ(findings.size(), host::max_overlaps_listed + 1);
    EXPECT_EQ(findings[0], "panel.cfg:1: [Window00] " + std::to_string(gauges * (gauges - 1) / 2 - host::max_overlaps_listed) +
                               " more overlapping pairs of gauges, not listed (the first 100 are)");
    std::set<std::string> listed(findings.begin() + 1, findings.end());
    EXPECT_EQ(listed.size(), host::max_overlaps_listed) << "no pair twice";
    EXPECT_EQ(findings[1], "panel.cfg:5: gauge1=Oskavel!Oskavel: overlaps gauge0=Oskavel!Oskavel (line 4) by 99x100 pixels");
}

// Loading a module runs its code: check says which files it loaded.
TEST(PanelCheckTest, NamesEveryModuleFileItLoaded) {
    host::PanelConfig config;
    std::string error;
    ASSERT_TRUE(host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) << error;
    std::vector<std::string> files;
    host::check_panel(config, {GAUGE_DIR}, &files);
    std::set<std::string> names;
    for (const std::string& file : files) names.insert(fs::path(file).filename().string());
    EXPECT_EQ(names.size(), files.size()) << "each once";
    EXPECT_TRUE(names.count("Oskavel.so")) << ::testing::PrintToString(files);
    EXPECT_TRUE(names.count("Velmora.so")) << ::testing::PrintToString(files);
}

}  // namespace
