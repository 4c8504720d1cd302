/*
 * Checks the packed forms of resources byte by byte: the binary directory, the resource script and
 * the wave file. Small resources are packed in memory, then header fields and entries are read
 * back at computed offsets and compared with the input. The directory cases follow each entry's
 * offsets to its name and data, so they test the links as well as the values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/core/resource_directory.h"
#include "tools/artgen/resources.h"

namespace artgen {
namespace {

// An offset past the end is reported and read as 0 instead of touching memory outside the vector.
// EXPECT is used because gtest's ASSERT can only return from a void function.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    EXPECT_LE(at + 4, b.size());
    std::uint32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(ResourceDirectory, ReadsBackByIdAndByName) {
    // Four samples, so frame 3 is the last one a loop may end on.
    Wave wave{.sample_rate = 11025, .bits = 8, .samples = {0, 16384, -16384, 32767}, .loop = Wave::Loop{1, 3}};
    const std::vector<PackedResource> resources = {
        {ResourceKind::bitmap, {4096, ""}, {40, 0, 0, 0, 7}},   // odd size: the next entry is aligned
        {ResourceKind::wave, {0, "ENGINE"}, encode_wave(wave)},
        {ResourceKind::bitmap, {0, "DIAL"}, {1, 2, 3, 4}},
    };
    const std::vector<std::uint8_t> bin = pack_directory(resources);

    // The header takes 16 bytes: an 8-byte mark, the format version and the entry count.
    ASSERT_GE(bin.size(), 16u);
    EXPECT_EQ(std::memcmp(bin.data(), "GAUGERES", 8), 0);
    EXPECT_EQ(u32(bin, 8), host::resources::directory_format_version);
    ASSERT_EQ(u32(bin, 12), 3u);
    const struct {
        std::uint32_t type, id;
        const char* name;
    } expected[] = {{host::resources::type_bitmap, 4096, nullptr},
                    {host::resources::type_wave, 0, "ENGINE"},
                    {host::resources::type_bitmap, 0, "DIAL"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Entries are 20 bytes each, five 32-bit fields: type, id, name offset, data offset, size.
        // The third one therefore starts at 16 + 40 = 56.
        const std::size_t entry = 16 + 20 * i;
        EXPECT_EQ(u32(bin, entry), expected[i].type);
        EXPECT_EQ(u32(bin, entry + 4), expected[i].id);
        const std::uint32_t name = u32(bin, entry + 8);
        if (expected[i].name) {
            ASSERT_LT(name, bin.size());
            EXPECT_STREQ(reinterpret_cast<const char*>(bin.data() + name), expected[i].name);
        } else {
            // Offset 0 can stand for "no name" because the header lies there, so no name could.
            EXPECT_EQ(name, 0u);
        }
        const std::uint32_t offset = u32(bin, entry + 12), size = u32(bin, entry + 16);
        EXPECT_EQ(offset % 4, 0u);
        // Stops the test before the copy below could run past the end.
        ASSERT_LE(offset + size, bin.size());
        EXPECT_EQ(std::vector<std::uint8_t>(bin.begin() + offset, bin.begin() + offset + size), resources[i].data);
    }

    // Ids and names stand bare and file names are quoted, in the order given.
    EXPECT_EQ(resource_script(resources),
              "// Written by artgen. The files lie beside this script.\n"
              "4096 BITMAP \"4096.bmp\"\n"
              "ENGINE WAVE \"ENGINE.wav\"\n"
              "DIAL BITMAP \"DIAL.bmp\"\n");
}

// A numbered bitmap's smallest lettering follows it under the same id, in hundredths of a
// pixel; a named bitmap's, and a bitmap without lettering, are not recorded, and the resource
// script (the .gau's resources) never carries the record.
TEST(ResourceDirectory, RecordsANumberedBitmapsSmallestLettering) {
    // 3.456 pixels are 345.6 hundredths. The expected 346 shows that the value is rounded, not cut
    // off.
    const std::vector<PackedResource> resources = {
        {ResourceKind::bitmap, {4096, ""}, {1, 2, 3}, 3.456},
        {ResourceKind::bitmap, {4097, ""}, {4}, 0},
        {ResourceKind::bitmap, {0, "DIAL"}, {5}, 7},
    };
    const std::vector<std::uint8_t> bin = pack_directory(resources);
    // Three resources and one lettering record, which counts as an entry of its own.
    ASSERT_EQ(u32(bin, 12), 4u);
    // The record is the second entry, at byte 36. That moves 4097 to 56 and DIAL to 76.
    const std::size_t record = 16 + 20;
    EXPECT_EQ(u32(bin, record), host::resources::type_lettering);
    EXPECT_EQ(u32(bin, record + 4), 4096u);
    EXPECT_EQ(u32(bin, record + 16), 4u);
    // Two steps: the record's data offset is read first, then the value stored there.
    EXPECT_EQ(u32(bin, u32(bin, record + 12)), 346u);
    EXPECT_EQ(u32(bin, 16 + 40 + 4), 4097u);
    EXPECT_EQ(u32(bin, 16 + 60), host::resources::type_bitmap) << "DIAL, with no record after it";
    const std::string script = resource_script(resources);
    // The opening comment and three resources make four lines; a lettering record would add a
    // fifth.
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 4) << script;
}

TEST(Wave, WritesPcmAndTheLoopAsASamplerChunk) {
    Wave wave{.sample_rate = 22050, .bits = 16, .samples = {1, -2, 3, -4, 5}, .loop = Wave::Loop{1, 4}};
    const std::vector<std::uint8_t> file = encode_wave(wave);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32(file, 4), file.size() - 8);
    EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u32(file, 24), 22050u);
    EXPECT_EQ(std::memcmp(file.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(file, 40), 10u);
    // Twelve bytes of RIFF header, 24 of "fmt " and 8 of "data" header put the samples at 44. Five
    // 16-bit samples take 10 bytes, so the next chunk starts at 54.
    const std::size_t smpl = 44 + 10;
    // An 8-byte chunk header, then 36 fixed bytes and 24 for the one loop.
    ASSERT_EQ(file.size(), smpl + 8 + 60);
    EXPECT_EQ(std::memcmp(file.data() + smpl, "smpl", 4), 0);
    EXPECT_EQ(u32(file, smpl + 8 + 28), 1u);        // one loop
    EXPECT_EQ(u32(file, smpl + 8 + 36 + 8), 1u);    // first frame
    EXPECT_EQ(u32(file, smpl + 8 + 36 + 12), 4u);   // last frame

    // The frames are 0 to 4, so a loop ending at 5 is refused, not shortened.
    wave.loop = Wave::Loop{2, 5};
    EXPECT_THROW(encode_wave(wave), std::runtime_error);
    wave.loop.reset();
    // Without a loop the sampler chunk is left out entirely, and the file ends where it would have
    // begun.
    EXPECT_EQ(encode_wave(wave).size(), smpl);
}

}  // namespace
}  // namespace artgen
