// Damaged module files: each is refused with a message naming the file and what is wrong,
// never loaded half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/core/panel_host.h"
#include "host/core/resource_directory.h"

namespace {

namespace fs = std::filesystem;

// module is the file name without .so and also names the test case; complaint is a fragment looked
// for anywhere in the error.
struct DamagedCase {
    const char* module;
    const char* complaint;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the raw bytes of two pointers.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.module; }

class DamagedModuleTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedModuleTest, IsRefusedWithItsFault) {
    host::PanelHostCore panel({BAD_MODULE_DIR});
    std::string error;
    EXPECT_EQ(panel.load_module(GetParam().module, error), nullptr);
    // With start position 0, rfind can match at the first character alone, so this is a
    // starts-with test: the message must open with the path of the file.
    EXPECT_EQ(error.rfind(std::string(BAD_MODULE_DIR "/") + GetParam().module + ".so", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().complaint), std::string::npos) << error;
}

// GoogleTest wants these names distinct and made of letters, digits and underscores, so a module
// added here must be named accordingly.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedModuleTest,
    ::testing::Values(DamagedCase{"NoLinkage", "does not export Linkage"},
                      DamagedCase{"EndlessGauges", "its gauge list has no null end within Linkage"},
                      DamagedCase{"NoPanelServices", "its ImportTable has no entry for service 15"}),
    [](const auto& info) { return std::string(info.param.module); });

