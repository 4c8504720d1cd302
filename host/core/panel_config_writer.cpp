/*
 * Turns edited gauge placements back into panel.cfg text while leaving the other lines as they
 * were. write_panel_config cuts the text into lines, decides for each old line whether it is kept,
 * rewritten or dropped, queues new lines under the old line they follow, and only then emits the
 * result, so the line numbers in the parsed configuration stay valid throughout. Gauge lines are
 * edited by character position: parse_gauge_line finds the tokens and rewrite_gauge_line touches
 * just those whose pixel value changed. save_panel_config is a separate step that compares the
 * file with the text first read before it writes.
 */
#include "panel_config_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "files.h"

namespace host {
namespace {

// One line of the file: its text and its ending as they are ("\r\n", "\n", or none on the last).
struct Line {
    std::string body;
    std::string ending;
};

// Joining each body with its ending gives the text back exactly. A text that ends in a newline
// gets no extra empty line, and an empty text gives no lines at all.
std::vector<Line> split_lines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        // The test end > start keeps the look back inside this line: on an empty line the
        // character before the newline belongs to the previous line, or does not exist.
        const bool crlf = end > start && text[end - 1] == '\r';
        lines.push_back({text.substr(start, end - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = end + 1;
    }
    return lines;
}

// A lone '\r' that split_lines left inside a body counts as a blank too.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Where a line's comment starts, as the reader finds it.
std::size_t comment_start(const std::string& body) {
    // A failed find gives npos, the largest value, so without a comment the minimum is the body's
    // length.
    return std::min({body.find("//"), body.find(';'), body.size()});
}

// A field of a gauge line's value: its number or name without the blanks around it.
struct Field {
    std::size_t begin = 0, end = 0;   // of the token, in the line
};

// Holds positions, not copies, so an edit can leave every other character of the line alone.
struct GaugeLineParts {
    std::size_t key_begin = 0, key_end = 0, value_begin = 0;
    std::vector<Field> fields;        // target, x, y[, width[, height[, ...]]]
};

// Needs a '=' in the line, as the line of a parsed gauge entry has. In "gauge00=A!B, 20, 30" the
// key is 0 to 7, the value begins at 8 and the fields are 8 to 11, 13 to 15 and 17 to 19, ends
// exclusive.
GaugeLineParts parse_gauge_line(const std::string& body) {
    GaugeLineParts parts;
    const std::size_t stop = comment_start(body);
    const std::size_t equals = body.find('=');
    while (parts.key_begin < equals && is_blank(body[parts.key_begin])) ++parts.key_begin;
    parts.key_end = equals;
    while (parts.key_end > parts.key_begin && is_blank(body[parts.key_end - 1])) --parts.key_end;
    parts.value_begin = equals + 1;
    std::size_t start = equals + 1;
    for (;;) {
        // A missing comma and one inside the comment are both cut back to stop, which also ends
        // the loop. At least one field is therefore pushed, though it may be empty.
        const std::size_t comma = std::min(body.find(',', start), stop);
        Field field{start, comma};
        while (field.begin < field.end && is_blank(body[field.begin])) ++field.begin;
        while (field.end > field.begin && is_blank(body[field.end - 1])) --field.end;
        parts.fields.push_back(field);
        if (comma >= stop) break;
        start = comma + 1;
    }
    return parts;
}

// How a file writes its gauge lines, taken from one of them: what stands before the key's
// number, how many digits it has, what lies around '=', and what separates the fields.
struct LineStyle {
    std::string indent;
    std::string key_prefix = "gauge";
    std::size_t digits = 2;
    std::string before_value = "=";   // from the key's end to the value
    std::string separator = ", ";
};

// The line "  gauge7 = A!B,20" gives an indent of two blanks, the prefix "gauge", one digit, " = "
// before the value and "," as the separator.
LineStyle style_of(const std::string& body) {
    LineStyle style;
    const GaugeLineParts parts = parse_gauge_line(body);
    style.indent = body.substr(0, parts.key_begin);
    const std::string key = body.substr(parts.key_begin, parts.key_end - parts.key_begin);
    const std::size_t digits_at = key.find_first_of("0123456789");
    // For a key without digits digits_at is npos, and the minimum keeps the whole key as the
    // prefix.
    style.key_prefix = key.substr(0, std::min(digits_at, key.size()));
    style.digits = digits_at == std::string::npos ? 2 : key.size() - digits_at;
    std::size_t value_token = parts.value_begin;
    if (!parts.fields.empty()) value_token = parts.fields[0].begin;
    style.before_value = body.substr(parts.key_end, value_token - parts.key_end);
    if (parts.fields.size() >= 2) style.separator = body.substr(parts.fields[0].end, parts.fields[1].begin - parts.fields[0].end);
    return style;
}

// "gauge07" gives 7. The -1 for a key without digits leaves the caller's running maximum
// unchanged.
int key_number(const std::string& key) {
    const std::size_t digits_at = key.find_first_of("0123456789");
    return digits_at == std::string::npos ? -1 : std::atoi(key.c_str() + digits_at);
}

// Pads with zeros but does not cut: at two digits, 7 becomes "gauge07" and 100 becomes "gauge100".
std::string key_text(const LineStyle& style, int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < style.digits) digits.insert(0, style.digits - digits.size(), '0');
    return style.key_prefix + digits;
}

// The pixels the line's numbers stood for, as open_panel placed the gauge.
struct OriginalBox {
    std::int32_t x, y, width, height;
};

// Changes are judged in pixels, not in units, so a gauge that stayed put keeps its text even where
// panel_units_text would write the number differently, such as 12.50 against 12.5.
OriginalBox original_box(const PanelGaugeEntry& entry, const GaugePlacement& g, double ppu) {
    OriginalBox box{panel_units_to_pixels(entry.x, ppu), panel_units_to_pixels(entry.y, ppu), 0, 0};
    // The order is the line's own width, then the gauge's default width if it has one, then the
    // bitmap's width. The height below follows from whichever was taken.
    box.width = entry.width ? panel_units_to_pixels(*entry.width, ppu) : g.default_width_px > 0 ? g.default_width_px
                                                                                               : g.bitmap_width_px;
    box.height = entry.height ? panel_units_to_pixels(*entry.height, ppu)
                              : proportional_height_px(box.width, g.bitmap_width_px, g.bitmap_height_px);
    return box;
}

// The line of a gauge of the file, its changed numbers written over the old ones.
std::string rewrite_gauge_line(const std::string& body, const PanelGaugeEntry& entry, const GaugePlacement& g,
                               double ppu) {
    const OriginalBox was = original_box(entry, g, ppu);
    const GaugeLineParts parts = parse_gauge_line(body);
    // The new text of fields 1 to 4 (x, y, width, height); none: as it was.
    std::optional<std::string> replaced[5];
    // Each field is tested by itself, so a gauge moved sideways has its x rewritten and its y left
    // as typed.
    if (g.x_px != was.x) replaced[1] = panel_units_text(g.x_px, ppu);
    if (g.y_px != was.y) replaced[2] = panel_units_text(g.y_px, ppu);
    // A height is needed when the line has one already or when the placed height is not what the
    // width implies. For a 200 by 100 bitmap drawn 100 wide, a height of 50 needs no field but 80
    // does.
    const bool height_needed = entry.height || g.height_px != proportional_height_px(g.width_px, g.bitmap_width_px,
                                                                                      g.bitmap_height_px);
    // Fields are read by position, so a height cannot directly follow y. Needing one on a line
    // without a width brings the width in as well, even if it did not change.
    if (g.width_px != was.width || (height_needed && !entry.width)) replaced[3] = panel_units_text(g.width_px, ppu);
    if (height_needed && (g.height_px != was.height || !entry.height))
        replaced[4] = panel_units_text(g.height_px, ppu);

    // Fields added to a line are set apart as its last two are.
    const Field& last = parts.fields.back();
    // Relies on the line having at least two fields; the target and its position provide them.
    const Field& before_last = parts.fields[parts.fields.size() - 2];
    const std::string separator = body.substr(before_last.end, last.begin - before_last.end);
    std::string line = body;
    // Fields the line lacks go after its last one; fields it has are replaced last to first,
    // so that the positions found above stay good.
    const std::size_t present = parts.fields.size();
    std::string appended;
    for (std::size_t i = present; i <= 4; ++i)
        if (replaced[i]) {
            // Fills a gap before an appended field, because a value in the wrong place would be
            // read as another field.
            for (std::size_t j = present; j < i; ++j)
                if (!replaced[j]) replaced[j] = panel_units_text(j == 3 ? g.width_px : g.height_px, ppu);
        }
    for (std::size_t i = present; i <= 4; ++i)
        if (replaced[i]) appended += separator + *replaced[i];
    // Inserting at the end of the last token puts new fields before trailing blanks and the
    // comment. This must precede the replacements below, which can change the line's length and
    // make last.end wrong.
    line.insert(last.end, appended);
    // Counts down to field 1, so the module and gauge name in field 0 is left alone. The cap of 5
    // keeps the index within replaced when a line has more fields than a height.
    for (std::size_t i = std::min<std::size_t>(present, 5); i-- > 1;)
        if (replaced[i]) line.replace(parts.fields[i].begin, parts.fields[i].end - parts.fields[i].begin, *replaced[i]);
    return line;
}

// The width is always written, so an added line does not depend on default_size; the height is
// written only when the proportions would not give it. A result looks like "gauge02=Mod!G, 10, 20,
// 150".
std::string added_gauge_line(const LineStyle& style, int number, const GaugePlacement& g, double ppu) {
    std::string line = style.indent + key_text(style, number) + style.before_value + g.module + "!" + g.gauge +
                       style.separator + panel_units_text(g.x_px, ppu) + style.separator +
                       panel_units_text(g.y_px, ppu) + style.separator + panel_units_text(g.width_px, ppu);
    if (g.height_px != proportional_height_px(g.width_px, g.bitmap_width_px, g.bitmap_height_px))
        line += style.separator + panel_units_text(g.height_px, ppu);
    return line;
}

// The lines of each window's section: from its header to the line before the next section's.
std::vector<std::pair<int, int>> window_extents(const std::vector<Line>& lines, const PanelConfig& config) {
    std::vector<int> headers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string body = lines[i].body;
        // The comment goes first so that a commented-out header does not end a section.
        body.erase(comment_start(body));
        const std::size_t first = body.find_first_not_of(" \t\r");
        if (first != std::string::npos && body[first] == '[') headers.push_back(int(i) + 1);
    }
    std::vector<std::pair<int, int>> extents;
    for (const PanelWindowEntry& window : config.windows) {
        const auto next = std::upper_bound(headers.begin(), headers.end(), window.line);
        extents.push_back({window.line, next == headers.end() ? int(lines.size()) : *next - 1});
    }
    return extents;
}

bool is_setting(const std::string& body) {
    std::string text = body;
    text.erase(comment_start(text));
    return text.find('=') != std::string::npos;
}

}  // namespace

