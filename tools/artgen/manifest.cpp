/*
 * Turns manifest text into checked entries, then into generated source, a check list or painted
 * resources. parse_manifest is the gate: it throws ListError on the first mistake, so the
 * generators and ModuleArt rely on unique keys and symbols and on values in range without testing
 * them again. The same text is parsed twice, once when the header and registry are generated and
 * again inside the generated program, where the registry hands it to ModuleArt as a string
 * literal. ModuleArt then matches entries to painter functions and applies the stated size, format
 * and loop around each painter's work.
 */
#include "tools/artgen/manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>

namespace artgen {
namespace {

// Accepts the text only if the whole of it is a decimal number within low to high. from_chars
// stops at the first character it can't use, so comparing its end with the end of the text is what
// refuses "12px". It also refuses an empty text, a leading space or a plus sign, and reports
// overflow as an error. On failure out keeps its old value.
bool parse_whole(std::string_view text, long long low, long long high, long long& out) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// Symbols, painters and names are pasted unescaped into generated C++ source, so this test is what
// keeps that source well formed. The casts to unsigned char are needed because the <cctype>
// functions are undefined for negative char values.
bool is_identifier(std::string_view text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Windows compares resource names without regard to case.
std::string folded(const ResourceKey& key) {
    // Used for comparison, never for output: the key itself keeps the case written in the
    // manifest.
    std::string s = key.text();
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits at runs of white space, so no word is ever empty and callers may read word[0]. A carriage
// return counts as white space, which lets manifests with Windows line ends parse the same. The
// words are views into the line and live only as long as the text behind it.
std::vector<std::string_view> split_words(std::string_view line) {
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
    return words;
}

// The header gives every bitmap <symbol>_width and <symbol>_height beside its id.
bool names_size_of(const ManifestEntry& bitmap, const ManifestEntry& other) {
    // Asks the question in one direction: whether other's symbol is one that bitmap's generated
    // constants will take. The caller asks it both ways round, since either entry may come first.
    return bitmap.kind == ResourceKind::bitmap &&
           (other.symbol == bitmap.symbol + "_width" || other.symbol == bitmap.symbol + "_height");
}

}  // namespace

// Works line by line and appends an entry once all its checks have passed. A blank or comment line
// is skipped but still counted, so line numbers in errors match the file.
Manifest parse_manifest(std::string_view text, const std::string& file_name) {
    Manifest manifest{file_name, {}};
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        // Without a final newline find gives npos, and the two min calls turn that into "the rest
        // of the text" and "nothing left". The loop therefore ends whether or not the last line is
        // terminated.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Cutting at '#' before splitting means no value can contain that character. When there is
        // none, substr with npos keeps the whole line.
        const std::vector<std::string_view> words = split_words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        // Always throws, so the code below a failed check is not reached and may depend on it:
        // words[1] and words[2] are read without a further test once the count has passed.
        auto fail = [&](const std::string& what) {
            throw ListError(file_name + ":" + std::to_string(line_number) + ": " + what);
        };
        auto quoted = [](std::string_view word) { return "\"" + std::string(word) + "\""; };

        ManifestEntry entry;
        entry.line = line_number;
        if (words[0] == "bitmap") entry.kind = ResourceKind::bitmap;
        else if (words[0] == "sound") entry.kind = ResourceKind::wave;
        else fail("a line starts with bitmap or sound, not " + quoted(words[0]));
        if (words.size() < 3) fail(std::string(words[0]) + " needs an id or name and a symbol");

        long long number = 0;
        // The first character decides between id and name. A name can't begin with a digit, so
        // "12ab" is reported as a bad id instead of being taken for a name, and 0 and 65536 are
        // refused by the range.
        if (std::isdigit(static_cast<unsigned char>(words[1][0]))) {
            if (!parse_whole(words[1], 1, 65535, number)) fail("resource id " + quoted(words[1]) + " is not 1 to 65535");
            entry.key.id = std::uint32_t(number);
        } else if (is_identifier(words[1])) {
            entry.key.name = words[1];
        } else {
            fail(quoted(words[1]) + " is neither a decimal id nor a name");
        }
        if (!is_identifier(words[2])) fail("symbol " + quoted(words[2]) + " is not an identifier");
        entry.symbol = words[2];

        // Holds the attribute names met so far on this line. A repeat is an error even with the
        // same value, so no later value silently replaces an earlier one.
        std::set<std::string_view> given;
        for (std::size_t i = 3; i < words.size(); ++i) {
            const std::size_t equals = words[i].find('=');
            if (equals == std::string_view::npos) fail("expected name=value, got " + quoted(words[i]));
            // Either side of '=' may be empty here. "painter=" then fails as an identifier, and
            // "=5" falls through to the unknown attribute error.
            const std::string_view name = words[i].substr(0, equals), value = words[i].substr(equals + 1);
            if (!given.insert(name).second) fail(std::string(name) + " is given twice");
            // The kind takes part in choosing the branch, because "bits" means pixels with 8 or 4
            // for a bitmap and samples with 8 or 16 for a sound. An attribute of the other kind
            // ends in the last branch as unknown.
            const bool bitmap = entry.kind == ResourceKind::bitmap;
            if (name == "painter") {
                if (!is_identifier(value)) fail("painter " + quoted(value) + " is not a function name");
                entry.painter = value;
            } else if (bitmap && name == "size") {
                // Splits at the first 'x': "128x64" gives 128 and 64. In "128x64x2" the second
                // part is "64x2", which parse_whole refuses.
                const std::size_t x = value.find('x');
                long long w = 0, h = 0;
                if (x == std::string_view::npos || !parse_whole(value.substr(0, x), 1, 65535, w) ||
                    !parse_whole(value.substr(x + 1), 1, 65535, h))
                    fail("size " + quoted(value) + " is not <width>x<height> in pixels");
                entry.width = int(w), entry.height = int(h);
            } else if (bitmap && name == "bits") {
                if (value != "8" && value != "4") fail("a bitmap has 8 or 4 bits per pixel, not " + std::string(value));
                // The value is known to be a single digit by now, so subtracting '0' gives the
                // number.
                entry.bits = value[0] - '0';
            } else if (!bitmap && name == "rate") {
                if (!parse_whole(value, 1000, 192000, number)) fail("rate " + quoted(value) + " is not 1000 to 192000 Hz");
                entry.sample_rate = std::uint32_t(number);
            } else if (!bitmap && name == "bits") {
                if (value != "8" && value != "16") fail("a sound has 8 or 16 bits per sample, not " + std::string(value));
                entry.sample_bits = value == "8" ? 8 : 16;
            } else if (!bitmap && name == "channels") {
                if (value != "1" && value != "2") fail("a sound has 1 or 2 channels, not " + std::string(value));
                entry.channels = value[0] - '0';
            } else if (!bitmap && name == "loop") {
                // "100-2000" splits at position 3 into 100 and 2000. The upper bound 0xFFFFFFFF
                // makes the later casts to 32 bits lossless. Whether the sound is long enough
                // can't be known until it is painted, so paint_sound checks that.
                const std::size_t dash = value.find('-');
                long long first = 0, last = 0;
                if (value == "whole") entry.loop = LoopRule::whole;
                else if (value == "none") entry.loop = LoopRule::none;
                else if (dash != std::string_view::npos && parse_whole(value.substr(0, dash), 0, 0xFFFFFFFF, first) &&
                         parse_whole(value.substr(dash + 1), 0, 0xFFFFFFFF, last) && first <= last) {
                    entry.loop = LoopRule::frames;
                    entry.loop_first = std::uint32_t(first), entry.loop_last = std::uint32_t(last);
                } else {
                    fail("loop " + quoted(value) + " is whole, none or FIRST-LAST (frames, FIRST <= LAST)");
                }
            } else {
                fail(std::string(bitmap ? "a bitmap" : "a sound") + " has no attribute " + quoted(name));
            }
        }
        // Empty and 0 stand for "not given". The parser accepts no width below 1, so 0 can't be a
        // stated value, and testing the width covers the height because both are set together.
        if (entry.painter.empty()) fail(entry.symbol + " has no painter=");
        if (entry.kind == ResourceKind::bitmap && (entry.width == 0 || entry.bits == 0))
            fail(entry.symbol + " needs size=<W>x<H> and bits=<8|4>");

        // Compares the new entry with all those before it, so each pair is checked once and the
        // error can point to both lines. Keys need to be unique within a kind only: a bitmap and a
        // sound may share an id. Symbols must differ across both kinds, since they become
        // constants in one namespace.
        for (const ManifestEntry& earlier : manifest.entries) {
            const std::string also = " (also on line " + std::to_string(earlier.line) + ")";
            if (earlier.kind == entry.kind && folded(earlier.key) == folded(entry.key))
                fail(describe(entry.kind, entry.key) + " is stated twice" + also);
            if (earlier.symbol == entry.symbol) fail("symbol " + entry.symbol + " is used twice" + also);
            // A bitmap with symbol logo clashes with an entry called logo_width, because the
            // header would define that constant twice.
            if (names_size_of(earlier, entry) || names_size_of(entry, earlier))
                fail("symbols " + earlier.symbol + " and " + entry.symbol +
                     " clash: a bitmap's header gives it <symbol>_width and <symbol>_height" + also);
            // Entries of one kind may share a painter. Across kinds they may not, because
            // generated_registry declares a painter once, with one parameter type.
            if (earlier.painter == entry.painter && earlier.kind != entry.kind)
                fail("painter " + entry.painter + " cannot paint both a bitmap and a sound" + also);
        }
        manifest.entries.push_back(std::move(entry));
    }
    return manifest;
}

// Used for the header and the registry alike, so the module's constants and its painters end up
// under the same namespace: "Demo" gives demo and demo::art.
std::string module_namespace(std::string_view module) {
    std::string s(module);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Writes the constants in manifest order. The result depends on nothing but the two arguments, so
// the same manifest gives the same text.
std::string generated_header(const Manifest& manifest, std::string_view module) {
    std::string out = "// The resources of " + std::string(module) + ", written by artgen_manifest from\n// " +
                      manifest.file + ": edit the manifest, not this file.\n"
                      "#pragma once\n\n#include <cstdint>\n\nnamespace " +
                      module_namespace(module) + " {\n\n";
    for (const ManifestEntry& e : manifest.entries) {
        std::string what;
        if (e.kind == ResourceKind::bitmap) {
            what = "bitmap " + std::to_string(e.width) + " x " + std::to_string(e.height) + ", " +
                   std::to_string(e.bits) + " bits";
        } else {
            what = "sound";
        }
        // A resource with an id becomes an integer constant and one with a name a character array.
        // The name needs no escaping, as the parser let through letters, digits and underscores
        // only.
        if (e.key.name.empty())
            out += "inline constexpr std::uint32_t " + e.symbol + " = " + std::to_string(e.key.id) + ";";
        else
            out += "inline constexpr char " + e.symbol + "[] = \"" + e.key.name + "\";";
        out += "   // " + what + "\n";
        if (e.kind == ResourceKind::bitmap) {
            out += "inline constexpr int " + e.symbol + "_width = " + std::to_string(e.width) + ";\n";
            out += "inline constexpr int " + e.symbol + "_height = " + std::to_string(e.height) + ";\n";
        }
    }
    out += "\n}  // namespace " + module_namespace(module) + "\n";
    return out;
}

// Needs manifest_text to be the text that manifest was parsed from: the painter table comes from
// the one, while the generated program parses the other when it starts.
std::string generated_registry(const Manifest& manifest, std::string_view manifest_text, std::string_view module) {
    const std::string delimiter = "manifest";
    // The text is embedded as a raw string literal, which ends at a closing parenthesis, the
    // delimiter and a quote. A manifest holding that sequence, even in a comment, would end the
    // literal early and spill into the code.
    if (manifest_text.find(")" + delimiter + "\"") != std::string_view::npos)
        throw ListError(manifest.file + ": holds )" + delimiter + "\", which the registry cannot quote");
    const std::string ns = module_namespace(module) + "::art";
    // The map drops repeats, so a painter shared by several entries is declared and listed once,
    // and it puts the names in sorted order. emplace keeps the first kind it sees, which is enough
    // because the parser refuses a painter used for both.
    std::map<std::string, ResourceKind> painters;
    for (const ManifestEntry& e : manifest.entries) painters.emplace(e.painter, e.kind);

    std::string out = "// The painters of " + std::string(module) + ", written from " + manifest.file +
                      " by artgen_manifest.\n#include \"tools/artgen/manifest.h\"\n\nnamespace " + ns + " {\n";
    for (const auto& [name, kind] : painters)
        out += "void " + name + (kind == ResourceKind::bitmap ? "(paint::Canvas&);\n" : "(paint::Wave&);\n");
    // The literal starts right after the parenthesis, with no newline added, so line numbers in
    // errors from the generated program still match the manifest. The local static is built on the
    // first call to module_art, which is when a ListError from the constructor would appear.
    out += "}  // namespace " + ns + "\n\nconst artgen::ModuleArt& artgen::module_art() {\n"
           "    static const ModuleArt art(\"" + std::string(module) + "\", \"" + manifest.file + "\", R\"" +
           delimiter + "(" + std::string(manifest_text) + ")" + delimiter + "\",\n        {\n";
    // Each row fills NamedPainter in field order: name, bitmap function, wave function. The slot
    // of the other kind is nullptr, and ModuleArt::painter reads that as "not a painter of this
    // kind".
    for (const auto& [name, kind] : painters) {
        out += "            {\"" + name + "\", ";
        out += kind == ResourceKind::bitmap ? ns + "::" + name + ", nullptr},\n" : "nullptr, " + ns + "::" + name + "},\n";
    }
    out += "        });\n    return art;\n}\n";
    return out;
}

// The three dashes give a wave line as many columns as a bitmap line, so a reader can split both
// in the same way.
std::string check_list(const Manifest& manifest) {
    std::string out = "# Written by artgen from " + manifest.file + " for the Win32 resource check.\n";
    for (const ManifestEntry& e : manifest.entries) {
        if (e.kind == ResourceKind::bitmap)
            out += e.key.text() + " bitmap " + std::to_string(e.width) + " " + std::to_string(e.height) + " " +
                   std::to_string(e.bits) + "\n";
        else
            out += e.key.text() + " wave - - -\n";
    }
    return out;
}

ModuleArt::ModuleArt(std::string module, std::string manifest_file, std::string_view manifest_text,
                     std::vector<NamedPainter> painters)
    : module_(std::move(module)), manifest_(parse_manifest(manifest_text, manifest_file)), painters_(std::move(painters)) {
    // The result is dropped; the call is made for its exception. A missing painter is thus found
    // at construction, before anything is painted. painter() reads all three members, so this has
    // to stay in the body, after they are initialised.
    for (const ManifestEntry& e : manifest_.entries) painter(e);
}

// A name match alone isn't enough: the function pointer for the entry's kind must be set too.
// Callers can therefore call through that pointer without testing it.
const NamedPainter& ModuleArt::painter(const ManifestEntry& entry) const {
    for (const NamedPainter& p : painters_)
        if (p.name == entry.painter && (entry.kind == ResourceKind::bitmap ? p.bitmap != nullptr : p.wave != nullptr))
            return p;
    throw ListError(manifest_.file + ":" + std::to_string(entry.line) + ": module " + module_ + " has no " +
                    (entry.kind == ResourceKind::bitmap ? "bitmap" : "sound") + " painter " + entry.painter);
}

// The reference points into manifest_, so it is valid as long as this ModuleArt is.
const ManifestEntry& ModuleArt::bitmap(std::uint32_t id) const {
    for (const ManifestEntry& e : manifest_.entries)
        if (e.kind == ResourceKind::bitmap && e.key == ResourceKey{id, {}}) return e;
    throw std::runtime_error(manifest_.file + " states no bitmap " + std::to_string(id));
}

// Both sides are folded, so a name is found in any case, in line with the parser's refusal of
// names that differ in case alone.
const ManifestEntry& ModuleArt::find(ResourceKind kind, std::string_view name) const {
    for (const ManifestEntry& e : manifest_.entries)
        if (e.kind == kind && folded(e.key) == folded(ResourceKey{0, std::string(name)})) return e;
    throw std::runtime_error(manifest_.file + " states no " + describe(kind, ResourceKey{0, std::string(name)}));
}

IndexedImage ModuleArt::paint_bitmap(const ManifestEntry& entry, std::vector<paint::PaintedLettering>* lettering,
                                     bool lettering_drawn) const {
    // ListError passes through unchanged because its text already starts with file and line; other
    // exceptions get that prefix here. The ListError handler has to come first, or the general one
    // would wrap it as well.
    try {
        Canvas canvas(entry.width, entry.height);
        canvas.set_lettering_drawn(lettering_drawn);
        painter(entry).bitmap(canvas);
        // Copied before the cairo check, so the caller has the lettering even when that check or
        // quantise throws.
        if (lettering != nullptr) *lettering = canvas.lettering();
        // A cairo context keeps its first error and ignores later drawing calls, so one look after
        // the painter returns covers everything drawn through it. Without it a failed drawing
        // would pass as an incomplete picture.
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(canvas.cr())));
        return quantise(canvas, entry.bits);
    } catch (const ListError&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(manifest_.file + ":" + std::to_string(entry.line) + ": painting " +
                                 describe(entry.kind, entry.key) + ": " + e.what());
    }
}

Wave ModuleArt::paint_sound(const ManifestEntry& entry) const {
    const std::string where = manifest_.file + ":" + std::to_string(entry.line) + ": ";
    Wave wave;
    // Stated values are set before painting so the painter can generate samples for them. A 0
    // means not stated and leaves what Wave starts with.
    if (entry.sample_rate) wave.sample_rate = entry.sample_rate;
    if (entry.sample_bits) wave.bits = std::uint16_t(entry.sample_bits);
    if (entry.channels) wave.channels = std::uint16_t(entry.channels);
    const Wave stated = wave;
    try {
        painter(entry).wave(wave);
    } catch (const ListError&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(where + "painting " + describe(entry.kind, entry.key) + ": " + e.what());
    }
    // Compares just the fields the manifest states; the painter is free to choose the others.
    // Changing a stated one is an error and isn't put right here, as the samples were made for the
    // painter's format.
    if ((entry.sample_rate && wave.sample_rate != stated.sample_rate) ||
        (entry.sample_bits && wave.bits != stated.bits) || (entry.channels && wave.channels != stated.channels))
        throw std::runtime_error(where + "the painter of " + describe(entry.kind, entry.key) +
                                 " changes the format the manifest states");
    // A frame is one sample per channel: 6 samples in 2 channels are 3 frames. With 0 channels the
    // count is 0, which avoids the division.
    const std::uint32_t frames = wave.channels ? std::uint32_t(wave.samples.size() / wave.channels) : 0;
    switch (entry.loop) {
        // The painter's own loop, if any, is left unchecked here; encode_wave tests it against the
        // frame count.
        case LoopRule::painter: break;
        case LoopRule::none: wave.loop.reset(); break;
        case LoopRule::whole:
            if (frames == 0) throw std::runtime_error(where + describe(entry.kind, entry.key) + " is empty: nothing to loop");
            // The last frame is included, so 1000 frames loop from 0 to 999. The empty case is
            // refused above because frames - 1 would wrap round to the largest 32-bit number.
            wave.loop = Wave::Loop{0, frames - 1};
            break;
        case LoopRule::frames:
            // Testing the last frame is enough, since the parser made sure that the first is not
            // greater.
            if (entry.loop_last >= frames)
                throw std::runtime_error(where + describe(entry.kind, entry.key) + " has " + std::to_string(frames) +
                                         " frames; its loop ends at frame " + std::to_string(entry.loop_last));
            wave.loop = Wave::Loop{entry.loop_first, entry.loop_last};
            break;
    }
    return wave;
}

}  // namespace artgen
