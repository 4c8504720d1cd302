// panel.cfg: reading it, its errors, and a panel of two gauges drawn at their places and sizes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "host/core/limits.h"
#include "host/core/panel_config.h"
#include "host/render/panel_painter.h"
#include "host_fixture.h"

namespace {

namespace fs = std::filesystem;

// The text mixes what the reader must accept: a byte order mark, CRLF endings, names in mixed
// case, both comment styles, and a section and a key (VIEWS, position) that must not cause an
// error. Line numbers count every physical line, comments and headers included, so a line added
// near the top shifts the expected 7 and 12 below.
TEST(PanelConfigTest, ReadsWindowsAndGauges) {
    const std::string text =
        "\xEF\xBB\xBF// a panel\r\n"
        "[Window Titles]\r\n"
        "window00 = Main panel\r\n"
        "[VIEWS]\r\n"
        "VIEW_FORWARD_WINDOWS=MAIN_PANEL\r\n"
        "[WINDOW00]\r\n"
        "FILE=panel.bmp ; the background\r\n"
        "Size_mm = 640, 480\r\n"
        "position=7\r\n"
        "visible=0\r\n"
        "gauge00=Oskavel!Oskavel, 10, 20, 150 // comment\r\n"
        "Gauge01=Pelorix,  200.5, 30\r\n"
        "gauge02=Velmora!Velmora, 1, 2, 3, 4, extra\r\n"
        "[Window01]\r\n"
        "size_mm=100\r\n";
    host::PanelConfig config;
    std::string error;
    ASSERT_TRUE(host::parse_panel_config("dir/panel.cfg", text, config, error)) << error;
    // The path handed to the parser is never opened here. It supplies the folder and, on failure,
    // the prefix of the message.
    EXPECT_EQ(config.dir, "dir");
    ASSERT_EQ(config.windows.size(), 2u);
    const host::PanelWindowEntry& main = config.windows[0];
    // The title is set under window00 while the section is written [WINDOW00], so the two are
    // matched without regard to case.
    EXPECT_EQ(main.title, "Main panel");
    EXPECT_EQ(main.file, "panel.bmp");
    EXPECT_EQ(main.file_line, 7);
    EXPECT_EQ(main.size_mm_width, 640);
    EXPECT_EQ(main.size_mm_height, 480);
    EXPECT_FALSE(main.visible);
    ASSERT_EQ(main.gauges.size(), 3u);
    EXPECT_EQ(main.gauges[0].module, "Oskavel");
    EXPECT_EQ(main.gauges[0].gauge, "Oskavel");
    EXPECT_EQ(main.gauges[0].width, 150);
    // An absent height stays unset rather than becoming 0, so that opening the panel can derive it
    // from the gauge's proportions.
    EXPECT_FALSE(main.gauges[0].height);
    // Keys are stored in lower case although the file says Gauge01. The repeated-key test further
    // down relies on the same folding.
    EXPECT_EQ(main.gauges[1].key, "gauge01");
    EXPECT_EQ(main.gauges[1].line, 12);
    EXPECT_EQ(main.gauges[1].module, "Pelorix");
    // Without a '!' the whole name is the module and the gauge name stays empty, which open_panel
    // takes as the module's first gauge.
    EXPECT_EQ(main.gauges[1].gauge, "");
    EXPECT_EQ(main.gauges[1].x, 200.5);
    EXPECT_FALSE(main.gauges[1].width);
    // The fifth value of that line, "extra", does not disturb the four numbers before it.
    EXPECT_EQ(main.gauges[2].height, 4);
    // Window01 has no entry under [Window Titles] and no visible key, so it shows the fallbacks:
    // the section's own name as title, and visible.
    EXPECT_EQ(config.windows[1].title, "Window01");
    EXPECT_TRUE(config.windows[1].visible);
}

struct BadLine {
    const char* line;        // in [Window00], line 3
    const char* complaint;   // after "panel.cfg:3: "
};
// GoogleTest finds this overload by argument lookup and prints the offending line when a case
// fails, instead of the bytes of the struct.
void PrintTo(const BadLine& c, std::ostream* out) { *out << c.line; }

// Instantiated cases run under the suite name Cases/PanelConfigErrorTest, so the plain TESTs below
// can use the bare name without a clash of fixtures.
class PanelConfigErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(PanelConfigErrorTest, NamesFileAndLine) {
    const std::string text = std::string("[Window00]\nsize_mm=100\n") + GetParam().line + "\n";
    host::PanelConfig config;
    std::string error;
    EXPECT_FALSE(host::parse_panel_config("panels/x/panel.cfg", text, config, error));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the path as given and the line.
    EXPECT_EQ(error.rfind("panels/x/panel.cfg:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().complaint), std::string::npos) << error;
}

// Complaints are matched as substrings, so a case may give just the telling part. The module names
// cover separators of both kinds, a bare ".." that holds no separator, and a line without '!',
// because each form takes its own way to the plain-name check.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelConfigErrorTest,
    ::testing::Values(BadLine{"gauge00 Oskavel, 1, 2", "expected [Section] or key=value"},
                      BadLine{"[Window01", "closing ']'"},
                      BadLine{"gauge00=../evil!Oskavel, 1, 2", "module name '../evil' must be a plain name"},
                      BadLine{"gauge00=..!Oskavel, 1, 2", "module name '..' must be a plain name"},
                      BadLine{"gauge00=sub/Oskavel!Oskavel, 1, 2", "must be a plain name"},
                      BadLine{"gauge00=sub\\Oskavel, 1, 2", "must be a plain name"},
                      BadLine{"gauge00=Oskavel!Oskavel, 1", "expected Module!Gauge, x, y"},
                      BadLine{"gauge00=Oskavel!Oskavel, 1, 2x", "gauge00: bad number '2x' for y"},
                      BadLine{"gauge00=Oskavel!Oskavel, 1, 2, 0", "width must be above 0"},
                      BadLine{"gauge00=Oskavel!, 1, 2", "no gauge name"},
                      BadLine{"gauge00=!Oskavel, 1, 2", "no module name"},
                      BadLine{"size_mm=wide", "size_mm"},
                      BadLine{"visible=maybe", "visible"},
                      BadLine{"file=../other/panel.bmp", "plain file name"},
                      BadLine{"=5", "no key"}));

// A NUL would cut the path short where the system opens the file: "x\0Pelorix" would open the
// panel folder itself.
TEST(PanelConfigErrorTest, ControlCharactersInNamesAreRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of a literal with a NUL inside. A const char*, as in
    // BadLine, would end at the first NUL and the parser would never see the rest.
    const std::pair<std::string, const char*> cases[] = {
        {"gauge00=\0\0Pelorix, 1, 1"s, "must be a plain name"},
        {"gauge00=Osk\tavel!Oskavel, 1, 1"s, "must be a plain name"},
        {"gauge00=Oskavel\x7f, 1, 1"s, "must be a plain name"},
        {"file=panel\0.bmp"s, "plain file name"},
    };
    for (const auto& [line, complaint] : cases) {
        host::PanelConfig config;
        std::string error;
        EXPECT_FALSE(host::parse_panel_config("panel.cfg", "[Window00]\nsize_mm=100\n" + line + "\n", config, error));
        EXPECT_EQ(error.rfind("panel.cfg:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(complaint), std::string::npos) << error;
    }
}

TEST(PanelConfigErrorTest, RepeatedGaugeKeyNamesBothLines) {
    host::PanelConfig config;
    std::string error;
    EXPECT_FALSE(host::parse_panel_config("panel.cfg", "[Window00]\ngauge00=A, 1, 2\nGAUGE00=B, 1, 2\n", config, error));
    EXPECT_EQ(error, "panel.cfg:3: gauge00 appears twice in [Window00] (first at line 2)");
}

// ---------------------------------------------------------------------------------------------
// A panel on disk.

// A 24-bit .bmp file of one colour.
void write_bmp(const fs::path& path, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Rows of a .bmp are padded to a multiple of 4 bytes: 2 pixels are 6 bytes and take 8, while
    // 200 pixels are 600 and need no padding.
    const int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header. With 24-bit pixels there is no
    // palette, so the rows follow at once.
    const std::uint32_t size = 54 + stride * height;
    // Zero filling also sets the fields not written below, among them the compression field, where
    // 0 means plain rows, and the padding at the end of each row.
    std::vector<std::uint8_t> bytes(size, 0);
    // Writes the value low byte first, as the format wants, whatever the byte order of the
    // machine.
    auto put32 = [&bytes](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    // One plane and 24 bits a pixel. Both are 16-bit fields whose high bytes are already 0.
    bytes[26] = 1, bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bytes[54 + y * stride + x * 3];
            // Pixels are stored blue, green, red. The bottom-up order of the rows does not matter
            // here, as all of them have the same colour.
            p[0] = b, p[1] = g, p[2] = r;
        }
    // The stream is a temporary, so it is flushed and closed at the end of this statement and
    // callers can reopen or resize the file straight away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
}

// Gives each test a folder of its own with back.bmp in it. A test writes its panel.cfg with
// write_config, then calls open, and may repeat the pair with another config. Nothing is deleted
// afterwards, so the files of the last run stay for inspection.
class PanelTest : public ::testing::Test {
protected:
    // For a parameterised test the name contains a slash, as in NamesFileAndLine/0, so the folder
    // is nested and create_directories has to make its parent too.
    PanelTest() : dir_(fs::path(PANEL_TEST_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        // Leftovers of an earlier run must go first: mkfifo, for one, fails when its path already
        // exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write_bmp(dir_ / "back.bmp", 200, 120, 20, 40, 160);
    }

    void write_config(const std::string& text) { std::ofstream(dir_ / "panel.cfg") << text; }

    // Takes the panel through reading, opening and one update pass, and stops at the first failure
    // with that step's message in error. The error tests therefore need not know whether the
    // parser or open_panel refused the config.
    bool open(std::string& error) {
        if (!host::read_panel_config(dir_.string(), config_, error)) return false;
        // Assigning the new host directly would construct it while the old one still exists, since
        // make_unique runs before the assignment releases anything.
        host_.reset();   // one host at a time
        host_ = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config_, {TEST_GAUGE_DIR}));
        if (!host::open_panel(*host_, config_, panel_, error)) return false;
        host_->update_pass();
        return true;
    }

    fs::path dir_;
    host::PanelConfig config_;
    std::unique_ptr<host::PanelHostCore> host_;
    // Declared after host_, so it is destroyed before the host that opened it.
    host::Panel panel_;
};

// Opaque ARGB of the colour given to write_bmp in the constructor: 20, 40, 160 are 0x14, 0x28,
// 0xA0. The two must be changed together.
constexpr std::uint32_t back = 0xFF1428A0;   // the background
constexpr std::uint32_t face_grey = 0xFF5A5A5A;

// Bounding box of the pixels of one colour.
struct Extent {
    // The box starts inside out, so the first matching pixel sets all four sides. If none matches,
    // right and bottom stay -1, which no expected value equals.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
// Both column limits are inclusive and must lie within the image. They let a test measure two
// gauges of the same grey separately.
Extent extent_of(const render::Image& image, std::uint32_t colour, int x0, int x1) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (image.at(x, y) == colour)
                e.left = std::min(e.left, x), e.right = std::max(e.right, x), e.top = std::min(e.top, y),
                e.bottom = std::max(e.bottom, y);
    return e;
}

TEST_F(PanelTest, TwoGaugesAtTheirPlacesAndSizes) {
    // 100 units across a 200-pixel background: 2 pixels a unit.
    write_config(
        "[Window00]\n"
        "file=back.bmp\n"
        "size_mm=100\n"
        "gauge00=Testbed!quiet, 5, 5, 20\n"   // 80 x 80 grey face drawn 40 x 40 at (10, 10)
        "gauge01=Testbed!frames, 30, 4\n");   // no width: default_size 60 pixels, 54 tall, at (60, 8)
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    ASSERT_EQ(panel_.windows.size(), 1u);
    const render::Image image = render::render_panel(panel_, {});
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 120);

    // 5 units are 10 pixels and 20 units are 40, so the face covers 10 to 49. The search stops at
    // column 59 because the second gauge starts at 60.
    const Extent quiet = extent_of(image, face_grey, 0, 59);
    EXPECT_EQ(quiet.left, 10);
    EXPECT_EQ(quiet.top, 10);
    EXPECT_EQ(quiet.right, 49);
    EXPECT_EQ(quiet.bottom, 49);
    const Extent frames = extent_of(image, face_grey, 60, 199);
    EXPECT_EQ(frames.left, 60);
    EXPECT_EQ(frames.top, 8);
    // 60 pixels from column 60 end at 119, and 54 rows from row 8 end at 61.
    EXPECT_EQ(frames.right, 119);
    EXPECT_EQ(frames.bottom, 61);
    // The frames face's see-through corner, 20 of its 100 pixels, shows the background.
    EXPECT_EQ(image.at(60, 8), back);
    // The corner shrinks with the face: 20 of 100 pixels become 12 of 60, so (71, 19) is its last
    // see-through pixel. The box above still starts at column 60 because the rows below the corner
    // are grey there.
    EXPECT_EQ(image.at(71, 19), back);
    EXPECT_EQ(image.at(0, 0), back);
    EXPECT_EQ(image.at(199, 119), back);

    render::Options doubled;
    doubled.scale = 2;
    const render::Image large = render::render_panel(panel_, doubled);
    EXPECT_EQ(large.width(), 400);
    EXPECT_EQ(large.height(), 240);
    // The right edge of 49 becomes 99, since (49 + 1) * 2 - 1 = 99. The second gauge now starts at
    // column 120, hence the limit of 119.
    EXPECT_EQ(extent_of(large, face_grey, 0, 119).right, 99);
}

// A line's width, else the gauge's default_size in background pixels whatever size_mm says;
// a line's height, else the proportions of the gauge's bitmap. frames: a 100 x 90 face,
// default_size 60; quiet: 80 x 80, default_size 80. 2 pixels a unit.
TEST_F(PanelTest, SizeFromTheLineElseDefaultSize) {
    // A width of 25 units is 50 pixels, and 50 * 90 / 100 gives the height 45. The last case shows
    // the rounding: 30.25 units are 60.5 pixels, which become 61.
    const struct {
        const char* line;
        int width, height;
    } cases[] = {
        {"gauge00=Testbed!frames, 0, 0", 60, 54},
        {"gauge00=Testbed!frames, 0, 0, 25", 50, 45},
        {"gauge00=Testbed!frames, 0, 0, 25, 10", 50, 20},
        {"gauge00=Testbed!quiet, 0, 0", 80, 80},
        {"gauge00=Testbed!quiet, 0, 0, 30.25", 61, 61},
    };
    for (const auto& c : cases) {
        write_config(std::string("[Window00]\nfile=back.bmp\nsize_mm=100\n") + c.line + "\n");
        std::string error;
        ASSERT_TRUE(open(error)) << error;
        const host::PlacedGauge& g = panel_.windows[0].gauges[0];
        EXPECT_EQ(g.width, c.width) << c.line;
        EXPECT_EQ(g.height, c.height) << c.line;
        // With the gauge at 0, 0 the last grey column and row are its size less one. Right and
        // bottom are measured because the frames face is see-through at its top left.
        const Extent drawn = extent_of(render::render_panel(panel_, {}), face_grey, 0, 199);
        EXPECT_EQ(drawn.right, c.width - 1) << c.line;
        EXPECT_EQ(drawn.bottom, c.height - 1) << c.line;
    }
}

TEST_F(PanelTest, ModuleAloneIsItsFirstGauge) {
    write_config("[Window00]\nfile=back.bmp\ngauge00=Testbed, 0, 0\n");
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    EXPECT_EQ(std::string(panel_.windows[0].gauges[0].instance->record->name), "needles");
}

// Positions and sizes far beyond any window, or made so by a tiny size_mm, are refused with
// their line rather than wrapped round.
TEST_F(PanelTest, FarOffPositionsAndSizesAreRefused) {
    // The first position fits in 32 bits, but adding the gauge's 80 pixels would not. In the
    // second, 200 / 1e-300 pixels a unit times 1e300 overflows even a double to infinity. In the
    // third, position and width cancel, so a check of the right edge alone would let it through.
    for (const char* config : {"[Window00]\ngauge00=Testbed!quiet, 2147483600, 0\n",
                               "[Window00]\nfile=back.bmp\nsize_mm=1e-300\ngauge00=Testbed!quiet, 1e300, 5\n",
                               "[Window00]\ngauge00=Testbed!quiet, -1e300, 5, 1e300\n"}) {
        write_config(config);
        std::string error;
        EXPECT_FALSE(open(error)) << config;
        // The gauge is on the last line of each config, so the count of newlines is its line
        // number: 2, 4 and 2.
        EXPECT_NE(error.find("panel.cfg:" + std::to_string(std::count(config, config + std::strlen(config), '\n')) +
                             ": gauge00: "),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("pixels is out of range"), std::string::npos) << error;
    }
}

// A background is judged by its header before its rows are read: one the host will not draw
// is refused at once with its size, a short one with what is missing.
TEST_F(PanelTest, BackgroundJudgedByItsHeader) {
    // Makes a .bmp whose header promises width x height while the file holds just keep_bytes. It
    // starts from a valid 2 x 2 file of 70 bytes, so huge sizes cost no disk space. The header's
    // own size field keeps saying 70, and the sizes in the messages follow from width, height and
    // depth.
    auto write_cut_bmp = [this](const char* name, int width, int height, std::size_t keep_bytes) {
        write_bmp(dir_ / name, 2, 2, 0, 0, 0);
        std::fstream file(dir_ / name, std::ios::in | std::ios::out | std::ios::binary);
        char header[54];
        file.read(header, sizeof header);
        for (int i = 0; i < 4; ++i) {
            header[18 + i] = static_cast<char>(width >> (8 * i));
            header[22 + i] = static_cast<char>(height >> (8 * i));
        }
        // A file stream needs a seek between reading and writing, and the header has to go back to
        // the start.
        file.seekp(0);
        file.write(header, sizeof header);
        // Closing flushes the new header before the file is resized by its path. Resizing upwards,
        // as for cut.bmp, fills with zeros.
        file.close();
        fs::resize_file(dir_ / name, keep_bytes);
    };
    write_cut_bmp("huge.bmp", 20000, 20000, 54);
    write_cut_bmp("cut.bmp", 200, 120, 54 + 600 * 119);   // a row short
    // 54 bytes promising 768 MiB: refused by the file's size, before anything is allocated.
    write_cut_bmp("claims.bmp", 16384, 16384, 54);
    // Each figure can be recomputed: 54 + 600 * 120 = 72054 against 54 + 600 * 119 = 71454, and 54
    // + 49152 * 16384 = 805306422. A side of exactly 16384 passes the limit on dimensions, so
    // claims.bmp gets as far as the check on file size.
    const std::pair<const char*, std::string> cases[] = {
        {"huge.bmp", "the background " + (dir_ / "huge.bmp").string() +
                         " is 20000x20000 pixels, more than 16384 a side"},
        {"cut.bmp", "the background " + (dir_ / "cut.bmp").string() +
                        " is 200x120 at 24 bits, 72054 bytes, but the file holds 71454: it is truncated"},
        {"claims.bmp", "the background " + (dir_ / "claims.bmp").string() +
                           " is 16384x16384 at 24 bits, 805306422 bytes, but the file holds 54: it is truncated"},
    };
    for (const auto& [file, complaint] : cases) {
        write_config(std::string("[Window00]\nsize_mm=100\nfile=") + file + "\n");
        std::string error;
        EXPECT_FALSE(open(error)) << file;
        EXPECT_EQ(error, (dir_ / "panel.cfg").string() + ":3: " + complaint);
    }
}

// The rows are read where the file header says they start, which may leave a gap after the
// palette (as some painting programs write it); a start inside the palette is refused.
TEST_F(PanelTest, BackgroundPixelsStartWhereTheFileHeaderSays) {
    write_bmp(dir_ / "gap.bmp", 4, 2, 0, 0, 0);
    std::vector<char> bytes;
    {
        std::ifstream in(dir_ / "gap.bmp", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // 16 bytes of nothing between the header and the rows, which are red on top, green below.
    bytes.insert(bytes.begin() + 54, 16, '\x55');
    // The other three bytes of this offset are 0 and 70 fits in one byte. Rows read from byte 54
    // would start with the 0x55 filler and miss both colours.
    bytes[10] = 54 + 16;
    for (int x = 0; x < 4; ++x) {
        char* bottom = &bytes[70 + x * 3];   // bottom-up: the first row is the lower one
        bottom[0] = 0, bottom[1] = char(200), bottom[2] = 0;
        // A row of 4 pixels is 12 bytes without padding, so the upper row starts 12 bytes after
        // the lower one.
        char* top = &bytes[70 + 12 + x * 3];
        top[0] = 0, top[1] = 0, top[2] = char(200);
    }
    std::ofstream(dir_ / "gap.bmp", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    write_config("[Window00]\nfile=gap.bmp\n");
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    const host::Bitmap& background = *panel_.windows.front().background;
    // Row 0 of the loaded bitmap is the top one, so the bottom-up file has been turned over. These
    // pixels carry 0 in the high byte, unlike the 0xFF of a rendered image.
    EXPECT_EQ(background.at(0, 0), 0xC80000u);
    EXPECT_EQ(background.at(3, 1), 0x00C800u);

    bytes[10] = 40;   // inside the header
    std::ofstream(dir_ / "gap.bmp", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // panel.cfg is unchanged and read again; only the picture it names differs.
    EXPECT_FALSE(open(error));
    EXPECT_NE(error.find("has its pixels at byte 40, inside its header and palette"), std::string::npos) << error;
}

// Sizes no real panel has, refused with their line before anything that large is made.
TEST_F(PanelTest, WindowsGaugesAndCountsBeyondAnyRealPanelAreRefused) {
    std::string many = "[Window00]\n";
    for (int i = 0; i <= int(host::max_gauge_instances); ++i)
        many += "gauge" + std::to_string(i) + "=Testbed!quiet, 0, 0\n";
    const std::pair<std::string, std::string> cases[] = {
        {"[Window00]\nsize_mm=16384,16384\n", ":1: [Window00] is 16384x16384 pixels, more than 8192 a side"},
        {"[Window00]\nfile=back.bmp\nsize_mm=200\ngauge00=Testbed!quiet, 0, 0, 16384\n",
         ":4: gauge00: size 16384x16384 pixels is out of range: a gauge is at most 4096 pixels a side"},
        {many, ":1002: gauge1000: more than 1000 gauges"},
    };
    for (const auto& [config, complaint] : cases) {
        write_config(config);
        std::string error;
        EXPECT_FALSE(open(error)) << complaint;
        EXPECT_NE(error.find((dir_ / "panel.cfg").string() + complaint), std::string::npos) << error;
    }
}

// What is drawn is judged before it is drawn: a picture, a gauge and all the gauges together
// within the pixels the host draws, at the scale asked for.
TEST_F(PanelTest, DrawingsLargerThanTheHostDrawsAreRefusedFirst) {
    // 8000 x 4000 is exactly 32 million pixels, so scale 1 is just allowed, while scale 2 makes
    // four times as many.
    write_config("[Window00]\nsize_mm=8000,4000\ngauge00=Testbed!quiet, 0, 0, 4000\n");
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    render::Options options;
    EXPECT_TRUE(render::judge_drawing(panel_, options, error)) << error;
    options.scale = 2;
    EXPECT_FALSE(render::judge_drawing(panel_, options, error));
    EXPECT_NE(error.find("the panel drawn at scale 2 is 16000x8000 pixels, more than the 32 million"), std::string::npos)
        << error;
    // A gauge piled on itself a few times covers more than the picture.
    write_config("[Window00]\nsize_mm=4000,4000\ngauge00=Testbed!quiet, 0, 0, 3000\ngauge01=Testbed!quiet, 0, 0, 3000\n"
                 "gauge02=Testbed!quiet, 0, 0, 3000\ngauge03=Testbed!quiet, 0, 0, 3000\n");
    ASSERT_TRUE(open(error)) << error;
    // The picture itself has 16 million pixels and would pass. The four gauges lie on the same 9
    // million, but each is counted in full, 36 million in all, because each has to be drawn.
    EXPECT_FALSE(render::judge_drawing(panel_, {}, error));
    EXPECT_NE(error.find("the panel's gauges drawn at scale 1 cover"), std::string::npos) << error;
}

// Inputs that are no regular file (a FIFO would block the open for ever) are refused by name.
TEST_F(PanelTest, AFifoIsRefusedWithoutBlocking) {
    mkfifo((dir_ / "fifo.bmp").c_str(), 0600);
    // The module is looked for in the panel's own folder as well, so this FIFO is found there
    // under the module's name.
    mkfifo((dir_ / "Fifo.so").c_str(), 0600);
    for (const auto& [config, complaint] :
         {std::pair<std::string, std::string>{"[Window00]\nfile=fifo.bmp\n", "fifo.bmp: it is a FIFO"},
          {"[Window00]\ngauge00=Fifo!x, 0, 0\n", "Fifo.so: it is a FIFO"}}) {
        write_config(config);
        std::string error;
        EXPECT_FALSE(open(error));
        EXPECT_NE(error.find(complaint), std::string::npos) << error;
    }
    // The config has to be removed first, as mkfifo does not replace an existing file.
    fs::remove(dir_ / "panel.cfg");
    mkfifo((dir_ / "panel.cfg").c_str(), 0600);
    std::string error;
    EXPECT_FALSE(open(error));
    EXPECT_NE(error.find("panel.cfg: it is a FIFO"), std::string::npos) << error;
}

// Unlike BadLine this holds a whole config, whose offending line must be the third, since the test
// looks for ":3: ".
struct OpenErrorCase {
    const char* config;
    const char* complaint;
};
void PrintTo(const OpenErrorCase& c, std::ostream* out) { *out << c.complaint; }

// PanelTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class PanelOpenErrorTest : public PanelTest, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(PanelOpenErrorTest, NamesFileAndLine) {
    write_config(GetParam().config);
    std::string error;
    EXPECT_FALSE(open(error));
    EXPECT_NE(error.find((dir_ / "panel.cfg").string() + ":3: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().complaint), std::string::npos) << error;
}

// These configs are well formed and fail only against what is on disk: a missing module, a missing
// gauge in a module that exists, a missing picture, and a file that exists but is no picture. The
// last names panel.cfg itself, which is certain to be there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelOpenErrorTest,
    ::testing::Values(OpenErrorCase{"[Window00]\nsize_mm=100\ngauge00=Nowhere!x, 1, 2\n", "module Nowhere"},
                      OpenErrorCase{"[Window00]\nsize_mm=100\ngauge00=Testbed!nothing, 1, 2\n",
                                    "has no gauge nothing"},
                      OpenErrorCase{"[Window00]\nsize_mm=100\nfile=absent.bmp\n", "cannot open the background"},
                      OpenErrorCase{"[Window00]\nsize_mm=100\nfile=panel.cfg\n", "is not a .bmp file"}));

}  // namespace
