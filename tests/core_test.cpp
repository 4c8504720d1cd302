// Pieces of the host that need no module: numbers, bitmaps, scenario syntax.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "host/core/bitmap.h"
#include "host/core/number_format.h"
#include "host/core/scenario.h"

namespace {

// Fixed notation with at most six decimals, then the trailing zeros go, and the point with them
// when nothing is left behind it: 1.0 / 3 gives 0.333333, 90 gives 90. A value that rounds away,
// such as 1e-7, and negative zero both print as a plain 0 with no sign.
TEST(NumberFormat, SixDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {-0.0, "0"},         {199.972, "199.972"}, {1.5, "1.5"},
        {90, "90"},        {1e-7, "0"},          {-2.25, "-2.25"},     {1.0 / 3, "0.333333"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {0x1p200, "1606938044258990275541962092341162602522202993782792835301376"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(host::format_number(value), text) << value;
    // The largest doubles print whole, not cut short.
    const std::string largest = host::format_number(-std::numeric_limits<double>::max());
    // The largest double is about 1.797e308, so it has 309 digits before the point; the minus sign
    // makes 310 characters.
    EXPECT_EQ(largest.size(), 310u);
    EXPECT_EQ(largest.substr(0, 6), "-17976");
}

// The parsers return an optional: a word is taken whole or refused, so "12a" does not come back as
// 12.
TEST(NumberFormat, ParsesDecimalHexAndSpecials) {
    // Hex and decimal name the same number: 2 * 256 + 6 * 16 + 6 = 614.
    EXPECT_EQ(host::parse_integer("0x266"), 614);
    EXPECT_EQ(host::parse_integer("614"), 614);
    EXPECT_EQ(host::parse_integer("-3"), -3);
    EXPECT_FALSE(host::parse_integer("12a"));
    // A prefix with no digits after it is refused, not read as 0.
    EXPECT_FALSE(host::parse_integer("0x"));
    // This would fit in 64 bits but not in 32, and is refused rather than wrapped.
    EXPECT_FALSE(host::parse_integer("99999999999"));
    EXPECT_EQ(host::parse_number("-1.5e2"), -150);
    // NaN compares unequal even to itself, so this case needs isnan where the others use
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(*host::parse_number("nan")));
    EXPECT_EQ(host::parse_number("-inf"), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(host::parse_number("1.5x"));
    // strtod itself accepts the long spelling; here the word for infinity is "inf", the one
    // format_number prints.
    EXPECT_FALSE(host::parse_number("infinity"));
    EXPECT_FALSE(host::parse_number(""));
}

// Whatever strtod reads as a double stands, subnormals and underflow to zero included; only a
// magnitude beyond the largest double is refused, and said to be.
TEST(NumberFormat, EveryDoubleAndNothingBeyond) {
    const std::pair<const char*, double> doubles[] = {
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"-2.2250738585072009e-308", -2.2250738585072009e-308},   // the largest subnormal
        {"1e-400", 0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {".5", 0.5},
        {"5.", 5},
        {"+2E3", 2000},
    };
    for (const auto& [text, value] : doubles) {
        // Starts at the wrong answer, so the check below proves that a successful parse clears the
        // flag rather than leaving it alone.
        bool beyond = true;
        EXPECT_EQ(host::parse_number(text, &beyond), value) << text;
        EXPECT_FALSE(beyond) << text;
    }
    // The last text is a 1 followed by 400 zeros: too large without any exponent in it.
    for (const std::string& text : {std::string("1e309"), std::string("-1.8e308"), "1" + std::string(400, '0')}) {
        // Set to the opposite of what is expected, as above, so that the parser has to write it.
        bool beyond = false;
        EXPECT_FALSE(host::parse_number(text, &beyond)) << text;
        EXPECT_TRUE(beyond) << text;
    }
    // A malformed number is refused too, but must not be reported as out of range: the flag is
    // what lets a caller word the two errors differently.
    bool beyond = true;
    EXPECT_FALSE(host::parse_number("1e", &beyond));
    EXPECT_FALSE(beyond);
}

// A 3x2 bitmap, 4 bits per pixel, bottom-up: rows padded to 4 bytes.
std::vector<std::uint8_t> small_dib(std::uint16_t bits) {
    std::vector<std::uint8_t> dib(40, 0);
    // DIB fields are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The fields of a 40-byte BITMAPINFOHEADER: its own size at 0, width at 4, height at 8, planes
    // at 12, bits per pixel at 14 and the number of palette colours at 32. What stays zero
    // includes the compression at 16, meaning none.
    put32(0, 40);
    put32(4, 3);
    put32(8, 2);
    dib[12] = 1;
    dib[14] = static_cast<std::uint8_t>(bits);
    // A full palette: 16 colours at 4 bits, 256 at 8.
    const std::uint32_t colours = 1u << bits;
    put32(32, colours);
    // Palette entries are blue, green, red and a spare byte. Blue holds the entry's own index, so
    // a decoded pixel tells which entry it came from, and red differs from blue, so swapped
    // channels show. Red wraps from entry 26 on (260 becomes 4), which does not touch entries 1 to
    // 6, the ones the rows use.
    for (std::uint32_t i = 0; i < colours; ++i) {
        dib.push_back(static_cast<std::uint8_t>(i));   // blue
        dib.push_back(0);
        dib.push_back(static_cast<std::uint8_t>(10 * i));   // red
        dib.push_back(0);
    }
    // At 4 bits the left pixel is the high half of a byte: 0x12 0x30 is 1, 2, 3 and an unused
    // half, then two bytes of padding.
    if (bits == 4) {
        // Bottom row first: indexes 1 2 3, then the top row 4 5 6.
        for (std::uint8_t byte : {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}) dib.push_back(byte);
    } else {
        // The same indexes at 8 bits: three bytes of pixels and one of padding per row.
        for (std::uint8_t byte : {1, 2, 3, 0, 4, 5, 6, 0}) dib.push_back(byte);
    }
    return dib;
}

// Both depths hold the same picture, so one set of expectations serves for the two.
TEST(Bitmap, DecodesPalettedRowsBottomUp) {
    for (std::uint16_t bits : {4, 8}) {
        host::Bitmap bitmap;
        std::string error;
        ASSERT_TRUE(host::decode_dib(small_dib(bits), 7, bitmap, error)) << error;
        EXPECT_EQ(bitmap.width_px(), 3);
        EXPECT_EQ(bitmap.height_px(), 2);
        EXPECT_EQ(bitmap.resource_id(), 7u);
        EXPECT_EQ(bitmap.at(0, 0), (40u << 16) | 4);   // palette entry 4, top left
        // Bottom right is the third pixel of the first row stored: index 3, red 30 and blue 3. A
        // decoder that forgot to flip the rows would give 6 here.
        EXPECT_EQ(bitmap.at(2, 1), (30u << 16) | 3);
    }
}

// The header alone decides what is refused, with the size named, before the rows are read.
TEST(Bitmap, HeaderJudgedAlone) {
    // Builds a header with nothing behind it. The 256 colours declared by small_dib stay in it,
    // which the size expected at the end of the test counts on.
    auto header = [](std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression) {
        std::vector<std::uint8_t> dib = small_dib(8);
        dib.resize(host::dib_header_bytes);
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        // The cast keeps the bit pattern of a negative number, so a height of -2 is stored as a
        // signed field would be.
        put32(4, static_cast<std::uint32_t>(width));
        put32(8, static_cast<std::uint32_t>(height));
        dib[14] = static_cast<std::uint8_t>(bits);
        put32(16, compression);
        return dib;
    };
    // A negative height marks rows stored top-down; the message gives its magnitude, 16385, one
    // more than the limit. The last entry has 12 bytes, too few to hold the fields at all.
    const std::pair<std::vector<std::uint8_t>, const char*> refused[] = {
        {header(20000, 20000, 24, 0), "is 20000x20000 pixels, more than 16384 a side"},
        {header(100, -16385, 8, 0), "is 100x16385 pixels, more than 16384 a side"},
        {header(0, 10, 8, 0), "has a bad header"},
        {header(10, 10, 16, 0), "has 16 bits per pixel"},
        {header(10, 10, 8, 1), "is compressed"},
        {std::vector<std::uint8_t>(12, 0), "is too short for its header"},
    };
    for (const auto& [dib, reason] : refused) {
        host::DibLayout layout;
        std::string error;
        EXPECT_FALSE(host::judge_dib_header(dib, layout, error)) << reason;
        // The reason comes without the bitmap's number; decode_dib's message in the next test has
        // it in front.
        EXPECT_EQ(error, reason);
    }
    host::DibLayout layout;
    std::string error;
    ASSERT_TRUE(host::judge_dib_header(header(3, -2, 8, 0), layout, error)) << error;
    EXPECT_EQ(layout.width_px, 3);
    EXPECT_EQ(layout.height_px, 2);
    // 40 + 1024 + 8 = 1072 bytes, worked out from the header although neither palette nor rows
    // were passed. Three pixels at 8 bits round up to 4 bytes a row.
    EXPECT_EQ(layout.bytes, 40u + 256 * 4 + 2 * 4);   // header, palette, two 4-byte rows
    EXPECT_EQ(layout.bytes, small_dib(8).size());
}

TEST(Bitmap, RejectsDamagedData) {
    host::Bitmap bitmap;
    std::string error;
    auto dib = small_dib(8);
    // Three bytes short leaves header and palette whole and breaks the last row stored, so the
    // failure is found at the rows and not at the header.
    dib.resize(dib.size() - 3);
    EXPECT_FALSE(host::decode_dib(dib, 9, bitmap, error));
    EXPECT_EQ(error, "bitmap 9 has truncated pixel rows");
    EXPECT_FALSE(host::decode_dib(std::vector<std::uint8_t>(12, 0), 9, bitmap, error));
}

// A # opens a comment after a blank or straight after a word, as in 0x10#ten, but #3 standing as a
// word is kept, and so is a # inside quotes.
TEST(ScenarioSyntax, CommandsCommentsAndQuotes) {
    std::vector<host::ScenarioCommand> commands;
    std::string error;
    ASSERT_TRUE(host::parse_scenario_text("s.scn",
                                          "# a comment\n\n"
                                          "set 0x266 100   # height\n"
                                          "set airspeed_kt 4.9e-324\n"
                                          "fail pitot on\n"
                                          "service g window_open\n"
                                          "expect g #3 text \"A # B\" \n"
                                          "update 0x10#ten\n",
                                          commands, error))
        << error;
    ASSERT_EQ(commands.size(), 6u);
    // Comment and blank lines yield no command but still count, so the number matches what an
    // editor shows.
    EXPECT_EQ(commands[0].line, 3);
    // Words are kept as written: 0x266 is checked while parsing but not converted here.
    EXPECT_EQ(commands[0].words, (std::vector<std::string>{"set", "0x266", "100"}));
    EXPECT_EQ(commands[4].words, (std::vector<std::string>{"expect", "g", "#3", "text", "A # B"}));
    EXPECT_EQ(commands[5].words, (std::vector<std::string>{"update", "0x10"}));
}

TEST(ScenarioSyntax, BadInputNamesFileAndLine) {
    // Several numbers are chosen to look harmless once cut to 32 bits: -4294967151 + 4294967296 =
    // 145, a plausible X, and 4294967296 becomes 0. The limit on passes, 1555200, is 86400 seconds
    // at 18 passes a second.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "s.scn:1: unknown command 'jump'"},
        {"set 614 tall", "s.scn:1: bad number 'tall' for VALUE"},
        {"set x 1", "s.scn:1: no host variable called 'x' (nearest: "},
        {"update -2", "s.scn:1: bad number '-2' for N"},
        {"gauge ra Oskavel", "s.scn:1: 'Oskavel' must be MODULE!GAUGE"},
        {"fail 1 maybe", "s.scn:1: fail takes on or off, not 'maybe'"},
        {"expect ra 3 input 1", "s.scn:1: '3' must be #K with K counting from 1"},
        {"click ra 1", "s.scn:1: click takes: click NAME X Y [REPEATS]"},
        {"show \"ra", "s.scn:1: unclosed quote"},
        // Names: a misspelt one names the nearest ones.
        {"set airspeed_kts 1", "s.scn:1: no host variable called 'airspeed_kts' (nearest: airspeed_kt, "},
        {"set altitude 1", "s.scn:1: no host variable called 'altitude' (nearest: altitude_m, altitude_ft_or_m, "},
        {"fail ptiot on", "s.scn:1: no failure key called 'ptiot' (nearest: pitot, "},
        {"fail pitot_static maybe", "s.scn:1: fail takes on or off, not 'maybe'"},
        {"service g window_opne", "s.scn:1: no service code called 'window_opne' (nearest: window_open, "},
        {"service g -14", "s.scn:1: bad number '-14' for CODE"},
        {"set -5 1", "s.scn:1: bad number '-5' for VAR"},
        // Numbers beyond a double's range.
        {"set airspeed_kt 1e999", "s.scn:1: '1e999' for VALUE is beyond the range of a double"},
        {"expect g #1 angle 0 -1e400", "s.scn:1: '-1e400' for TOLERANCE is beyond the range of a double"},
        // Counts and coordinates beyond what a person means, rather than taken or wrapped.
        {"update 4294967295", "s.scn:1: N '4294967295' is out of range: from 0 to 1555200 (a day of flight"},
        {"ramp 1555201 airspeed_kt 100", "s.scn:1: N '1555201' is out of range: from 0 to 1555200"},
        {"click ap 145 41 4294967295", "s.scn:1: REPEATS '4294967295' is out of range: from 0 to 10000"},
        {"click ap -4294967151 41", "s.scn:1: X '-4294967151' is out of range: from -16384 to 16384"},
        {"click ap 145 99999", "s.scn:1: Y '99999' is out of range: from -16384 to 16384"},
        {"set 4294967296 1", "s.scn:1: bad number '4294967296' for VAR"},
        // Words echoed with their control bytes shown.
        {"set air\x01speed_kt 1", "s.scn:1: no host variable called 'air\\x01speed_kt'"},
        {"fail pitot \x1b[2J", "s.scn:1: fail takes on or off, not '\\x1b[2J'"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<host::ScenarioCommand> commands;
        std::string error;
        EXPECT_FALSE(host::parse_scenario_text("s.scn", text, commands, error)) << text;
        // Compares as much of the message as the table gives, since the list of nearest names may
        // go on after it.
        EXPECT_EQ(error.substr(0, std::string(message).size()), message) << text;
    }
    // A NUL inside a word, and a word of megabytes: shown escaped, and cut.
    std::vector<host::ScenarioCommand> commands;
    std::string error;
    // The length is passed because a string built from the literal alone would end at the NUL: 18
    // characters, the NUL counted as one.
    EXPECT_FALSE(host::parse_scenario_text("s.scn", std::string("set air\0speed_kt 1", 18), commands, error));
    // rfind from position 0 can match at the start alone, so this is a test for a prefix.
    EXPECT_EQ(error.rfind("s.scn:1: no host variable called 'air\\x00speed_kt'", 0), 0u) << error;
    // The word is about 10 MiB; the message has to stay under 1000 bytes, so it cannot echo the
    // word whole.
    EXPECT_FALSE(host::parse_scenario_text("s.scn", "jump" + std::string(10 << 20, 'x'), commands, error));
    EXPECT_LT(error.size(), 1000u);
}

}  // namespace
