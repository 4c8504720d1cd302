/*
 * Turns the text of a panel.cfg into windows of gauges placed in pixels, in two stages. Parsing
 * fills a PanelConfig with what the lines say, in the units of the file and with line numbers kept
 * for messages, and touches no bitmap or module. open_panel then takes that config, loads each
 * background, creates the gauge instances in the host and converts positions and sizes to pixels.
 * The scale comes from the background's width, so within a window the background is loaded before
 * its gauges are placed. Failures come back as false with a message in `error`. A separate path
 * skips the file and lays out the instances a host already has in a row.
 */
#include "panel_config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "files.h"
#include "limits.h"
#include "framework/convert.h"

namespace host {
namespace {

// Text made only of blanks gives an empty string. Carriage returns count as blanks, so files with
// CRLF line ends parse like the others.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Empty fields are kept, so positions stay meaningful: "a,,b" gives three fields, the middle one
// empty. Empty text gives no fields at all.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, ',')) fields.push_back(trim(field));
    // std::getline reports nothing after a final comma, so the empty last field is added here:
    // "1,2," gives "1", "2" and "". Without it a dangling comma would pass unnoticed.
    if (!text.empty() && text.back() == ',') fields.push_back({});
    return fields;
}

// Accepts the text only if strtod consumes all of it, so "12px" is refused rather than read as 12.
// The finite test turns away "nan", "inf" and overflowing values such as 1e999, which later
// comparisons and conversions to pixels could not handle.
std::optional<double> parse_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "window" followed by digits only.
bool is_window_name(const std::string& lowered) {
    // The length test requires at least one character after the word, so a bare "window" is not a
    // window. "window titles" fails on its space and is handled as a section of its own.
    if (lowered.size() <= 6 || lowered.compare(0, 6, "window") != 0) return false;
    for (std::size_t i = 6; i < lowered.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(lowered[i]))) return false;
    return true;
}

// Takes an already lowered key: "gauge" and then one or more digits, as in "gauge00". The digits
// are not read as a number, so "gauge0" and "gauge00" are different keys.
bool is_gauge_key(const std::string& lowered) {
    if (lowered.size() <= 5 || lowered.compare(0, 5, "gauge") != 0) return false;
    for (std::size_t i = 5; i < lowered.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(lowered[i]))) return false;
    return true;
}

// Gives a folder that can be joined with "/" and a file name: "panel.cfg" gives ".", "/panel.cfg"
// gives "/", and "a/b/panel.cfg" gives "a/b".
std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Fills `entry` from the value of one gauge line, leaving its key and line number to the caller.
// On failure the entry may be partly filled, and `error` names the place, the key and the
// offending text.
bool parse_gauge(const std::string& where, const std::string& key, const std::string& value,
                 PanelGaugeEntry& entry, std::string& error) {
    // Returns false so that each check can set the message and leave in one statement.
    auto bad = [&](const std::string& what) {
        error = where + ": " + key + ": " + what;
        return false;
    };
    const std::vector<std::string> fields = split_commas(value);
    if (fields.size() < 3) return bad("expected Module!Gauge, x, y[, width[, height]], got '" + value + "'");
    const std::string& target = fields[0];
    const auto bang = target.find('!');
    // Without a '!' `bang` is npos, so substr takes the whole field as the module. The gauge name
    // then stays empty, which open_panel reads as the module's first gauge.
    entry.module = trim(target.substr(0, bang));
    entry.gauge = bang == std::string::npos ? std::string() : trim(target.substr(bang + 1));
    if (entry.module.empty()) return bad("no module name in '" + target + "'");
    if (bang != std::string::npos && entry.gauge.empty()) return bad("no gauge name after '!' in '" + target + "'");
    // The name comes from the file and is used to look up a module, so anything that could lead
    // out of the searched folders is refused while the line number is still at hand.
    if (!is_plain_file_name(entry.module))
        return bad("module name '" + entry.module +
                   "' must be a plain name (no folders, no '..', no control characters); modules are looked up in the "
                   "panel folder and the gauge folders");
    const char* names[] = {"x", "y", "width", "height"};
    // Fields past the height are the gauge's own parameters, which no gauge here reads.
    for (std::size_t i = 1; i < fields.size() && i <= 4; ++i) {
        // A field that is present must hold a number, even an optional one: "M!G, 1, 2, , 50"
        // fails on its empty width, so a height cannot be given without a width.
        const auto number = parse_number(fields[i]);
        if (!number) return bad("bad number '" + fields[i] + "' for " + names[i - 1]);
        // Only width and height (fields 3 and 4) must be positive. Positions may be zero or
        // negative here, and open_panel bounds them once they are in pixels.
        if (i >= 3 && *number <= 0) return bad(std::string(names[i - 1]) + " must be above 0, got '" + fields[i] + "'");
        switch (i) {
            case 1: entry.x = *number; break;
            case 2: entry.y = *number; break;
            case 3: entry.width = *number; break;
            default: entry.height = *number; break;
        }
    }
    return true;
}

