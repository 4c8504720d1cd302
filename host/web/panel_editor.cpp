/*
 * Keeps an editable list of a running panel's gauges and, after an edit, rebuilds from it the text
 * of the config file, the layout that is drawn and the check's findings. An edit is first tried on
 * a copy of the layout, then changes one entry and ends in refresh(), which derives the rest.
 * Saving writes the text of the last refresh and makes it the base for later edits. A removed
 * gauge stays in the list without an instance, so it can be brought back until the next save. The
 * palette works apart from this state, with short-lived instances.
 */
#include "panel_editor.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "host/core/cp1251.h"
#include "host/core/limits.h"
#include "host/core/panel_check.h"
#include "host/render/image.h"
#include "host/render/panel_painter.h"
#include "host/render/renderer.h"
#include "messages.h"

namespace web {
namespace {

// The name the page and the findings give the file: the page never names a path.
constexpr const char* shown_file_name = "panel.cfg";

// Tests whether each lead byte is followed by as many 10xxxxxx bytes as it announces. The cp1251
// bytes CF F0 fail: CF announces two bytes, but F0 is not a continuation byte. Empty text passes.
bool valid_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        // A stray continuation byte or one from F8 up gets length 0, which must be refused here,
        // since the loop could not advance by it.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Bytes that do not form UTF-8 are taken as cp1251, so the page gets UTF-8 either way; plain ASCII
// passes unchanged.
std::string shown_text(const std::string& bytes) { return valid_utf8(bytes) ? bytes : host::cp1251_to_utf8(bytes); }

// Lines count from 1; a number past the last line gives an empty string.
std::string line_at(const std::string& text, int number) {
    std::size_t start = 0;
    for (int n = 1; n < number; ++n) {
        start = text.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // On a last line without a newline, find() gives npos and the count is far too large; substr()
    // cuts it at the end of the text.
    std::string line = text.substr(start, text.find('\n', start) - start);
    // In a CRLF file the carriage return is still on the line here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Both limits are inclusive, and x and y may be negative. Size is judged before position, so a box
// wrong in both gets the size error.
bool sane_box(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string& error) {
    if (width < least_gauge_side_px || height < least_gauge_side_px || width > host::max_gauge_side_px ||
        height > host::max_gauge_side_px) {
        error = "a gauge is " + std::to_string(least_gauge_side_px) + " to " + std::to_string(host::max_gauge_side_px) +
                " pixels a side, not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // As far as open_panel places a gauge read from the file.
    if (std::abs(x) > host::max_window_side_px || std::abs(y) > host::max_window_side_px) {
        error = "position " + std::to_string(x) + "," + std::to_string(y) + " is too far off the panel";
        return false;
    }
    return true;
}

// Fills in the sizes that come from the gauge itself, not from its place on the panel. A positive
// default_size wins; with 0 and a bitmap 200 pixels wide the default width is 200, and with no
// bitmap either it is 0.
void describe_bitmap(const host::GaugeInstance& instance, host::GaugePlacement& placement) {
    const host::Bitmap* face = instance.background_bitmap();
    placement.bitmap_width_px = face ? face->width_px() : 0;
    placement.bitmap_height_px = face ? face->height_px() : 0;
    placement.default_width_px = instance.record->default_size > 0 ? std::int32_t(instance.record->default_size)
                                                                   : placement.bitmap_width_px;
}

}  // namespace

// Gauges are paired by position: gauge k of window w in the layout with entry k of the same window
// in the config. Both must therefore list the same gauges in the same order when they are handed
// over.
PanelEditor::PanelEditor(host::PanelHostCore& host, host::Panel& layout, std::string path, std::string text,
                         host::PanelConfig config)
    : host_(host), layout_(layout), path_(std::move(path)), text_(std::move(text)), config_(std::move(config)) {
    for (std::size_t w = 0; w < layout_.windows.size() && w < config_.windows.size(); ++w) {
        const host::PanelWindow& window = layout_.windows[w];
        for (std::size_t k = 0; k < window.gauges.size(); ++k) {
            const host::PlacedGauge& placed = window.gauges[k];
            const host::PanelGaugeEntry& entry = config_.windows[w].gauges[k];
            EditorGauge g;
            g.id = next_id_++;
            g.window = w;
            g.instance = placed.instance;
            // A line above 0 marks a gauge that is in the file; refresh() treats 0 as one added
            // since.
            g.placement.source_line = entry.line;
            g.placement.module = entry.module;
            // The module's own spelling of the name is preferred to the file's.
            g.placement.gauge = placed.instance->record->name != nullptr ? placed.instance->record->name : entry.gauge;
            g.placement.x_px = placed.x;
            g.placement.y_px = placed.y;
            g.placement.width_px = placed.width;
            g.placement.height_px = placed.height;
            describe_bitmap(*placed.instance, g.placement);
            gauges_.push_back(std::move(g));
        }
    }
    // The written text, lines and findings thus exist before the first edit.
    refresh();
}

// Finds removed gauges too, so callers must look at the removed flag before using the instance.
// The pointer goes stale when gauges_ grows or is rebuilt by save().
EditorGauge* PanelEditor::find(std::uint32_t id, std::string& error) {
    for (EditorGauge& g : gauges_)
        if (g.id == id) return &g;
    error = "no gauge " + std::to_string(id) + " on the panel";
    return nullptr;
}

const EditorGauge* PanelEditor::gauge_of(const host::GaugeInstance* instance) const {
    for (const EditorGauge& g : gauges_)
        if (!g.removed && g.instance == instance) return &g;
    return nullptr;
}

// Visible windows are stacked from the top and hidden ones take no height. With heights 300 and
// 200, panel_y 350 gives window 1 with window_top 300; 300 itself already belongs to window 1.
// Outside all of them window_top is left untouched.
std::optional<std::size_t> PanelEditor::window_at(std::int32_t panel_y, std::int32_t& window_top) const {
    std::int32_t top = 0;
    for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
        const host::PanelWindow& window = layout_.windows[w];
        if (!window.visible) continue;
        if (panel_y >= top && panel_y < top + window.height) {
            window_top = top;
            return w;
        }
        top += window.height;
    }
    return std::nullopt;
}

// The running instance is kept and only its box changes, within the same window. A refused box
// leaves the gauge as it was.
bool PanelEditor::place(std::uint32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::string& error) {
    EditorGauge* g = find(id, error);
    if (g == nullptr) return false;
    if (g->removed) {
        error = "gauge " + std::to_string(id) + " was removed";
        return false;
    }
    // Passing the gauge's own instance makes the trial replace its old box instead of drawing it a
    // second time.
    if (!sane_box(x, y, width, height, error) || !drawable(g->window, g->instance, {g->instance, x, y, width, height}, error))
        return false;
    g->placement.x_px = x;
    g->placement.y_px = y;
    g->placement.width_px = width;
    g->placement.height_px = height;
    refresh();
    return true;
}

// On failure nothing joins the panel and id is not set. A new gauge has no line in the file yet,
// so refresh() lists it after the file's gauges.
bool PanelEditor::add(std::size_t window, const std::string& module, const std::string& gauge, std::int32_t x,
                      std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t& id, std::string& error) {
    if (window >= layout_.windows.size() || window >= config_.windows.size()) {
        error = "no window " + std::to_string(window);
        return false;
    }
    if (!sane_box(x, y, width, height, error)) return false;
    // The counter is shared with restore() and rises even when the attempt fails, so instance
    // names made here do not repeat: after ".added1" a restored gauge gets ".restored2".
    const std::string name = config_.windows[window].section + ".added" + std::to_string(++added_);
    host::GaugeInstance* instance = host_.create_instance(name, module, gauge, error);
    if (instance == nullptr) return false;
    if (!drawable(window, nullptr, {instance, x, y, width, height}, error)) {
        // No list holds the instance yet, so it has to be ended here.
        host_.kill_instance(*instance);
        return false;
    }
    EditorGauge g;
    g.id = id = next_id_++;
    g.window = window;
    g.instance = instance;
    g.placement.module = module;
    g.placement.gauge = gauge;
    g.placement.x_px = x;
    g.placement.y_px = y;
    g.placement.width_px = width;
    g.placement.height_px = height;
    describe_bitmap(*instance, g.placement);
    gauges_.push_back(std::move(g));
    refresh();
    return true;
}

// The entry keeps its id, module, gauge and box for restore(). Removing a gauge twice succeeds and
// does nothing.
bool PanelEditor::remove(std::uint32_t id, std::string& error) {
    EditorGauge* g = find(id, error);
    if (g == nullptr) return false;
    if (g->removed) return true;
    // layout_ still lists this instance until refresh() rebuilds it, so nothing may draw in
    // between.
    host_.kill_instance(*g->instance);
    g->instance = nullptr;
    g->removed = true;
    refresh();
    return true;
}

// Creates a new instance from the kept placement. The id and source line are unchanged, so a gauge
// from the file returns to its old place in the order. On failure it stays removed.
bool PanelEditor::restore(std::uint32_t id, std::string& error) {
    EditorGauge* g = find(id, error);
    if (g == nullptr) return false;
    if (!g->removed) return true;
    const std::string name = config_.windows[g->window].section + ".restored" + std::to_string(++added_);
    host::GaugeInstance* instance = host_.create_instance(name, g->placement.module, g->placement.gauge, error);
    if (instance == nullptr) return false;
    if (!drawable(g->window, nullptr, {instance, g->placement.x_px, g->placement.y_px, g->placement.width_px,
                                       g->placement.height_px}, error)) {
        host_.kill_instance(*instance);
        return false;
    }
    g->instance = instance;
    g->removed = false;
    refresh();
    return true;
}

// Writes what the last refresh() produced; text_, the text the edits are based on, goes along with
// it.
bool PanelEditor::save(bool& changed_on_disk, std::string& error) {
    if (!host::save_panel_config(path_, text_, written_.text, changed_on_disk, error)) {
        // The page names no path: the file is the panel's panel.cfg.
        const std::string where = path_;
        for (std::size_t at = error.find(where); at != std::string::npos; at = error.find(where))
            error.replace(at, where.size(), shown_file_name);
        return false;
    }
    // What was saved is the file now: its gauges' lines are where the writer put them.
    std::string parse_error;
    // Read into a separate config, so config_ is not disturbed if parsing fails.
    host::PanelConfig saved;
    if (!host::parse_panel_config(path_, written_.text, saved, parse_error)) {
        error = "saved, but the file does not read back: " + parse_error;
        return false;
    }
    // Text, config and source lines must change together: refresh() hands all three to the writer,
    // and the lines are meaningful only against the text they were taken from.
    text_ = written_.text;
    config_ = std::move(saved);
    // Removed gauges are dropped for good here, and restore() no longer finds their ids. The
    // others keep theirs.
    std::vector<EditorGauge> kept;
    for (EditorGauge& g : gauges_) {
        if (g.removed) continue;
        // An added gauge becomes one of the file's from here on, since its line is now above 0.
        g.placement.source_line = g.line;
        kept.push_back(std::move(g));
    }
    gauges_ = std::move(kept);
    refresh();
    return true;
}

// Tries the change on a copy of the layout, so layout_ is untouched whatever the verdict. With
// replaced null, or not found in that window, the gauge is appended.
bool PanelEditor::drawable(std::size_t window, const host::GaugeInstance* replaced, const host::PlacedGauge& placed,
                           std::string& error) const {
    host::Panel trial = layout_;
    std::vector<host::PlacedGauge>& gauges = trial.windows.at(window).gauges;
    const auto at = std::find_if(gauges.begin(), gauges.end(),
                                 [&](const host::PlacedGauge& g) { return replaced != nullptr && g.instance == replaced; });
    if (at != gauges.end())
        *at = placed;
    else
        gauges.push_back(placed);
    // Judged at the largest scale a browser may ask for, 3 at present, where a gauge 200 pixels
    // wide takes 600 frame pixels.
    render::Options largest;
    largest.scale = *std::max_element(std::begin(frame_scales), std::end(frame_scales));
    return render::judge_drawing(trial, largest, error);
}

// Rebuilds everything derived from gauges_, in an order that matters: the text first, then the
// layout, then the lines read from that text, and last the check, which needs all of them.
void PanelEditor::refresh() {
    std::vector<host::WindowPlacement> windows(config_.windows.size());
    std::vector<std::vector<EditorGauge*>> listed(config_.windows.size());
    for (std::size_t w = 0; w < windows.size() && w < layout_.windows.size(); ++w)
        windows[w].pixels_per_unit = layout_.windows[w].pixels_per_unit;
    // The file's gauges in file order, then the added ones in the order they came.
    std::vector<EditorGauge*> ordered;
    for (EditorGauge& g : gauges_)
        if (!g.removed && g.placement.source_line > 0) ordered.push_back(&g);
    // The order in gauges_ can differ from the file's: a gauge added to the first window and then
    // saved comes after the second window's gauges in gauges_, but before them in the file.
    std::stable_sort(ordered.begin(), ordered.end(), [](const EditorGauge* a, const EditorGauge* b) {
        return a->placement.source_line < b->placement.source_line;
    });
    for (EditorGauge& g : gauges_)
        if (!g.removed && g.placement.source_line == 0) ordered.push_back(&g);
    for (EditorGauge* g : ordered) {
        // The two lists grow in step, so position k means the same gauge in both. The pointers
        // lead into gauges_, which must not be resized in this function.
        windows[g->window].gauges.push_back(g->placement);
        listed[g->window].push_back(g);
    }
    // Written afresh from text_ each time, not from the previous result, so edits do not pile up
    // in the text.
    written_ = host::write_panel_config(text_, config_, windows);

    // The layout drawn: the same gauges in the same order.
    for (std::size_t w = 0; w < layout_.windows.size() && w < listed.size(); ++w) {
        std::vector<host::PlacedGauge>& placed = layout_.windows[w].gauges;
        placed.clear();
        for (const EditorGauge* g : listed[w])
            placed.push_back({g->instance, g->placement.x_px, g->placement.y_px, g->placement.width_px,
                              g->placement.height_px});
    }
    for (EditorGauge& g : gauges_) {
        g.line = 0;
        g.line_text.clear();
        g.findings.clear();
    }
    for (std::size_t w = 0; w < listed.size(); ++w)
        for (std::size_t k = 0; k < listed[w].size(); ++k) {
            EditorGauge& g = *listed[w][k];
            g.line = written_.gauge_lines[w][k];
            g.line_text = shown_text(line_at(written_.text, g.line));
        }

    // The check of the file as it would be written, on the gauges as they run.
    findings_.clear();
    host::PanelConfig checked;
    std::string error;
    // If the text does not parse, that error is the sole finding and no gauge gets one of its own.
    if (!host::parse_panel_config(shown_file_name, written_.text, checked, error)) {
        findings_.push_back(error);
        return;
    }
    findings_ = host::check_windows(checked);
    // The layout lists each window's gauges as the written file does.
    std::vector<std::vector<const host::PanelGaugeEntry*>> lines_of(listed.size());
    // Matches entries to gauges by line number, going through listed so that the result runs
    // parallel to the layout's gauges.
    for (std::size_t w = 0; w < listed.size() && w < checked.windows.size(); ++w)
        for (const EditorGauge* g : listed[w])
            for (const host::PanelGaugeEntry& entry : checked.windows[w].gauges)
                if (entry.line == g->line) lines_of[w].push_back(&entry);
    const std::vector<std::string> placed = host::check_placed_gauges(checked, layout_, lines_of);
    findings_.insert(findings_.end(), placed.begin(), placed.end());
    host::sort_by_line(checked, findings_);
    for (const std::string& finding : findings_) {
        // Skips "panel.cfg" and the colon, 10 characters, and reads digits up to the next colon:
        // "panel.cfg:12: ..." gives 12.
        const int line = std::atoi(finding.c_str() + std::string(shown_file_name).size() + 1);
        for (EditorGauge* g : ordered)
            if (g->line == line) g->findings.push_back(shown_text(finding));
    }
    // Converted last, so that sorting and reading the line numbers work on the findings as the
    // check wrote them.
    for (std::string& finding : findings_) finding = shown_text(finding);
}

// Creates, draws and ends one instance for each gauge offered. Modules that do not load and gauges
// that cannot be created are left out without an error.
std::vector<PaletteGauge> PanelEditor::palette(host::PanelHostCore& host, std::int32_t width_px) {
    std::vector<PaletteGauge> gauges;
    std::set<std::string> seen;
    const std::string suffix = host::module_file_suffix();
    for (const std::string& dir : host.module_dirs()) {
        std::error_code failed;
        std::vector<std::string> names;
        // With the error code, a folder that cannot be opened gives no entries instead of
        // throwing.
        for (const auto& file : std::filesystem::directory_iterator(dir, failed)) {
            const std::string name = file.path().filename().string();
            // The name must be longer than the suffix, or the module name would be empty.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name.substr(0, name.size() - suffix.size()));
        }
        // Directory order is unspecified; sorting keeps the palette the same from call to call.
        std::sort(names.begin(), names.end());
        for (const std::string& module_name : names) {
            // A module is looked up in the first folder that has it, as the panel's are.
            if (!seen.insert(module_name).second) continue;
            std::string error;
            host::LoadedModule* module = host.load_module(module_name, error);
            if (module == nullptr) continue;
            for (const gauge::GaugeRecord* record : module->gauges) {
                if (record->name == nullptr) continue;
                host::GaugeInstance* instance =
                    host.create_instance("palette." + module_name + "." + record->name, module_name, record->name, error);
                if (instance == nullptr) continue;
                PaletteGauge g;
                g.module = module_name;
                g.gauge = record->name;
                host::GaugePlacement described;
                // The placement serves only to carry the sizes, so they are worked out as for
                // gauges on the panel.
                describe_bitmap(*instance, described);
                g.default_width_px = described.default_width_px;
                g.bitmap_width_px = described.bitmap_width_px;
                g.bitmap_height_px = described.bitmap_height_px;
                // A gauge without a background bitmap is still listed, with an empty picture.
                if (g.bitmap_width_px > 0 && g.bitmap_height_px > 0) {
                    render::Options options;
                    options.smooth = true;
                    const render::Image alone = render::render_gauge(*instance, options);
                    // Shrinks to width_px but does not enlarge. For width_px 100, a 400x300 bitmap
                    // gives k = 0.25 and a 100x75 picture; at 400x2 the height would round down to
                    // 0, hence the minimum of 1.
                    const double k = std::min(1.0, double(width_px) / g.bitmap_width_px);
                    render::Image small(std::max(1, int(g.bitmap_width_px * k)), std::max(1, int(g.bitmap_height_px * k)));
                    render::draw_scaled(small, alone, 0, 0, small.width(), small.height(), options);
                    g.png = render::encode_png(small, {0, 0, small.width(), small.height()});
                }
                host.kill_instance(*instance);
                gauges.push_back(std::move(g));
            }
        }
    }
    return gauges;
}

}  // namespace web