// Takes the first rounding that converts back to the same pixel. At 1.6 pixels a unit, 20 pixels
// are exactly 12.5 units: "13" converts to 21 and is passed over, "12.5" converts to 20.
std::string panel_units_text(std::int32_t pixels, double pixels_per_unit) {
    const double exact = pixels / pixels_per_unit;
    char text[64];
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        double units = std::round(exact * scale) / scale;
        if (units == 0) units = 0;   // no "-0"
        if (panel_units_to_pixels(units, pixels_per_unit) != pixels) continue;
        std::snprintf(text, sizeof text, "%.*f", decimals, units);
        return text;
    }
    // Reached when a unit covers so many pixels that six decimals cannot single one out.
    std::snprintf(text, sizeof text, "%.9g", exact);
    return text;
}

WrittenPanelConfig write_panel_config(const std::string& text, const PanelConfig& config,
                                      const std::vector<WindowPlacement>& windows) {
    // The entries of config hold line numbers from 1, so line N is lines[N - 1]. This holds only
    // while text is the very text config was parsed from.
    const std::vector<Line> lines = split_lines(text);
    // Most files end their lines one way; added lines follow the first line's.
    const std::string ending = lines.empty() || lines.front().ending.empty() ? "\r\n" : lines.front().ending;

    std::vector<std::optional<std::string>> body(lines.size());   // none: the line goes
    for (std::size_t i = 0; i < lines.size(); ++i) body[i] = lines[i].body;
    std::map<int, std::vector<std::string>> inserted;               // after line N (from 1)
    // Remembers where an added gauge was queued, since its final line number is not known until
    // the lines are emitted.
    std::map<std::pair<std::size_t, std::size_t>, std::pair<int, std::size_t>> added_at;   // gauge -> (after line, k)

    const auto extents = window_extents(lines, config);
    std::optional<LineStyle> file_style;
    // The last window that has gauges sets the style for windows that have none.
    for (const PanelWindowEntry& window : config.windows)
        if (!window.gauges.empty()) file_style = style_of(lines[window.gauges.back().line - 1].body);

    for (std::size_t w = 0; w < config.windows.size() && w < windows.size(); ++w) {
        const PanelWindowEntry& window = config.windows[w];
        const WindowPlacement& placement = windows[w];
        std::map<int, const GaugePlacement*> kept;
        for (const GaugePlacement& g : placement.gauges)
            if (g.source_line > 0) kept[g.source_line] = &g;
        int last_number = -1;
        for (const PanelGaugeEntry& entry : window.gauges) {
            // Removed gauges count too: with gauge00 and gauge01 in the file and gauge01 removed,
            // a new gauge becomes gauge02. A window without gauges starts from -1, so its first
            // key is number 0.
            last_number = std::max(last_number, key_number(entry.key));
            const auto found = kept.find(entry.line);
            if (found == kept.end()) {
                body[entry.line - 1].reset();
                continue;
            }
            body[entry.line - 1] = rewrite_gauge_line(lines[entry.line - 1].body, entry, *found->second,
                                                      placement.pixels_per_unit);
        }
        // Added gauges go after the window's last gauge line, else after its last setting.
        int after = window.gauges.empty() ? window.line : window.gauges.back().line;
        // Stopping at the last setting leaves the blank lines and comments before the next section
        // below the new gauge. A section without settings gets it right under its header.
        if (window.gauges.empty())
            for (int n = extents[w].first + 1; n <= extents[w].second; ++n)
                if (is_setting(lines[n - 1].body)) after = n;
        const LineStyle style = window.gauges.empty() ? file_style.value_or(LineStyle{})
                                                      : style_of(lines[window.gauges.back().line - 1].body);
        for (std::size_t k = 0; k < placement.gauges.size(); ++k) {
            const GaugePlacement& g = placement.gauges[k];
            if (g.source_line > 0) continue;
            std::vector<std::string>& here = inserted[after];
            // The size before the push is the index the new line will have in this queue.
            added_at[{w, k}] = {after, here.size()};
            here.push_back(added_gauge_line(style, ++last_number, g, placement.pixels_per_unit));
        }
    }

    WrittenPanelConfig written;
    std::map<int, int> new_line_of;                         // old line -> new line
    std::map<std::pair<int, std::size_t>, int> inserted_line_of;
    int number = 0;
    auto emit_inserted = [&](int after) {
        const auto found = inserted.find(after);
        if (found == inserted.end()) return;
        // The line before may be the file's last, without an ending.
        if (!written.text.empty() && written.text.back() != '\n') written.text += ending;
        for (std::size_t k = 0; k < found->second.size(); ++k) {
            written.text += found->second[k] + ending;
            inserted_line_of[{after, k}] = ++number;
        }
    };
    emit_inserted(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (body[i]) {
            // A dropped line takes its ending with it and uses up no number, so the lines after it
            // move up.
            written.text += *body[i] + lines[i].ending;
            new_line_of[int(i) + 1] = ++number;
        }
        // Runs for dropped lines as well, because the gauge line that new ones follow may itself
        // have been removed.
        emit_inserted(int(i) + 1);
    }
    // Reports lines in the order of the caller's lists. A 0 means the gauge got no line in the
    // written text.
    for (std::size_t w = 0; w < windows.size(); ++w) {
        std::vector<int>& numbers = written.gauge_lines.emplace_back();
        for (std::size_t k = 0; k < windows[w].gauges.size(); ++k) {
            const GaugePlacement& g = windows[w].gauges[k];
            if (g.source_line > 0) {
                const auto found = new_line_of.find(g.source_line);
                numbers.push_back(found == new_line_of.end() ? 0 : found->second);
            } else {
                const auto at = added_at.find({w, k});
                numbers.push_back(at == added_at.end() ? 0 : inserted_line_of[at->second]);
            }
        }
    }
    return written;
}

// Both refusals return false; changed_on_disk is set only when the file was read and its bytes
// differ, so a caller can tell that from a file it could not read.
bool save_panel_config(const std::string& path, const std::string& read_text, const std::string& new_text,
                       bool& changed_on_disk, std::string& error) {
    changed_on_disk = false;
    std::string on_disk;
    if (!read_text_file(path, on_disk, error)) {
        error = "cannot tell whether the file changed since it was opened: " + error;
        return false;
    }
    if (on_disk != read_text) {
        changed_on_disk = true;
        error = path + " changed on disk since it was opened; not saved (reload it to edit what it holds now)";
        return false;
    }
    // The backup comes first, and a failure there stops the expression before the file itself is
    // touched.
    return write_file_atomically(path + ".bak", read_text, error) && write_file_atomically(path, new_text, error);
}

}  // namespace host