// Reads only as much as the bitmap's header says it takes, and nothing once the header shows
// a bitmap this host will not draw or more bytes than the file holds: a huge background is
// refused at once, with its size. The rows are read where the file header says they start,
// which may be past the palette.
bool load_background(const PanelConfig& config, const PanelWindowEntry& window,
                     std::shared_ptr<const Bitmap>& out, std::string& error) {
    const std::string path = config.dir + "/" + window.file;
    const std::string where = config.path + ":" + std::to_string(window.file_line) + ": ";
    const std::string what = where + "the background " + printable(path, 1024);
    std::string reason;
    std::FILE* opened = open_regular_file(path, reason);
    if (opened == nullptr) {
        error = where + "cannot open the background " + reason;
        return false;
    }
    // Closes the file on every return below, including the early refusals.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, std::fclose);
    // The length is taken by seeking to the end, then the position is put back so the headers are
    // read from byte 0.
    std::fseek(file.get(), 0, SEEK_END);
    const long file_bytes = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    constexpr std::size_t file_header_size = 14;   // BITMAPFILEHEADER, before the DIB
    std::uint8_t file_header[file_header_size] = {};
    if (std::fread(file_header, 1, file_header_size, file.get()) != file_header_size || file_header[0] != 'B' ||
        file_header[1] != 'M') {
        error = what + " is not a .bmp file";
        return false;
    }
    std::vector<std::uint8_t> dib(dib_header_bytes);
    // Shrinks the buffer to the bytes really read, so a short file is judged by its true length
    // and not by zeros padded after it.
    dib.resize(std::fread(dib.data(), 1, dib.size(), file.get()));
    DibLayout layout;
    if (!judge_dib_header(dib, layout, reason)) {
        error = what + " " + reason;
        return false;
    }
    // `rows_offset` counts from the start of the DIB, so what remains of `bytes` after the header
    // and palette is the pixel rows.
    const std::size_t rows_bytes = layout.bytes - layout.rows_offset;
    // The offset of the pixels is stored little-endian at bytes 10 to 13. It is put together byte
    // by byte, so the result depends on neither alignment nor the machine's byte order.
    const std::uint32_t pixels_at = std::uint32_t(file_header[10]) | std::uint32_t(file_header[11]) << 8 |
                                    std::uint32_t(file_header[12]) << 16 | std::uint32_t(file_header[13]) << 24;
    // 0 is taken as "right after the palette", as some writers leave it.
    const std::size_t rows_at = pixels_at != 0 ? pixels_at : file_header_size + layout.rows_offset;
    // Offsets in the file include the 14-byte file header, while `rows_offset` does not. With a
    // `rows_offset` of 1064 the pixels can start at byte 1078 at the earliest, so a stated 500 is
    // refused.
    if (rows_at < file_header_size + layout.rows_offset) {
        error = what + " has its pixels at byte " + std::to_string(pixels_at) + ", inside its header and palette";
        return false;
    }
    // The negative test must come first: ftell gives -1 on failure, which would become a huge size
    // when cast to size_t and let the length check pass.
    if (file_bytes < 0 || rows_at + rows_bytes > std::size_t(file_bytes)) {
        error = what + " is " + std::to_string(layout.width_px) + "x" + std::to_string(layout.height_px) + " at " +
                std::to_string(layout.bits_per_pixel) + " bits, " + std::to_string(rows_at + rows_bytes) +
                " bytes, but the file holds " + std::to_string(file_bytes) + ": it is truncated";
        return false;
    }
    // Only now is the full size allocated, after the header was accepted and the file found long
    // enough. Growing the vector keeps the header bytes already in it.
    dib.resize(layout.bytes);
    const std::size_t palette_bytes = layout.rows_offset - dib_header_bytes;
    // The file position is still just past the DIB header, so the palette is read next without a
    // seek. Another read or seek added above would break this.
    bool read = std::fread(dib.data() + dib_header_bytes, 1, palette_bytes, file.get()) == palette_bytes;
    // The seek skips any gap between palette and pixels. The rows still go directly after the
    // palette in `dib`, so the decoder sees one contiguous DIB whatever the file's layout.
    read = read && std::fseek(file.get(), long(rows_at), SEEK_SET) == 0 &&
           std::fread(dib.data() + layout.rows_offset, 1, rows_bytes, file.get()) == rows_bytes;
    if (!read) {
        error = what + " could not be read: " + (std::ferror(file.get()) ? std::strerror(errno) : "it is truncated");
        return false;
    }
    // Decodes into a new bitmap and hands it over only on success, so a failed load leaves `out`
    // as it was.
    auto bitmap = std::make_shared<Bitmap>();
    if (!decode_dib(dib, 0, *bitmap, error, what)) return false;
    out = std::move(bitmap);
    return true;
}

