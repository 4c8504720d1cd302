/*
 * Judges a panel by opening it with its real modules and measuring the result, and tells what is
 * wrong as lines of text. A check first looks at the windows as written, then tries each
 * background and gauge separately and takes out those that fail. What is left is opened as one
 * panel, whose placed gauges are measured for reach, legibility and overlap. Findings made here
 * begin with the config's path and a line number, and the final sort reads that number back out of
 * the text, so a new finding must begin the same way.
 */
#include "panel_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "framework/gauge.h"

namespace host {
namespace {

std::string at_line(const PanelConfig& config, int line) { return config.path + ":" + std::to_string(line) + ": "; }

// Gives "gauge00=fuel!level", or "gauge00=fuel" when the line names no gauge of the module.
std::string gauge_label(const PanelGaugeEntry& g) {
    return g.key + "=" + g.module + (g.gauge.empty() ? "" : "!" + g.gauge);
}

// The tallest text box among the gauge's strings, in its background's pixels; 0 without one.
double tallest_text_box_px(const GaugeInstance& instance) {
    // The kind is tested before the cast, because only a string element's record has the layout of
    // TextString.
    double tallest = 0;
    for (const ElementState& state : instance.elements)
        if (state.element->kind == gauge::kind_string)
            tallest = std::max(tallest, double(reinterpret_cast<const gauge::TextString*>(state.element)->box_height));
    return tallest;
}

// The smallest lettering painted on the bitmaps the gauge draws (its own module's), in its
// background's pixels; nothing when none of them has lettering recorded.
std::optional<double> smallest_painted_lettering_px(const GaugeInstance& instance) {
    const gauge::ResourceHandle resources = instance.module->library->resource_handle();
    std::optional<double> smallest;
    auto consider = [&](const Bitmap* bitmap) {
        if (bitmap == nullptr) return;
        // A foreign bitmap's id belongs to another module. Looked up in this module's resources it
        // could match an unrelated bitmap, so it is left out.
        for (const auto& foreign : instance.foreign_bitmaps)
            if (foreign.get() == bitmap) return;
        const std::optional<double> lettering = find_smallest_lettering_px(resources, bitmap->resource_id());
        // A height of 0 or less is ignored; the caller divides by the result.
        if (lettering && *lettering > 0 && (!smallest || *lettering < *smallest)) smallest = lettering;
    };
    for (const ElementState& state : instance.elements) {
        consider(state.image);
        // An element can hold several pictures besides its main one, and each may be the one with
        // the smallest lettering.
        for (const Bitmap* image : state.icon_images) consider(image);
    }
    return smallest;
}

// Rounds for display only: 6.54 gives "6.5". The comparisons use the full value.
std::string one_decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::vector<std::string> find_faults(const PanelConfig& config, const std::vector<std::string>& gauge_dirs,
                                     std::vector<std::string>* module_files);

}  // namespace

// The faults are found in the order of the checks, not of the lines, so the sort comes last.
std::vector<std::string> check_panel(const PanelConfig& config, const std::vector<std::string>& gauge_dirs,
                                     std::vector<std::string>* module_files) {
    std::vector<std::string> findings = find_faults(config, gauge_dirs, module_files);
    sort_by_line(config, findings);
    return findings;
}

// Works on the finished text, so findings from different checks can be mixed. Those on the same
// line keep the order in which they were found.
void sort_by_line(const PanelConfig& config, std::vector<std::string>& findings) {
    const auto line_of = [&](const std::string& finding) {
        // Skips the path and its colon: for "panel.cfg:12: ..." that is 10 characters, and atoi
        // reads 12 and stops at the next colon. The minimum keeps the start inside a finding
        // shorter than the path.
        return std::atoi(finding.c_str() + std::min(finding.size(), config.path.size() + 1));
    };
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const std::string& a, const std::string& b) { return line_of(a) < line_of(b); });
}

