/*
 * Serialises painted resources into byte buffers: a sound into a RIFF wave file, and a set of
 * resources into one binary directory or a resource script. Both binary formats are built by
 * appending to a vector through small little-endian writers, with set32 filling in sizes and
 * offsets once they are known. Nothing here touches the disk; callers get the bytes or text back,
 * and input that can't be encoded as a wave throws.
 */
#include "tools/artgen/resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/resource_directory.h"

namespace artgen {
namespace {

namespace dir = host::resources;

// Shifting the bytes out one by one gives little-endian output whatever the byte order of the
// machine.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(v >> (8 * k)));
}
// Keeps the low 16 bits and drops the rest without notice.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// The array of 5 fits a literal of four characters and its terminator, so a tag of another length
// doesn't compile. The terminator isn't written.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(tag[k]));
}
// Overwrites four bytes that must already exist; it never grows the buffer.
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = std::uint8_t(v >> (8 * k));
}

}  // namespace

std::string describe(ResourceKind kind, const ResourceKey& key) {
    return (kind == ResourceKind::bitmap ? "bitmap " : "sound ") + key.text();
}

// The script and the program that writes the files both take names from here, which keeps the
// script's references valid.
std::string file_name(ResourceKind kind, const ResourceKey& key) {
    return key.text() + (kind == ResourceKind::bitmap ? ".bmp" : ".wav");
}

std::vector<std::uint8_t> encode_wave(const Wave& wave) {
    if (wave.bits != 8 && wave.bits != 16) throw std::runtime_error("a wave has 8 or 16 bits per sample");
    if (wave.channels == 0 || wave.samples.size() % wave.channels)
        throw std::runtime_error("a wave's samples must fill whole frames");
    const std::uint32_t frames = std::uint32_t(wave.samples.size() / wave.channels);
    // Bytes for one sample in every channel: 2 channels of 16 bits make 4.
    const std::uint32_t frame_bytes = wave.channels * wave.bits / 8;

    std::vector<std::uint8_t> out;
    put_tag(out, "RIFF");
    put32(out, 0);   // set below
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, wave.channels);
    put32(out, wave.sample_rate);
    put32(out, wave.sample_rate * frame_bytes);
    put16(out, frame_bytes);
    put16(out, wave.bits);

    put_tag(out, "data");
    put32(out, frames * frame_bytes);
    for (std::int16_t s : wave.samples) {
        // Samples are held as 16 bits whatever the output depth. The shift keeps the high byte and
        // the offset moves it to 0 to 255: -32768 gives 0, silence gives 128 and 32767 gives 255.
        if (wave.bits == 16) put16(out, std::uint16_t(s));
        else out.push_back(std::uint8_t((s >> 8) + 128));   // 8-bit PCM is unsigned
    }
    // RIFF chunks start at even offsets. The pad byte is not counted in the data chunk's own size,
    // written above.
    if (out.size() % 2) out.push_back(0);

    if (wave.loop) {
        if (wave.loop->first_frame > wave.loop->last_frame || wave.loop->last_frame >= frames)
            throw std::runtime_error("a wave's loop must lie within its frames");
        put_tag(out, "smpl");
        // 36 bytes of fixed fields and 24 for the single loop record.
        put32(out, 36 + 24);
        put32(out, 0);                                  // manufacturer
        put32(out, 0);                                  // product
        put32(out, 1000000000u / wave.sample_rate);     // sample period, ns
        put32(out, 60);                                 // unity note: middle C
        put32(out, 0);                                  // pitch fraction
        put32(out, 0);                                  // SMPTE format
        put32(out, 0);                                  // SMPTE offset
        put32(out, 1);                                  // loops
        put32(out, 0);                                  // sampler data bytes
        put32(out, 0);                                  // cue point id
        put32(out, 0);                                  // forward loop
        put32(out, wave.loop->first_frame);
        put32(out, wave.loop->last_frame);
        put32(out, 0);                                  // fraction
        put32(out, 0);                                  // play count: endless
    }
    // The RIFF size leaves out the tag and the size field itself, hence 8 less. It has to be set
    // last so that it takes in the pad byte and the loop chunk.
    set32(out, 4, std::uint32_t(out.size() - 8));
    return out;
}

// Lays out a header, a table of fixed-size entries, the names, then the data blocks. Offsets count
// from the start of the buffer.
std::vector<std::uint8_t> pack_directory(const std::vector<PackedResource>& resources) {
    constexpr std::size_t head = sizeof dir::directory_magic + 8;
    constexpr std::size_t entry_size = sizeof(dir::DirectoryEntry);
    static_assert(entry_size == 20);

    struct Entry {
        std::uint32_t type;
        // Points into the caller's resources, which outlive this local list.
        const ResourceKey* key;
        std::vector<std::uint8_t> data;
    };
    std::vector<Entry> entries;
    for (const PackedResource& r : resources) {
        entries.push_back({r.kind == ResourceKind::bitmap ? dir::type_bitmap : dir::type_wave, &r.key, r.data});
        // Adds a second entry under the same id that holds the smallest lettering size in
        // hundredths of a pixel, so 9.5 is stored as 950. Bitmaps with a name, or without
        // lettering, get none.
        if (r.kind == ResourceKind::bitmap && r.key.name.empty() && r.smallest_lettering_px > 0) {
            std::vector<std::uint8_t> hundredths;
            put32(hundredths, std::uint32_t(std::lround(r.smallest_lettering_px * 100)));
            entries.push_back({dir::type_lettering, &r.key, hundredths});
        }
    }

    std::vector<std::uint8_t> out(dir::directory_magic, dir::directory_magic + sizeof dir::directory_magic);
    put32(out, dir::directory_format_version);
    put32(out, std::uint32_t(entries.size()));
    // Reserves the table as zeros, so that names and data can be appended behind it while their
    // offsets are still being found.
    out.resize(head + entry_size * entries.size());

    std::vector<std::uint32_t> name_offsets;
    for (const Entry& e : entries) {
        // Offset 0 can mean "no name" because the header occupies the start of the buffer.
        name_offsets.push_back(e.key->name.empty() ? 0 : std::uint32_t(out.size()));
        const char* name = e.key->name.c_str();
        // The extra 1 copies the terminating zero, so a reader can use the name in place.
        if (*name) out.insert(out.end(), name, name + e.key->name.size() + 1);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Rounds up to a multiple of 4 with zero bytes, 45 becoming 48, so each data block starts
        // aligned. This must come before the offset is stored below.
        out.resize((out.size() + 3) / 4 * 4);
        const std::size_t entry = head + entry_size * i;
        set32(out, entry, e.type);
        set32(out, entry + 4, e.key->name.empty() ? e.key->id : 0);
        set32(out, entry + 8, name_offsets[i]);
        set32(out, entry + 12, std::uint32_t(out.size()));
        set32(out, entry + 16, std::uint32_t(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

std::string resource_script(const std::vector<PackedResource>& resources) {
    std::string out = "// Written by artgen. The files lie beside this script.\n";
    for (const PackedResource& r : resources)
        out += r.key.text() + (r.kind == ResourceKind::bitmap ? " BITMAP \"" : " WAVE \"") +
               file_name(r.kind, r.key) + "\"\n";
    return out;
}

}  // namespace artgen