std::int32_t to_pixels(double units, double pixels_per_unit) { return panel_units_to_pixels(units, pixels_per_unit); }

// The line's width, else the gauge's default_size in background pixels at scale 1 (its
// bitmap's width if it has none); the line's height, else the bitmap's proportions.
void placed_size(const GaugeInstance& instance, const PanelGaugeEntry& line, double pixels_per_unit,
                 PlacedGauge& placed) {
    // An instance may have no background bitmap. Its own size then counts as 0x0, and if neither
    // the line nor default_size gives a width the result is 0, which open_panel refuses as out of
    // range.
    const Bitmap* face = instance.background_bitmap();
    const std::int32_t own_width = face ? face->width_px() : 0;
    const std::int32_t own_height = face ? face->height_px() : 0;
    const std::uint32_t default_size = instance.record->default_size;
    // Only a width from the line is scaled; default_size and the bitmap's width are taken as
    // pixels already. Width must be settled before height, which derives from it: at 2 pixels per
    // unit a width of 100 becomes 200, and a 300x150 bitmap then gives a height of 100.
    placed.width = line.width ? to_pixels(*line.width, pixels_per_unit)
                   : default_size > 0 ? gauge::to_int32(default_size)
                                      : own_width;
    placed.height = line.height ? to_pixels(*line.height, pixels_per_unit)
                                : proportional_height_px(placed.width, own_width, own_height);
}

}  // namespace

// Rounds to the nearest pixel, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Each
// coordinate is rounded on its own.
std::int32_t panel_units_to_pixels(double units, double pixels_per_unit) {
    return gauge::to_int32(std::round(units * pixels_per_unit));
}

// Scales the bitmap's height by the same factor as its width: 200 wide from a 300x150 bitmap gives
// 100. The product is formed in double, so large sides do not overflow an int32. With no bitmap
// width to divide by, the gauge is made square.
std::int32_t proportional_height_px(std::int32_t width_px, std::int32_t bitmap_width_px,
                                     std::int32_t bitmap_height_px) {
    if (bitmap_width_px <= 0) return width_px;
    return gauge::to_int32(std::round(double(width_px) * bitmap_height_px / bitmap_width_px));
}