std::vector<std::string> check_windows(const PanelConfig& config) {
    std::vector<std::string> findings;
    if (config.windows.empty())
        findings.push_back(at_line(config, 1) + "no [WindowNN] section: the panel shows nothing");
    for (const PanelWindowEntry& window : config.windows) {
        // The two tests are independent: an empty section gives two findings at the same line.
        const std::string header = at_line(config, window.line) + "[" + window.section + "] ";
        if (window.file.empty()) findings.push_back(header + "has no background (file=)");
        if (window.gauges.empty()) findings.push_back(header + "holds no gauges");
    }
    return findings;
}

namespace {

// Each overlapping pair of gauges in one window, once, as (earlier line, later line) indexes of
// `gauges`: a sweep along x, so that a panel whose gauges mostly stand apart costs little more
// than its gauges. Stops at `limit` pairs and counts the rest.
std::vector<std::pair<std::size_t, std::size_t>> overlapping_pairs(const std::vector<PlacedGauge>& gauges,
                                                                   std::size_t limit, std::size_t& unlisted) {
    // Indexes are sorted instead of the gauges, because the pairs returned must refer to positions
    // in `gauges`.
    std::vector<std::size_t> by_x(gauges.size());
    for (std::size_t i = 0; i < by_x.size(); ++i) by_x[i] = i;
    std::stable_sort(by_x.begin(), by_x.end(), [&](std::size_t a, std::size_t b) { return gauges[a].x < gauges[b].x; });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::size_t> open;   // gauges that may still reach the next one along x
    for (std::size_t k : by_x) {
        const PlacedGauge& g = gauges[k];
        // Later gauges start no further left, so one that ends at or before g.x can meet none of
        // them and is dropped for good. A gauge at x 0 with width 100 only touches one at x 100,
        // which is no overlap. The sum is 64-bit so that it cannot overflow.
        std::erase_if(open, [&](std::size_t j) { return std::int64_t{gauges[j].x} + gauges[j].width <= g.x; });
        for (std::size_t j : open) {
            const PlacedGauge& other = gauges[j];
            // What is still open overlaps along x, so only y is left to test. Spans 0 to 50 and 50
            // to 90 give 50 <= 50 and are skipped as merely touching.
            if (std::min<std::int64_t>(std::int64_t{g.y} + g.height, std::int64_t{other.y} + other.height) <=
                std::max(g.y, other.y))
                continue;
            // The limit keeps the pairs the sweep meets first, from left to right, which need not
            // be those on the earliest lines.
            if (pairs.size() < limit)
                pairs.emplace_back(std::min(j, k), std::max(j, k));
            else
                ++unlisted;
        }
        open.push_back(k);
    }
    // The sweep finds pairs by position. Sorting by the later gauge, then the earlier, gives the
    // order of the lines at which they are reported.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    return pairs;
}

}  // namespace

