#include "tools/artgen/resources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "host/core/resource_directory.h"

namespace artgen {
namespace {

namespace dir = host::resources;

bool parse_positive(std::string_view text, long limit, int& out) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) return false;
    out = int(value);
    return true;
}

bool is_identifier(std::string_view text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Windows compares resource names without regard to case.
std::string folded(const ResourceKey& key) {
    std::string s = key.text();
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(v >> (8 * k)));
}
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(std::uint8_t(tag[k]));
}
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = std::uint8_t(v >> (8 * k));
}

}  // namespace

std::vector<ListedResource> parse_resource_list(std::string_view text, const std::string& file_name) {
    std::vector<ListedResource> out;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        line = line.substr(0, line.find('#'));

        std::vector<std::string_view> words;
        for (std::size_t i = 0; i < line.size();) {
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            words.push_back(line.substr(i, j - i));
            i = j;
        }
        if (words.empty()) continue;
        auto fail = [&](const std::string& what) {
            throw ListError(file_name + ":" + std::to_string(line_number) + ": " + what);
        };
        if (words.size() != 5)
            fail("expected <id-or-name> <kind> <width> <height> <bits>, got " + std::to_string(words.size()) + " words");

        ListedResource r{ResourceKind::bitmap, {}, 0, 0, 0, line_number};
        int id = 0;
        if (std::isdigit(static_cast<unsigned char>(words[0][0]))) {
            if (!parse_positive(words[0], 65535, id)) fail("resource id \"" + std::string(words[0]) + "\" is not 1 to 65535");
            r.key.id = std::uint32_t(id);
        } else if (is_identifier(words[0])) {
            r.key.name = words[0];
        } else {
            fail("\"" + std::string(words[0]) + "\" is neither a decimal id nor a name");
        }

        if (words[1] == "bitmap") {
            if (!parse_positive(words[2], 65535, r.width) || !parse_positive(words[3], 65535, r.height))
                fail("a bitmap's width and height are whole numbers of pixels");
            if (words[4] != "8" && words[4] != "4") fail("a bitmap has 8 or 4 bits per pixel, not " + std::string(words[4]));
            r.bits = words[4][0] - '0';
        } else if (words[1] == "wave") {
            r.kind = ResourceKind::wave;
            if (words[2] != "-" || words[3] != "-" || words[4] != "-") fail("a wave's width, height and bits are \"-\"");
        } else {
            fail("unknown kind \"" + std::string(words[1]) + "\" (bitmap or wave)");
        }

        for (const ListedResource& earlier : out)
            if (earlier.kind == r.kind && folded(earlier.key) == folded(r.key))
                fail(describe(r.kind, r.key) + " is listed twice (also on line " + std::to_string(earlier.line) + ")");
        out.push_back(std::move(r));
    }
    return out;
}

std::string describe(ResourceKind kind, const ResourceKey& key) {
    return (kind == ResourceKind::bitmap ? "bitmap " : "wave ") + key.text();
}

std::string file_name(ResourceKind kind, const ResourceKey& key) {
    return key.text() + (kind == ResourceKind::bitmap ? ".bmp" : ".wav");
}

std::vector<std::uint8_t> encode_wave(const Wave& wave) {
    if (wave.bits != 8 && wave.bits != 16) throw std::runtime_error("a wave has 8 or 16 bits per sample");
    if (wave.channels == 0 || wave.samples.size() % wave.channels)
        throw std::runtime_error("a wave's samples must fill whole frames");
    const std::uint32_t frames = std::uint32_t(wave.samples.size() / wave.channels);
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
        if (wave.bits == 16) put16(out, std::uint16_t(s));
        else out.push_back(std::uint8_t((s >> 8) + 128));   // 8-bit PCM is unsigned
    }
    if (out.size() % 2) out.push_back(0);

    if (wave.loop) {
        if (wave.loop->first_frame > wave.loop->last_frame || wave.loop->last_frame >= frames)
            throw std::runtime_error("a wave's loop must lie within its frames");
        put_tag(out, "smpl");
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
    set32(out, 4, std::uint32_t(out.size() - 8));
    return out;
}

std::vector<std::uint8_t> pack_directory(const std::vector<PackedResource>& resources) {
    constexpr std::size_t head = sizeof dir::directory_magic + 8;
    constexpr std::size_t entry_size = sizeof(dir::DirectoryEntry);
    static_assert(entry_size == 20);

    std::vector<std::uint8_t> out(dir::directory_magic, dir::directory_magic + sizeof dir::directory_magic);
    put32(out, dir::directory_format_version);
    put32(out, std::uint32_t(resources.size()));
    out.resize(head + entry_size * resources.size());

    std::vector<std::uint32_t> name_offsets;
    for (const PackedResource& r : resources) {
        name_offsets.push_back(r.key.name.empty() ? 0 : std::uint32_t(out.size()));
        const char* name = r.key.name.c_str();
        if (*name) out.insert(out.end(), name, name + r.key.name.size() + 1);
    }
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const PackedResource& r = resources[i];
        out.resize((out.size() + 3) / 4 * 4);
        const std::size_t entry = head + entry_size * i;
        set32(out, entry, r.kind == ResourceKind::bitmap ? dir::type_bitmap : dir::type_wave);
        set32(out, entry + 4, r.key.name.empty() ? r.key.id : 0);
        set32(out, entry + 8, name_offsets[i]);
        set32(out, entry + 12, std::uint32_t(out.size()));
        set32(out, entry + 16, std::uint32_t(r.data.size()));
        out.insert(out.end(), r.data.begin(), r.data.end());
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