// Reads the text line by line, with `section` and `window` as the state carried between lines. It
// stops at the first bad line, and `config` then holds only what came before it. Keys it does not
// know inside a window section are passed over in silence.
bool parse_panel_config(const std::string& path, const std::string& text, PanelConfig& config,
                        std::string& error) {
    config = PanelConfig{};
    config.path = path;
    config.dir = folder_of(path);
    std::map<std::string, std::string> titles;          // "window00" -> title
    std::map<std::string, std::size_t> window_index;    // "window00" -> windows[i]
    std::map<std::string, int> gauge_lines;             // "window00.gauge00" -> line
    std::string section;                                // lowered
    PanelWindowEntry* window = nullptr;

    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Removes a UTF-8 byte order mark, which would otherwise hide the '[' or become part of
        // the first key.
        if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        const std::string where = path + ":" + std::to_string(number);
        std::string line = raw;
        // npos is the largest size_t, so min picks whichever comment mark comes first and stays
        // npos when there is neither. The cut applies inside values too: a title holding ';' or
        // "//" ends there.
        const auto comment = std::min(line.find("//"), line.find(';'));
        if (comment != std::string::npos) line.erase(comment);
        line = trim(line);
        if (line.empty()) continue;

        if (line.front() == '[') {
            // A lone "[" fails here, since its last character is not ']'. That guarantees at least
            // two characters for the size() - 2 below.
            if (line.back() != ']') {
                error = where + ": section header without its closing ']': '" + line + "'";
                return false;
            }
            const std::string name = trim(line.substr(1, line.size() - 2));
            // Sections are compared in lower case, so [Window00] and [WINDOW00] count as the same
            // window. The spelling in the file is kept in `name` for messages and as the fallback
            // title.
            section = lower(name);
            // Cleared at every header, so keys below a section that is not a window cannot land in
            // the window before it.
            window = nullptr;
            if (is_window_name(section)) {
                if (auto found = window_index.find(section); found != window_index.end()) {
                    error = where + ": [" + name + "] appears twice (first at line " +
                            std::to_string(config.windows[found->second].line) + ")";
                    return false;
                }
                // Taken before push_back, when the size is the index the new window is about to
                // get.
                window_index[section] = config.windows.size();
                config.windows.push_back({});
                // Points into a vector that may move its elements when it grows. This holds
                // because only a window header adds an element, and it sets the pointer anew right
                // after.
                window = &config.windows.back();
                window->section = name;
                window->line = number;
            }
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Lines in sections that go
        // unused must still have this form, because the check comes before those sections are
        // skipped.
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + ": expected [Section] or key=value, got '" + line + "'";
            return false;
        }
        const std::string key = lower(trim(line.substr(0, equals)));
        const std::string value = trim(line.substr(equals + 1));
        if (key.empty()) {
            error = where + ": no key before '=' in '" + line + "'";
            return false;
        }
        if (section == "window titles") {
            // Titles are only collected here, as this section may stand before or after the
            // windows it names. If a key is repeated, the last title wins.
            titles[key] = value;
            continue;
        }
        if (window == nullptr) continue;   // a section this host does not use

        if (key == "file") {
            if (!is_plain_file_name(value)) {
                error = where + ": file: '" + value +
                        "' must be a plain file name in the panel folder (no folders, no '..', no control characters)";
                return false;
            }
            window->file = value;
            window->file_line = number;
        } else if (key == "size_mm") {
            const std::vector<std::string> fields = split_commas(value);
            const auto width = fields.empty() ? std::nullopt : parse_number(fields[0]);
            // A missing height stands in as 1 only to pass the check below, and is not stored.
            // "100" gives a width alone, while "100," fails because its second field is present
            // but empty.
            const auto height = fields.size() > 1 ? parse_number(fields[1]) : std::optional<double>(1);
            if (fields.size() > 2 || !width || !height || *width <= 0 || *height <= 0) {
                error = where + ": size_mm: expected a width above 0 and an optional height, got '" + value + "'";
                return false;
            }
            window->size_mm_width = width;
            if (fields.size() > 1) window->size_mm_height = height;
        } else if (key == "visible") {
            const std::string flag = lower(value);
            if (flag == "1" || flag == "yes" || flag == "true") {
                window->visible = true;
            } else if (flag == "0" || flag == "no" || flag == "false") {
                window->visible = false;
            } else {
                error = where + ": visible: expected 1 or 0, got '" + value + "'";
                return false;
            }
        } else if (is_gauge_key(key)) {
            // The window's section is part of the id, so gauge00 may appear once in each window
            // but not twice in the same one.
            const std::string id = section + "." + key;
            if (auto found = gauge_lines.find(id); found != gauge_lines.end()) {
                error = where + ": " + key + " appears twice in [" + window->section +
                        "] (first at line " + std::to_string(found->second) + ")";
                return false;
            }
            gauge_lines[id] = number;
            PanelGaugeEntry entry;
            entry.key = key;
            entry.line = number;
            if (!parse_gauge(where, key, value, entry, error)) return false;
            // `gauge_lines` spans the whole file, so this limit is on the panel's total and not on
            // each window. The current line is already counted, so exactly max_gauge_instances
            // gauges are accepted.
            if (gauge_lines.size() > max_gauge_instances) {
                error = where + ": " + key + ": more than " + std::to_string(max_gauge_instances) +
                        " gauges, far more than a real panel has (a few dozen)";
                return false;
            }
            window->gauges.push_back(std::move(entry));
        }
    }
    // Runs after the last line, when all titles are known. A window without one is called by its
    // section name as written.
    for (PanelWindowEntry& w : config.windows) {
        const auto title = titles.find(lower(w.section));
        w.title = title != titles.end() ? title->second : w.section;
    }
    return true;
}