// istreambuf_iterator hands over raw bytes; istream_iterator would skip those that look like white
// space and shift each offset after them.
std::vector<char> testbed_file() {
    std::ifstream in(TEST_GAUGE_DIR "/Testbed.so", std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

// Writes a damaged copy as <name>.so and returns the folder holding it.
std::string write_damaged(const std::string& name, const std::vector<char>& file) {
    const fs::path dir = fs::path(BAD_MODULE_DIR) / "damaged";
    fs::create_directories(dir);
    // The stream is a temporary, flushed and closed at the end of this statement, so the file is
    // complete before a host opens it. A file of the same name is replaced, which the Rewritten
    // test relies on.
    std::ofstream(dir / (name + ".so"), std::ios::binary).write(file.data(), file.size());
    return dir.string();
}

// Scenarios and programs name modules too: a name that would leave the gauge folder, or that
// the system would cut short at a NUL, is refused before any file is opened.
TEST(ModuleNameTest, NamesOutsideTheFolderAreRefused) {
    using namespace std::string_literals;
    host::PanelHostCore panel({TEST_GAUGE_DIR});
    // The s suffix keeps each literal's full length. Taken from a plain char pointer, the name
    // with leading NULs would be cut to nothing and merely repeat the empty case.
    for (const std::string& name : {"../Testbed"s, "sub/Testbed"s, "..\\Testbed"s, "\0\0Testbed"s,
                                    "Test\tbed"s, ""s}) {
        std::string error;
        EXPECT_EQ(panel.load_module(name, error), nullptr) << name;
        EXPECT_NE(error.find("must be a plain name"), std::string::npos) << error;
    }
    std::string error;
    // The same host then accepts the plain name, which shows that the refusals came from the names
    // and not from the folder.
    EXPECT_NE(panel.load_module("Testbed", error), nullptr) << error;
}

// Testbed's file with its bitmap 200 (the "quiet" gauge's face) damaged in place.
enum class Damage { none, truncated, odd_depth, negative_width, outside_directory, recoloured };

// Finds the resource directory by its magic bytes, walks its entries to bitmap 200 and changes
// either the entry or the bitmap's own bytes. The file keeps its length, so no other offset in it
// moves.
std::string damaged_testbed(const std::string& name, Damage damage) {
    std::vector<char> file = testbed_file();
    namespace res = host::resources;
    const auto magic = std::search(file.begin(), file.end(), std::begin(res::directory_magic),
                                   std::end(res::directory_magic));
    EXPECT_NE(magic, file.end());
    const std::size_t directory = magic - file.begin();
    std::uint32_t count;
    // memcpy is used here and for the entries because the directory may start at an offset that is
    // not aligned for these types.
    std::memcpy(&count, &file[directory + 12], 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = directory + 16 + i * sizeof(res::DirectoryEntry);
        res::DirectoryEntry entry;
        std::memcpy(&entry, &file[at], sizeof entry);
        if (entry.type != res::type_bitmap || entry.id != 200 || entry.name_offset != 0) continue;
        // Data offsets count from the start of the directory, not of the file. The pointer is
        // taken before the switch may change data_offset.
        char* dib = &file[directory + entry.data_offset];
        switch (damage) {
            // The pixel bytes stay in the file; the entry merely claims 10 fewer than the header's
            // width, height and depth call for.
            case Damage::truncated: entry.data_size -= 10; break;
            // Byte 14 of a BITMAPINFOHEADER is the low byte of its bit count, so the depth reads
            // as 7.
            case Damage::odd_depth: dib[14] = 7; break;
            // The width is the 32-bit field at byte 4; four 0xFF bytes make it -1.
            case Damage::negative_width: std::memset(dib + 4, 0xFF, 4); break;
            case Damage::outside_directory: entry.data_offset = 0x7FFFFFF0; break;
            // The 256 entries of 4 bytes follow the 40-byte header. Pixel indices stay as they
            // were, but whichever entry they pick now gives 0x111111.
            case Damage::recoloured: std::memset(dib + 40, 0x11, 4 * 256); break;   // the palette
            case Damage::none: break;
        }
        // entry is a copy, so changes to its size or offset reach the file only here; changes made
        // through dib are already in place.
        std::memcpy(&file[at], &entry, sizeof entry);
    }
    return write_damaged(name, file);
}

// These faults spare the module and refuse just the gauge that draws the bitmap. An offset outside
// the directory, tried last, refuses the whole module at load.
TEST(DamagedBitmapTest, RefusesTheGaugeNamingTheBitmap) {
    const std::pair<Damage, const char*> cases[] = {
        {Damage::truncated, "bitmap 200 has truncated pixel rows"},
        {Damage::odd_depth, "bitmap 200 has 7 bits per pixel"},
        {Damage::negative_width, "bitmap 200 has a bad header"},
    };
    int n = 0;
    for (const auto& [damage, complaint] : cases) {
        // A name for each case keeps the files apart in the shared folder: Damaged1 to Damaged3
        // here, Damaged0 for the last check.
        const std::string name = "Damaged" + std::to_string(++n);
        host::PanelHostCore panel({damaged_testbed(name, damage)});
        std::string error;
        EXPECT_EQ(panel.create_instance("q", name, "quiet", error), nullptr) << complaint;
        EXPECT_EQ(error, "gauge quiet of module " + name + ", element #1: " + complaint);
        EXPECT_TRUE(panel.instances().empty());
        // The module's other gauges, whose bitmaps are whole, still work.
        EXPECT_NE(panel.create_instance("n", name, "needles", error), nullptr) << error;
    }
    host::PanelHostCore panel({damaged_testbed("Damaged0", Damage::outside_directory)});
    std::string error;
    EXPECT_EQ(panel.load_module("Damaged0", error), nullptr);
    EXPECT_NE(error.find("its resource directory points outside itself"), std::string::npos) << error;
}

// Decoded bitmaps are kept for the whole process, so that another host decodes them no more;
// a module file rewritten with other pixels between two loads is decoded afresh all the same.
TEST(SharedBitmapTest, ChangedModuleFileIsNeverServedOldPixels) {
    // Each call builds a host of its own and reads one pixel before that host is destroyed, so
    // what carries over between calls is the process-wide cache. 0xDEADBEEF stands for a missing
    // bitmap.
    auto face = [](const std::string& dir) {
        host::PanelHostCore panel({dir});
        std::string error;
        host::GaugeInstance* instance = panel.create_instance("q", "Rewritten", "quiet", error);
        EXPECT_NE(instance, nullptr) << error;
        const host::Bitmap* bitmap = instance != nullptr ? instance->background_bitmap() : nullptr;
        return bitmap != nullptr ? bitmap->at(40, 40) : 0xDEADBEEF;
    };
    const std::string dir = damaged_testbed("Rewritten", Damage::none);
    const std::uint32_t original = face(dir);
    // Counted after the first load, so that load's decoding is left out and the second must add
    // nothing.
    const std::size_t decodes = host::bitmap_cache_use().decodes;
    EXPECT_EQ(face(dir), original);
    EXPECT_EQ(host::bitmap_cache_use().decodes, decodes);

    // Same path and same length as before, so neither the name nor the size of the file can reveal
    // the change.
    damaged_testbed("Rewritten", Damage::recoloured);
    EXPECT_EQ(face(dir), 0x111111u);
    damaged_testbed("Rewritten", Damage::none);
    EXPECT_EQ(face(dir), original);
}

// The cache keeps no more than its limit of decoded bitmaps; those beyond it still serve the host
// that decoded them.
TEST(SharedBitmapTest, CacheStaysWithinItsLimit) {
    // The limit belongs to the whole process, so it is remembered here and put back at the end for
    // the tests that follow.
    const host::BitmapCacheUse before = host::bitmap_cache_use();
    host::set_bitmap_cache_limit(20000);   // less than the 100 x 100 face with its bytes
    // Nothing is loaded between the two lines, so lowering the limit must itself drop whatever no
    // longer fits.
    EXPECT_LE(host::bitmap_cache_use().cached_bytes, 20000u);
    {
        host::PanelHostCore panel({damaged_testbed("Recoloured", Damage::recoloured)});
        std::string error;
        host::GaugeInstance* instance = panel.create_instance("n", "Recoloured", "needles", error);
        ASSERT_NE(instance, nullptr) << error;
        EXPECT_EQ(instance->background_bitmap()->width_px(), 100);
        EXPECT_LE(host::bitmap_cache_use().cached_bytes, 20000u);
    }
    host::set_bitmap_cache_limit(before.limit_bytes);
}

// Testbed's file with its ELF headers damaged: offsets and sizes that run past the end of the
// file, some so large that adding them to anything wraps round.
enum class ElfDamage { section_table_wraps, section_table_past_end, names_past_end,
                       resources_wrap, resources_past_end, cut_in_half, not_little_endian };

// Changes to the ELF header are made in a copy and stored at the end; changes to a section header
// go straight into the file through patch_section.
std::string damaged_elf(const std::string& name, ElfDamage damage) {
    std::vector<char> file = testbed_file();
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    // Reads e_shoff at each call, so no section may be looked up once the switch has changed that
    // field.
    auto section_at = [&](std::size_t index) { return header.e_shoff + index * sizeof(Elf64_Shdr); };
    Elf64_Shdr names;
    std::memcpy(&names, &file[section_at(header.e_shstrndx)], sizeof names);
    // Finds a section by name through the string table and rewrites its header. names is a copy
    // taken beforehand, so moving .shstrtab does not disturb the lookup.
    auto patch_section = [&](const char* wanted, auto change) {
        for (std::size_t i = 0; i < header.e_shnum; ++i) {
            Elf64_Shdr s;
            std::memcpy(&s, &file[section_at(i)], sizeof s);
            if (std::strcmp(&file[names.sh_offset + s.sh_name], wanted) != 0) continue;
            change(s);
            std::memcpy(&file[section_at(i)], &s, sizeof s);
            return;
        }
        ADD_FAILURE() << "no section " << wanted;
    };
    switch (damage) {
        // This is 2^64 - 64: adding the 64 bytes of one section header gives 0, which a plain
        // offset-plus-size check would accept.
        case ElfDamage::section_table_wraps: header.e_shoff = ~std::uint64_t(0) - 63; break;
        // The table starts inside the file, but the 100 bytes left hold one 64-byte header and not
        // a second.
        case ElfDamage::section_table_past_end: header.e_shoff = file.size() - 100; break;
        case ElfDamage::names_past_end:
            patch_section(".shstrtab", [&](Elf64_Shdr& s) { s.sh_offset = file.size() - 8; });
            break;
        case ElfDamage::resources_wrap:
            // The size is 2^64 - 16, so offset plus size wraps to 16 below the offset, a place
            // that looks to be within the file.
            patch_section(".gauge_resources", [](Elf64_Shdr& s) { s.sh_size = ~std::uint64_t(0) - 15; });
            break;
        case ElfDamage::resources_past_end:
            patch_section(".gauge_resources", [&](Elf64_Shdr& s) { s.sh_size = file.size(); });
            break;
        case ElfDamage::cut_in_half: file.resize(file.size() / 2); break;
        case ElfDamage::not_little_endian: header.e_ident[EI_DATA] = ELFDATA2MSB; break;
    }
    if (damage != ElfDamage::cut_in_half) std::memcpy(file.data(), &header, sizeof header);
    return write_damaged(name, file);
}

TEST(DamagedElfTest, IsRefusedBeforeTheSystemLoaderSeesIt) {
    const std::pair<ElfDamage, const char*> cases[] = {
        {ElfDamage::section_table_wraps, "its ELF section table is damaged"},
        {ElfDamage::section_table_past_end, "its ELF section table is damaged"},
        {ElfDamage::names_past_end, "its ELF section names lie outside the file"},
        {ElfDamage::resources_wrap, "its section .gauge_resources lies outside the file"},
        {ElfDamage::resources_past_end, "its section .gauge_resources lies outside the file"},
        {ElfDamage::cut_in_half, "its ELF section table is damaged"},
        {ElfDamage::not_little_endian, "it is not a 64-bit little-endian ELF file"},
    };
    int n = 0;
    for (const auto& [damage, complaint] : cases) {
        const std::string name = "DamagedElf" + std::to_string(++n);
        const std::string dir = damaged_elf(name, damage);
        host::PanelHostCore panel({dir});
        std::string error;
        EXPECT_EQ(panel.load_module(name, error), nullptr) << complaint;
        // The whole message is compared, so the file's path and the one expected fault must be all
        // it holds.
        EXPECT_EQ(error, "cannot load module " + dir + "/" + name + ".so: " + complaint);
    }
}

TEST(DamagedElfTest, FolderNamedLikeAModuleIsRefused) {
    const fs::path dir = fs::path(BAD_MODULE_DIR) / "folder";
    // create_directories makes Folder.so itself a folder, and accepts one left by an earlier run.
    fs::create_directories(dir / "Folder.so");
    host::PanelHostCore panel({dir.string()});
    std::string error;
    EXPECT_EQ(panel.load_module("Folder", error), nullptr);
    EXPECT_EQ(error, "cannot load module " + (dir / "Folder.so").string() + ": it is a folder, not a file to read");
}

}  // namespace
