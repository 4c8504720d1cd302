// panel.cfg written back after an edit: untouched lines byte for byte, edited lines as a person
// writes them, and the save that keeps the previous file and refuses to overwrite a newer one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "host/core/panel_config_writer.h"

namespace {

namespace fs = std::filesystem;

// A panel.cfg as they are found in the wild: CRLF, tabs, odd spacing, comments of both kinds,
// sections and keys this host does not use, a title in the Windows Cyrillic code page, a gauge
// with parameters of its own, several windows (one measured in units of two pixels, one
// without a background), and no line ending on the last line.
const std::string wild_panel =
    "// Yak-40 panel, hand made\r\n"
    "[Window Titles]\r\n"
    "Window00=\xCE\xF1\xED\xEE\xE2\xED\xE0\xFF \xEF\xE0\xED\xE5\xEB\xFC\r\n"   // "Основная панель"
    "Window01=Console\r\n"
    "\r\n"
    "[VIEWS]\r\n"
    "VIEW_FORWARD_WINDOWS=MAIN_PANEL,CONSOLE\r\n"
    "\r\n"
    "[Window00]\r\n"
    "file=panel.bmp\r\n"
    "size_mm=640\r\n"
    "position=7\r\n"
    "visible=1\r\n"
    "ident=MAIN_PANEL\r\n"
    "\r\n"
    "gauge00=Oskavel!Oskavel, 20, 30, 150 // radio altimeter\r\n"
    "Gauge01 =\tPelorix ,\t200.5,\t30\r\n"
    "gauge02=Velmora!Velmora,  10,300,  167, 80, 1  ; its own parameter\r\n"
    "\r\n"
    "[Window01]\r\n"
    "\tfile=console.bmp\r\n"
    "\tsize_mm=100\r\n"
    "\tgauge00=Brenholt!COM_1, 5, 10.5, 50\r\n"
    "\r\n"
    "[Window02]\r\n"
    "size_mm=300,200\r\n"
    "gauge00=tessin!Merovel, 1, 2\r\n"
    "[Color]\r\n"
    "Day=255,255,255";

// Pixels a unit of each window of wild_panel: panel.bmp is 640 wide, console.bmp 200; Window02
// has no background, so its units are pixels.
const std::vector<double> wild_pixels_per_unit{1, 2, 1};

// The placements that leave every gauge where the file put it: gauges without a width are
// 100 pixels of default width, their bitmaps 100 x 50.
std::vector<host::WindowPlacement> placements_as_read(const host::PanelConfig& config,
                                                      const std::vector<double>& pixels_per_unit) {
    std::vector<host::WindowPlacement> windows;
    for (std::size_t w = 0; w < config.windows.size(); ++w) {
        host::WindowPlacement& window = windows.emplace_back();
        window.pixels_per_unit = pixels_per_unit[w];
        for (const host::PanelGaugeEntry& entry : config.windows[w].gauges) {
            host::GaugePlacement g;
            g.source_line = entry.line;
            g.module = entry.module;
            g.gauge = entry.gauge;
            g.default_width_px = 100;
            g.bitmap_width_px = 100;
            g.bitmap_height_px = 50;
            const double ppu = window.pixels_per_unit;
            g.x_px = host::panel_units_to_pixels(entry.x, ppu);
            g.y_px = host::panel_units_to_pixels(entry.y, ppu);
            g.width_px = entry.width ? host::panel_units_to_pixels(*entry.width, ppu) : 100;
            g.height_px = entry.height ? host::panel_units_to_pixels(*entry.height, ppu)
                                       : host::proportional_height_px(g.width_px, 100, 50);
            window.gauges.push_back(g);
        }
    }
    return windows;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

host::PanelConfig parsed(const std::string& text) {
    host::PanelConfig config;
    std::string error;
    EXPECT_TRUE(host::parse_panel_config("panel.cfg", text, config, error)) << error;
    return config;
}

TEST(PanelConfigWriterTest, NothingMovedIsTheFileByteForByte) {
    const host::PanelConfig config = parsed(wild_panel);
    const host::WrittenPanelConfig written =
        host::write_panel_config(wild_panel, config, placements_as_read(config, wild_pixels_per_unit));
    EXPECT_EQ(written.text, wild_panel);
    // And the lines it reports are the gauges' own.
    ASSERT_EQ(written.gauge_lines.size(), 3u);
    EXPECT_EQ(written.gauge_lines[0], (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(written.gauge_lines[1], (std::vector<int>{23}));
    EXPECT_EQ(written.gauge_lines[2], (std::vector<int>{27}));
}

struct OneGaugeEdit {
    const char* what;
    std::size_t window, gauge;
    std::int32_t x_px, y_px, width_px, height_px;   // as_was: as it was
    const char* line;                               // the gauge's line after the edit, without CRLF
};
void PrintTo(const OneGaugeEdit& c, std::ostream* out) { *out << c.what; }

constexpr std::int32_t as_was = std::numeric_limits<std::int32_t>::min();

class PanelConfigWriterEditTest : public ::testing::TestWithParam<OneGaugeEdit> {};

// One gauge changed: its line alone differs, and in it only the numbers that changed, in the
// window's units, as short as they can be while still meaning the same pixel.
TEST_P(PanelConfigWriterEditTest, ChangesThatLineAlone) {
    const OneGaugeEdit& edit = GetParam();
    const host::PanelConfig config = parsed(wild_panel);
    std::vector<host::WindowPlacement> windows = placements_as_read(config, wild_pixels_per_unit);
    host::GaugePlacement& g = windows[edit.window].gauges[edit.gauge];
    if (edit.x_px != as_was) g.x_px = edit.x_px;
    if (edit.y_px != as_was) g.y_px = edit.y_px;
    if (edit.width_px != as_was) g.width_px = edit.width_px;
    if (edit.height_px != as_was) g.height_px = edit.height_px;
    const std::string text = host::write_panel_config(wild_panel, config, windows).text;

    const std::vector<std::string> before = lines_of(wild_panel), after = lines_of(text);
    ASSERT_EQ(after.size(), before.size()) << text;
    const std::size_t edited = config.windows[edit.window].gauges[edit.gauge].line - 1;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i != edited) EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    EXPECT_EQ(after[edited], std::string(edit.line) + (edited + 1 < before.size() ? "\r" : ""));
    // What it says is where the gauge now is.
    const host::PanelConfig again = parsed(text);
    const host::PanelGaugeEntry& entry = again.windows[edit.window].gauges[edit.gauge];
    const double ppu = wild_pixels_per_unit[edit.window];
    EXPECT_EQ(host::panel_units_to_pixels(entry.x, ppu), g.x_px);
    EXPECT_EQ(host::panel_units_to_pixels(entry.y, ppu), g.y_px);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelConfigWriterEditTest,
    ::testing::Values(
        OneGaugeEdit{"moved right", 0, 0, 25, as_was, as_was, as_was, "gauge00=Oskavel!Oskavel, 25, 30, 150 // radio altimeter"},
        OneGaugeEdit{"moved, tabs and spacing kept", 0, 1, 212, 41, as_was, as_was, "Gauge01 =\tPelorix ,\t212,\t41"},
        OneGaugeEdit{"resized keeping proportions: a width appended", 0, 1, as_was, as_was, 120, 60,
                     "Gauge01 =\tPelorix ,\t200.5,\t30,\t120"},
        OneGaugeEdit{"resized freely: width and height appended", 0, 1, as_was, as_was, 120, 90,
                     "Gauge01 =\tPelorix ,\t200.5,\t30,\t120,\t90"},
        OneGaugeEdit{"resized with its own parameter kept", 0, 2, as_was, as_was, 200, 96,
                     "gauge02=Velmora!Velmora,  10,300,  200, 96, 1  ; its own parameter"},
        OneGaugeEdit{"units of two pixels: half units where needed", 1, 0, 31, 40, as_was, as_was,
                     "\tgauge00=Brenholt!COM_1, 15.5, 20, 50"},
        OneGaugeEdit{"units of two pixels: a width on a whole unit", 1, 0, as_was, as_was, 120, 60,
                     "\tgauge00=Brenholt!COM_1, 5, 10.5, 60"},
        OneGaugeEdit{"to the left of the window", 2, 0, -4, as_was, as_was, as_was, "gauge00=tessin!Merovel, -4, 2"},
        OneGaugeEdit{"the file's last gauge line before its last section", 2, 0, as_was, 0, as_was, as_was,
                     "gauge00=tessin!Merovel, 1, 0"}));

TEST(PanelConfigWriterTest, AddedAndRemovedGauges) {
    const host::PanelConfig config = parsed(wild_panel);
    std::vector<host::WindowPlacement> windows = placements_as_read(config, wild_pixels_per_unit);
    host::GaugePlacement added;
    added.module = "Quenrik";
    added.gauge = "Ostrelle";
    added.x_px = 400, added.y_px = 30, added.width_px = 138, added.height_px = 69;
    added.bitmap_width_px = 100, added.bitmap_height_px = 50;
    windows[0].gauges.push_back(added);               // proportions kept: no height
    added.module = "Dorquel", added.gauge = "Dorquel", added.width_px = 21, added.height_px = 30;
    windows[1].gauges.push_back(added);               // units of two pixels, free height
    windows[0].gauges.erase(windows[0].gauges.begin());   // gauge00 of Window00 goes

    const host::WrittenPanelConfig written = host::write_panel_config(wild_panel, config, windows);
    std::vector<std::string> expected = lines_of(wild_panel);
    expected.insert(expected.begin() + 23, "\tgauge01=Dorquel!Dorquel, 200, 15, 10.5, 15\r");
    expected.insert(expected.begin() + 18, "gauge03=Quenrik!Ostrelle,  400,  30,  138\r");
    expected.erase(expected.begin() + 15);
    EXPECT_EQ(lines_of(written.text), expected);
    EXPECT_EQ(written.gauge_lines[0], (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(written.gauge_lines[1], (std::vector<int>{23, 24}));
    EXPECT_EQ(written.text.substr(written.text.size() - 17), "\r\nDay=255,255,255");
}

TEST(PanelConfigWriterTest, AddedToAWindowWithoutGaugesAndToAFileWithoutAnEnding) {
    const std::string text = "[Window00]\nfile=a.bmp\nsize_mm=100\n\n// the end\n[Window01]\nsize_mm=50";
    const host::PanelConfig config = parsed(text);
    std::vector<host::WindowPlacement> windows(2);
    host::GaugePlacement added;
    added.module = "Tovask", added.gauge = "rp_Tovask";
    added.x_px = 3, added.y_px = 4, added.width_px = 20, added.height_px = 20;
    windows[0].gauges.push_back(added);
    windows[1].gauges.push_back(added);
    const host::WrittenPanelConfig written = host::write_panel_config(text, config, windows);
    EXPECT_EQ(written.text,
              "[Window00]\nfile=a.bmp\nsize_mm=100\ngauge00=Tovask!rp_Tovask, 3, 4, 20\n\n// the end\n"
              "[Window01]\nsize_mm=50\ngauge00=Tovask!rp_Tovask, 3, 4, 20\n");
    EXPECT_EQ(written.gauge_lines, (std::vector<std::vector<int>>{{4}, {9}}));
}

TEST(PanelConfigWriterTest, UnitsAsAPersonWritesThem) {
    const struct {
        std::int32_t pixels;
        double pixels_per_unit;
        const char* text;
    } cases[] = {
        {20, 1, "20"},  {0, 1, "0"},          {-5, 1, "-5"},     {31, 2, "15.5"},
        {100, 1100.0 / 640, "58"},            {1, 10, "0.1"},    {-1, 2, "-0.5"},
        {7, 3, "2.3"},  // 2.3 units are 6.9 pixels: 7; the exact 2.333... is not needed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::panel_units_text(c.pixels, c.pixels_per_unit), c.text) << c.pixels << " / " << c.pixels_per_unit;
        EXPECT_EQ(host::panel_units_to_pixels(std::stod(c.text), c.pixels_per_unit), c.pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Saving.

class PanelConfigSaveTest : public ::testing::Test {
protected:
    PanelConfigSaveTest()
        : dir_(fs::path(PANEL_TEST_DIR) / ("save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        put("panel.cfg", "[Window00]\r\nsize_mm=100\r\n");
    }
    ~PanelConfigSaveTest() override { fs::remove_all(dir_); }

    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string path() const { return (dir_ / "panel.cfg").string(); }

    fs::path dir_;
};

TEST_F(PanelConfigSaveTest, KeepsThePreviousFileAsBak) {
    bool changed = true;
    std::string error;
    ASSERT_TRUE(host::save_panel_config(path(), "[Window00]\r\nsize_mm=100\r\n", "new", changed, error)) << error;
    EXPECT_FALSE(changed);
    EXPECT_EQ(get("panel.cfg"), "new");
    EXPECT_EQ(get("panel.cfg.bak"), "[Window00]\r\nsize_mm=100\r\n");
    // Nothing else left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(PanelConfigSaveTest, AFileChangedOnDiskIsNotOverwritten) {
    put("panel.cfg", "[Window00]\r\nsize_mm=200\r\n");   // someone else saved meanwhile
    bool changed = false;
    std::string error;
    EXPECT_FALSE(host::save_panel_config(path(), "[Window00]\r\nsize_mm=100\r\n", "new", changed, error));
    EXPECT_TRUE(changed);
    EXPECT_NE(error.find("changed on disk since it was opened"), std::string::npos) << error;
    EXPECT_EQ(get("panel.cfg"), "[Window00]\r\nsize_mm=200\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "panel.cfg.bak"));
}

// Only a regular file is compared and replaced: a FIFO put in panel.cfg's place is refused at
// once, naming the file, rather than blocking the server on its opening.
TEST_F(PanelConfigSaveTest, AFifoInItsPlaceIsRefused) {
    fs::remove(path());
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    bool changed = true;
    std::string error;
    EXPECT_FALSE(host::save_panel_config(path(), "[Window00]\r\n", "new", changed, error));
    EXPECT_FALSE(changed);
    EXPECT_NE(error.find(path()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "panel.cfg.bak"));
    EXPECT_TRUE(fs::is_fifo(path()));
}

}  // namespace