// Accepts either the file itself or the folder holding it. `config.path` becomes the path of the
// file really read, which later messages quote.
bool read_panel_config(const std::string& path, PanelConfig& config, std::string& error, std::string* text_out) {
    std::string file = path;
    std::error_code ignored;
    // The error_code overload does not throw. A path that cannot be examined counts as a file, and
    // reading it then reports the reason.
    if (std::filesystem::is_directory(path, ignored)) {
        while (file.size() > 1 && file.back() == '/') file.pop_back();
        file += "/panel.cfg";
    }
    std::string text, reason;
    if (!read_text_file(file, text, reason)) {
        error = "cannot read the panel configuration " + reason;
        return false;
    }
    if (!parse_panel_config(file, text, config, error)) return false;
    // Moved out only after the parser is done with it, so the caller's text is replaced only when
    // the whole read succeeds.
    if (text_out != nullptr) *text_out = std::move(text);
    return true;
}

// The panel's own folder heads the list, followed by the gauge folders in the order given.
std::vector<std::string> panel_module_dirs(const PanelConfig& config,
                                           const std::vector<std::string>& gauge_dirs) {
    std::vector<std::string> dirs{config.dir};
    dirs.insert(dirs.end(), gauge_dirs.begin(), gauge_dirs.end());
    return dirs;
}