// Needs lines_of[w][k] to be the config line of panel.windows[w].gauges[k]. The windows of
// `config` and `panel` must likewise stand in the same order.
std::vector<std::string> check_placed_gauges(const PanelConfig& config, const Panel& panel,
                                             const std::vector<std::vector<const PanelGaugeEntry*>>& lines_of) {
    std::vector<std::string> findings;
    for (std::size_t w = 0; w < panel.windows.size() && w < config.windows.size() && w < lines_of.size(); ++w) {
        const PanelWindow& window = panel.windows[w];
        const PanelWindowEntry& entry = config.windows[w];
        const std::vector<const PanelGaugeEntry*>& line_of = lines_of[w];

        for (std::size_t k = 0; k < window.gauges.size() && k < line_of.size(); ++k) {
            const PlacedGauge& placed = window.gauges[k];
            const PanelGaugeEntry& g = *line_of[k];
            const std::string where = at_line(config, g.line) + gauge_label(g) + ": ";
            const std::string box = std::to_string(placed.width) + "x" + std::to_string(placed.height) + " at " +
                                    std::to_string(placed.x) + "," + std::to_string(placed.y);
            // Only a background gives an edge to hold the gauge to. In a window 1000 wide, a gauge
            // 200 wide at x 900 ends at 1100 and is reported; one at x 800 just fits.
            if (window.background && (placed.x < 0 || placed.y < 0 || placed.x + placed.width > window.width ||
                                      placed.y + placed.height > window.height))
                findings.push_back(where + box + " reaches beyond the " + std::to_string(window.width) + "x" +
                                   std::to_string(window.height) + " background");

            const std::uint32_t default_width = placed.instance->record->default_size;
            const Bitmap* face = placed.instance->background_bitmap();
            const double text_box = tallest_text_box_px(*placed.instance);
            const std::optional<double> lettering = smallest_painted_lettering_px(*placed.instance);
            // The widths at which its strings' boxes, and its painted lettering, become legible.
            const double text_width = face != nullptr && text_box > 0
                                          ? least_legible_text_box_px * face->width_px() / text_box : 0;
            // Lettering shrinks with the gauge, so the least width follows by proportion. If 6
            // pixels were the least legible height, lettering 10 pixels tall on a face 300 wide
            // would need 6 * 300 / 10 = 180. Without a face or recorded lettering the width is 0,
            // which asks for nothing.
            const double lettering_width = face != nullptr && lettering
                                               ? least_legible_lettering_px * face->width_px() / *lettering : 0;
            // A gauge gets at most one finding about its width. The default width comes first;
            // after it, the larger of the two legible widths is told, so that following the advice
            // satisfies both. Widths are rounded up, since 180.2 rounded to 180 would still be too
            // small.
            if (placed.width < std::int32_t(default_width))
                findings.push_back(where + "drawn " + std::to_string(placed.width) +
                                   " pixels wide, below its default width " + std::to_string(default_width) +
                                   ", at which its numerals and captions stay legible");
            else if (placed.width < lettering_width && lettering_width >= text_width)
                findings.push_back(where + "drawn " + std::to_string(placed.width) +
                                   " pixels wide, its painted lettering is too small to read (" +
                                   one_decimal(*lettering * placed.width / face->width_px()) +
                                   " pixels tall, under " + one_decimal(least_legible_lettering_px) +
                                   "); draw it at least " + std::to_string(int(std::ceil(lettering_width))) + " wide");
            else if (placed.width < text_width)
                findings.push_back(where + "drawn " + std::to_string(placed.width) +
                                   " pixels wide, its text is too small to read; draw it at least " +
                                   std::to_string(int(std::ceil(text_width))) + " wide");
        }

        std::size_t unlisted = 0;
        // The pair is ordered, so k is the later gauge: the finding stands at its line and names
        // the earlier one.
        for (const auto& [j, k] : overlapping_pairs(window.gauges, max_overlaps_listed, unlisted)) {
            const PlacedGauge &placed = window.gauges[k], &other = window.gauges[j];
            // For x 0 and x 80, both 100 wide, this is min(100, 180) - max(0, 80) = 20. It is
            // above 0 for each pair listed, since touching gauges were passed over.
            const std::int32_t overlap_w = std::min(placed.x + placed.width, other.x + other.width) -
                                           std::max(placed.x, other.x);
            const std::int32_t overlap_h = std::min(placed.y + placed.height, other.y + other.height) -
                                           std::max(placed.y, other.y);
            findings.push_back(at_line(config, line_of[k]->line) + gauge_label(*line_of[k]) + ": overlaps " +
                               gauge_label(*line_of[j]) + " (line " + std::to_string(line_of[j]->line) + ") by " +
                               std::to_string(overlap_w) + "x" + std::to_string(overlap_h) + " pixels");
        }
        // One summary at the section's own line keeps a window full of stacked gauges from
        // flooding the findings.
        if (unlisted > 0)
            findings.push_back(at_line(config, entry.line) + "[" + entry.section + "] " + std::to_string(unlisted) +
                               " more overlapping pairs of gauges, not listed (the first " +
                               std::to_string(max_overlaps_listed) + " are)");
    }
    return findings;
}

