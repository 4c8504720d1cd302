// The manifest: what it accepts, how it names each mistake, and what is derived from it.
#include <gtest/gtest.h>

#include <string>

#include "tools/artgen/manifest.h"

namespace artgen {
namespace {

// The text mixes comments, a blank line, tabs, double spaces and indentation, all of which the
// parser must skip without losing count of lines.
TEST(Manifest, ReadsBitmapsNamedBitmapsAndSoundsWithTheirLoops) {
    const Manifest m = parse_manifest(
        "# the compass\n"
        "bitmap 4096 face_bitmap size=150x150 bits=8 painter=paint_face   # the case\n"
        "\n"
        "  bitmap\tBMP_DGIK_MASK_1 mask_bitmap  size=64x32 bits=4 painter=paint_mask\n"
        "sound 7001 hum_sound painter=hum rate=22050 bits=8 channels=1 loop=whole\n"
        "sound GYRO gyro_sound painter=gyro rate=22050 bits=8 channels=1 loop=2464-14559\n"
        "sound CLICK click_sound painter=click\n",
        "m/resources.manifest");
    ASSERT_EQ(m.entries.size(), 5u);
    const ManifestEntry& face = m.entries[0];
    // A key is either a number with an empty name or 0 with a name, as the mask below shows.
    EXPECT_EQ(face.key, (ResourceKey{4096, ""}));
    EXPECT_EQ(face.symbol, "face_bitmap");
    EXPECT_EQ(face.painter, "paint_face");
    EXPECT_EQ(face.line, 2);
    EXPECT_EQ(face.width, 150);
    EXPECT_EQ(face.bits, 8);
    EXPECT_EQ(m.entries[1].key, (ResourceKey{0, "BMP_DGIK_MASK_1"}));
    EXPECT_EQ(m.entries[1].height, 32);
    EXPECT_EQ(m.entries[1].bits, 4);
    EXPECT_EQ(m.entries[2].kind, ResourceKind::wave);
    EXPECT_EQ(m.entries[2].sample_rate, 22050u);
    EXPECT_EQ(m.entries[2].sample_bits, 8);
    EXPECT_EQ(m.entries[2].loop, LoopRule::whole);
    EXPECT_EQ(m.entries[3].loop, LoopRule::frames);
    EXPECT_EQ(m.entries[3].loop_first, 2464u);
    EXPECT_EQ(m.entries[3].loop_last, 14559u);
    // A sound that states no loop leaves it to its painter, and a rate that is not stated reads as
    // 0.
    EXPECT_EQ(m.entries[4].loop, LoopRule::painter);
    EXPECT_EQ(m.entries[4].sample_rate, 0u);
}

// Each text is parsed as a file called "l", and the whole message is compared, so wording, line
// number and quoted value are all fixed. In the cases with two entries the error is placed on the
// later line and names the earlier one in brackets. They show that resource names differing only
// in case are duplicates (Beep, BEEP), and that a bitmap reserves its symbol with _width and
// _height added, whichever of the two entries comes first.
TEST(Manifest, NamesFileAndLineOfEachMistake) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"picture 1 a size=1x1 bits=8 painter=p", "l:1: a line starts with bitmap or sound, not \"picture\""},
        {"\nbitmap 4096", "l:2: bitmap needs an id or name and a symbol"},
        {"bitmap 70000 a size=1x1 bits=8 painter=p", "l:1: resource id \"70000\" is not 1 to 65535"},
        {"bitmap 0 a size=1x1 bits=8 painter=p", "l:1: resource id \"0\" is not 1 to 65535"},
        {"bitmap ab-c a size=1x1 bits=8 painter=p", "l:1: \"ab-c\" is neither a decimal id nor a name"},
        {"bitmap 1 2a size=1x1 bits=8 painter=p", "l:1: symbol \"2a\" is not an identifier"},
        {"bitmap 1 a 1x1 bits=8 painter=p", "l:1: expected name=value, got \"1x1\""},
        {"bitmap 1 a size=1x bits=8 painter=p", "l:1: size \"1x\" is not <width>x<height> in pixels"},
        {"bitmap 1 a size=1x1 bits=24 painter=p", "l:1: a bitmap has 8 or 4 bits per pixel, not 24"},
        {"bitmap 1 a size=1x1 bits=8", "l:1: a has no painter="},
        {"bitmap 1 a bits=8 painter=p", "l:1: a needs size=<W>x<H> and bits=<8|4>"},
        {"bitmap 1 a size=1x1 bits=8 painter=p loop=whole", "l:1: a bitmap has no attribute \"loop\""},
        {"bitmap 1 a size=1x1 size=2x2 bits=8 painter=p", "l:1: size is given twice"},
        {"sound S s painter=p bits=12", "l:1: a sound has 8 or 16 bits per sample, not 12"},
        {"sound S s painter=p loop=9-3", "l:1: loop \"9-3\" is whole, none or FIRST-LAST (frames, FIRST <= LAST)"},
        {"sound S s painter=p size=1x1", "l:1: a sound has no attribute \"size\""},
        {"sound Beep a painter=p\nbitmap 1 b size=1x1 bits=8 painter=q\nsound BEEP c painter=p",
         "l:3: sound BEEP is stated twice (also on line 1)"},
        {"bitmap 1 a size=1x1 bits=8 painter=p\nbitmap 2 a size=1x1 bits=8 painter=p",
         "l:2: symbol a is used twice (also on line 1)"},
        {"sound S face_width painter=s\nbitmap 1 face size=1x1 bits=8 painter=p",
         "l:2: symbols face_width and face clash: a bitmap's header gives it <symbol>_width and <symbol>_height "
         "(also on line 1)"},
        {"bitmap 1 face size=1x1 bits=8 painter=p\nbitmap 2 face_height size=1x1 bits=8 painter=p",
         "l:2: symbols face and face_height clash: a bitmap's header gives it <symbol>_width and <symbol>_height "
         "(also on line 1)"},
        {"bitmap 1 a size=1x1 bits=8 painter=p\nsound S s painter=p",
         "l:2: painter p cannot paint both a bitmap and a sound (also on line 1)"},
    };
    for (const auto& c : cases) {
        try {
            parse_manifest(c.text, "l");
            // Reached only if nothing was thrown. The failure is recorded and the loop goes on, so
            // one run reports every bad case; an exception of a type other than ListError would
            // end the loop.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ListError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Manifest, HeaderGivesTheModuleItsIdsAndNames) {
    const Manifest m = parse_manifest(
        "bitmap 4096 face_bitmap size=150x150 bits=8 painter=p\n"
        "bitmap BMP_DGIK_MASK_1 mask_bitmap size=64x32 bits=4 painter=p\n"
        "sound 7001 hum_sound painter=hum\n",
        "modules/Brenholt/resources.manifest");
    // The module name is lowered to make the namespace: Brenholt gives brenholt. A numbered
    // resource becomes an integer constant and a named one a character array, so code passes
    // either without restating the manifest.
    const std::string header = generated_header(m, "Brenholt");
    EXPECT_NE(header.find("namespace brenholt {"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr std::uint32_t face_bitmap = 4096;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr char mask_bitmap[] = \"BMP_DGIK_MASK_1\";"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr std::uint32_t hum_sound = 7001;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr int face_bitmap_width = 150;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr int mask_bitmap_width = 64;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr int mask_bitmap_height = 32;"), std::string::npos) << header;
    // Only bitmaps get size constants. This is also why only their symbols reserve the two extra
    // names.
    EXPECT_EQ(header.find("hum_sound_width"), std::string::npos) << header;
    // The first line of the list is cut off before comparing, so its text is not fixed here. A
    // sound fills the three bitmap columns with dashes.
    EXPECT_EQ(check_list(m).substr(check_list(m).find('\n') + 1),
              "4096 bitmap 150 150 8\nBMP_DGIK_MASK_1 bitmap 64 32 4\n7001 wave - - -\n");
}

// Samples run from 0 to 29700, within 16 bits. Format and loop are left alone, so what the tests
// see there comes from the manifest or the defaults.
void ramp(Wave& w) {
    for (int i = 0; i < 100; ++i) w.samples.push_back(std::int16_t(i * 300));
}
// Overrides the channel count on purpose, to collide with a manifest that states channels=1.
void stereo_ramp(Wave& w) {
    w.channels = 2;
    ramp(w);
}
void red(Canvas& c) {
    c.set_colour({200, 0, 0});
    cairo_paint(c.cr());
}

// Each painter row fills one of its two function slots and leaves the other null, which is what
// makes it a bitmap or a sound painter. The constructor parses the manifest and matches painters,
// so it can throw before any painting starts.
ModuleArt sounds(const char* manifest) {
    return ModuleArt("M", "m.manifest", manifest, {{"ramp", nullptr, ramp}, {"stereo", nullptr, stereo_ramp},
                                                   {"red", red, nullptr}});
}

TEST(ModuleArt, SoundsTakeTheFormatAndLoopTheManifestStates) {
    const ModuleArt art = sounds(
        "sound A a painter=ramp rate=22050 bits=8 channels=1 loop=whole\n"
        "sound B b painter=ramp rate=11025 bits=8 channels=1 loop=20-59\n"
        "sound C c painter=ramp bits=8\n"
        "bitmap 5 e size=3x2 bits=4 painter=red\n");
    // Refers into art, which has to stay alive while the entries are used.
    const auto& e = art.manifest().entries;
    const Wave whole = art.paint_sound(e[0]);
    EXPECT_EQ(whole.sample_rate, 22050u);
    EXPECT_EQ(whole.bits, 8);
    EXPECT_EQ(whole.channels, 1);
    ASSERT_TRUE(whole.loop);
    EXPECT_EQ(whole.loop->first_frame, 0u);
    // "whole" is settled only after painting, once the length is known: 100 frames give a loop
    // from 0 to 99, with the last frame included.
    EXPECT_EQ(whole.loop->last_frame, 99u);
    const Wave part = art.paint_sound(e[1]);
    EXPECT_EQ(part.sample_rate, 11025u);
    ASSERT_TRUE(part.loop);
    EXPECT_EQ(part.loop->first_frame, 20u);
    EXPECT_EQ(part.loop->last_frame, 59u);
    // Neither the manifest nor the ramp painter gives a loop here, so there is none.
    EXPECT_FALSE(art.paint_sound(e[2]).loop);

    const IndexedImage image = art.paint_bitmap(art.bitmap(5));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bits, 4);
    // The far corner of the 3x2 image. A single colour fits the 4-bit palette, so it comes back
    // exact.
    EXPECT_EQ(image.at(2, 1), (Rgb{200, 0, 0}));
}

// Two moments of refusal are covered. A loop beyond the end or a changed format can be seen only
// after the painter has run, so paint_sound throws; a painter of the wrong kind is known from the
// tables alone, so construction throws.
TEST(ModuleArt, RefusesWhatThePaintersCannotKeep) {
    const struct {
        const char* manifest;
        const char* message;
    } cases[] = {
        {"sound A a painter=ramp loop=50-100", "m.manifest:1: sound A has 100 frames; its loop ends at frame 100"},
        {"sound A a painter=stereo channels=1", "m.manifest:1: the painter of sound A changes the format the manifest states"},
    };
    for (const auto& c : cases) {
        const ModuleArt art = sounds(c.manifest);
        try {
            // In the first case the ramp has frames 0 to 99, so a loop ending at 100 is one too
            // far.
            art.paint_sound(art.manifest().entries[0]);
            ADD_FAILURE() << "painted: " << c.manifest;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        // The temporary is never painted from: the constructor itself must throw.
        sounds("bitmap 1 a size=1x1 bits=8 painter=ramp");
        ADD_FAILURE() << "a sound painter accepted for a bitmap";
    } catch (const ListError& e) {
        EXPECT_STREQ(e.what(), "m.manifest:1: module M has no bitmap painter ramp");
    }
}

}  // namespace
}  // namespace artgen