// Without `problems`, the first bad gauge ends the opening. With it, bad gauges are reported there
// and left out, but a bad background or an oversized window still fails the whole panel. On
// success panel.windows matches config.windows index by index, while a window's gauges may be
// fewer than its entries, so gauge indexes need not match.
bool open_panel(PanelHostCore& host, const PanelConfig& config, Panel& panel, std::string& error,
                std::vector<std::string>* problems) {
    panel = Panel{};
    for (const PanelWindowEntry& entry : config.windows) {
        PanelWindow window;
        window.title = entry.title;
        window.visible = entry.visible;
        double pixels_per_unit = 1;
        // Checked twice: before any gauge of the window is created, and again after the gauges may
        // have widened a window that has no background.
        auto window_too_large = [&] {
            if (window.width <= max_window_side_px && window.height <= max_window_side_px) return false;
            error = config.path + ":" + std::to_string(entry.line) + ": [" + entry.section + "] is " +
                    std::to_string(window.width) + "x" + std::to_string(window.height) + " pixels, more than " +
                    std::to_string(max_window_side_px) + " a side";
            return true;
        };
        if (!entry.file.empty()) {
            const WorkingOn working(config.path + ":" + std::to_string(entry.file_line));
            if (!load_background(config, entry, window.background, error)) return false;
            window.width = window.background->width_px();
            window.height = window.background->height_px();
            // Only the width sets the scale, for both axes; with a background the size_mm height
            // is not used. A background 1024 pixels wide with a size_mm width of 512 gives 2
            // pixels per unit, so a gauge at x=100 lands at pixel 200.
            if (entry.size_mm_width) pixels_per_unit = window.width / *entry.size_mm_width;
            window.pixels_per_unit = pixels_per_unit;
        } else if (entry.size_mm_width) {
            // No background: the units are pixels.
            window.width = to_pixels(*entry.size_mm_width, 1);
            if (entry.size_mm_height) window.height = to_pixels(*entry.size_mm_height, 1);
        }
        if (window_too_large()) return false;

        for (const PanelGaugeEntry& g : entry.gauges) {
            const WorkingOn working(config.path + ":" + std::to_string(g.line));
            const std::string where = config.path + ":" + std::to_string(g.line) + ": " + g.key + ": ";
            // True when the whole panel fails; with `problems`, the line is told there and left out.
            auto refuse = [&](const std::string& what) {
                if (problems == nullptr) {
                    error = where + what;
                    return true;
                }
                problems->push_back(where + what);
                return false;
            };
            std::string gauge_name = g.gauge, reason;
            // The line named only a module, so the module is loaded here to learn the name of its
            // first gauge. create_instance needs a gauge name in either case.
            if (gauge_name.empty()) {
                LoadedModule* module = host.load_module(g.module, reason);
                if (module == nullptr) {
                    if (refuse(reason)) return false;
                    continue;
                }
                // The null test must come before the assignment below, since building a
                // std::string from a null pointer is undefined.
                if (module->gauges.empty() || module->gauges.front()->name == nullptr) {
                    if (refuse("module " + g.module + " has no named gauge")) return false;
                    continue;
                }
                gauge_name = module->gauges.front()->name;
            }
            // The id joins section and key, such as "Window00.gauge00". The parser refuses
            // duplicates of both, so ids do not repeat within one panel.
            GaugeInstance* instance = host.create_instance(entry.section + "." + g.key, g.module, gauge_name, reason);
            if (instance == nullptr) {
                if (refuse(reason)) return false;
                continue;
            }
            PlacedGauge placed{instance, to_pixels(g.x, pixels_per_unit), to_pixels(g.y, pixels_per_unit)};
            placed_size(*instance, g, pixels_per_unit, placed);
            std::string wrong;
            // Widened to 64 bits before abs, because the lowest int32 has no positive counterpart
            // in 32 bits.
            if (std::abs(std::int64_t{placed.x}) > max_window_side_px ||
                std::abs(std::int64_t{placed.y}) > max_window_side_px)
                wrong = "position " + std::to_string(placed.x) + "," + std::to_string(placed.y) +
                        " pixels is out of range";
            else if (placed.width <= 0 || placed.height <= 0 || placed.width > max_gauge_side_px ||
                     placed.height > max_gauge_side_px)
                wrong = "size " + std::to_string(placed.width) + "x" + std::to_string(placed.height) +
                        " pixels is out of range: a gauge is at most " + std::to_string(max_gauge_side_px) +
                        " pixels a side";
            if (!wrong.empty()) {
                // The size is known only once the instance exists, so a gauge refused here has to
                // be removed from the host again, or it would live on without a place in the
                // panel.
                host.kill_instance(*instance);
                if (refuse(wrong)) return false;
                continue;
            }
            window.gauges.push_back(placed);
        }
        if (entry.file.empty()) {
            // Without a background the window reaches as far as its gauges do.
            for (const PlacedGauge& g : window.gauges) {
                // Each side grows only if size_mm did not fix it: a gauge at x=300 that is 200
                // wide stretches the window to 500. With only a width given, the height still
                // follows the gauges.
                if (!entry.size_mm_width) window.width = std::max(window.width, g.x + g.width);
                if (!entry.size_mm_height) window.height = std::max(window.height, g.y + g.height);
            }
        }
        if (window_too_large()) return false;
        panel.windows.push_back(std::move(window));
    }
    return true;
}

// Lays out the host's instances left to right in a single window, using window.width as the
// running x position. Starting from 0 with a gap of 10, faces 100 and 50 wide go to x=0 and x=110,
// and the window ends 160 wide. The panel stores plain pointers to instances the host holds, so
// they must not be used after the host drops them.
Panel panel_of_instances(const PanelHostCore& host, std::int32_t gap_px) {
    PanelWindow window;
    window.title = "scenario";
    for (const auto& instance : host.instances()) {
        const Bitmap* face = instance->background_bitmap();
        if (face == nullptr) continue;
        // Tests the gauges placed so far, not the instances visited, so one skipped for having no
        // bitmap leaves no gap behind.
        if (!window.gauges.empty()) window.width += gap_px;
        window.gauges.push_back({instance.get(), window.width, 0, face->width_px(), face->height_px()});
        window.width += face->width_px();
        window.height = std::max(window.height, face->height_px());
    }
    Panel panel;
    panel.windows.push_back(std::move(window));
    return panel;
}

}  // namespace host