namespace {

// Works by elimination: what fails on its own is reported and taken out, so that one bad line does
// not hide the faults of the others.
std::vector<std::string> find_faults(const PanelConfig& config, const std::vector<std::string>& gauge_dirs,
                                     std::vector<std::string>* module_files) {
    // Uses the config as written, before anything is taken out; a window emptied further down is
    // therefore not reported as holding no gauges.
    std::vector<std::string> findings = check_windows(config);
    PanelHostCore host(panel_module_dirs(config, gauge_dirs));
    struct ModuleFiles {
        const PanelHostCore& host;
        std::vector<std::string>* out;
        // A destructor fills the list so that the early return below does so too. The object is
        // declared after `host` and so is destroyed before it, while the host can still be asked.
        ~ModuleFiles() {
            if (out != nullptr) *out = host.module_files_loaded();
        }
    } module_files_told{host, module_files};

    // What can be opened: the gauges whose module and gauge exist, the backgrounds that load.
    PanelConfig openable = config;
    for (PanelWindowEntry& window : openable.windows) {
        if (!window.file.empty()) {
            // A copy of the config with this one window and no gauges, so that a failure can only
            // concern the window and its background.
            PanelConfig alone = config;
            alone.windows = {window};
            alone.windows.front().gauges.clear();
            Panel ignored;
            std::string error;
            if (!open_panel(host, alone, ignored, error)) {   // creates nothing without gauges
                findings.push_back(error);
                // With the file name gone, the opening of the whole panel does not fail on the
                // same background again.
                window.file.clear();
            }
        }
        // The predicate also reports: each gauge it removes leaves one finding. A module that did
        // not load passes by all the branches, and the host's own error is used.
        std::erase_if(window.gauges, [&](const PanelGaugeEntry& g) {
            std::string error;
            const LoadedModule* module = host.load_module(g.module, error);
            // A line without a gauge name is accepted as long as the module has at least one
            // gauge.
            if (module != nullptr && !g.gauge.empty() && module->find_gauge(g.gauge) == nullptr)
                error = "module " + g.module + " has no gauge " + g.gauge + "; it has: " + module->gauge_names();
            else if (module != nullptr && module->gauges.empty())
                error = "module " + g.module + " has no gauge";
            else if (module != nullptr)
                return false;
            findings.push_back(at_line(config, g.line) + gauge_label(g) + ": " + error);
            return true;
        });
    }

    // Every line is judged: one that cannot be placed is a finding, and the others are judged
    // without it.
    Panel panel;
    std::string error;
    std::vector<std::string> problems;
    // Problems with single gauges are collected in `problems` while the opening goes on; `error`
    // is used only when the panel as a whole fails. Without a panel there is nothing to measure,
    // so the findings so far are returned.
    const bool opened = open_panel(host, openable, panel, error, &problems);
    findings.insert(findings.end(), problems.begin(), problems.end());
    if (!opened) {
        findings.push_back(error);
        return findings;
    }
    std::vector<std::vector<const PanelGaugeEntry*>> lines_of(panel.windows.size());
    for (std::size_t w = 0; w < panel.windows.size(); ++w) {
        // The line of each placed gauge, by its instance's name.
        const PanelWindowEntry& entry = openable.windows[w];
        // Gauges that could not be placed leave gaps, so positions in the two lists do not match
        // and the line is found by name. The key must be built just as the instance's name is,
        // section, dot and key, or at() throws.
        std::map<std::string, const PanelGaugeEntry*> lines;
        for (const PanelGaugeEntry& g : entry.gauges) lines[entry.section + "." + g.key] = &g;
        for (const PlacedGauge& placed : panel.windows[w].gauges)
            lines_of[w].push_back(lines.at(placed.instance->name));
    }
    // Takes `openable`, not `config`, because the pointers in lines_of refer to its entries.
    const std::vector<std::string> placed = check_placed_gauges(openable, panel, lines_of);
    findings.insert(findings.end(), placed.begin(), placed.end());
    return findings;
}

}  // namespace

}  // namespace host
