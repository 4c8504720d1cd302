#include "panel_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/gauge.h"

namespace host {
namespace {

std::string at_line(const PanelConfig& config, int line) { return config.path + ":" + std::to_string(line) + ": "; }

std::string gauge_label(const PanelGaugeEntry& g) {
    return g.key + "=" + g.module + (g.gauge.empty() ? "" : "!" + g.gauge);
}

// The tallest text box among the gauge's strings, in its background's pixels; 0 without one.
double tallest_text_box_px(const GaugeInstance& instance) {
    double tallest = 0;
    for (const ElementState& state : instance.elements)
        if (state.element->kind == gauge::kind_string)
            tallest = std::max(tallest, double(reinterpret_cast<const gauge::TextString*>(state.element)->box_height));
    return tallest;
}

std::vector<std::string> find_faults(const PanelConfig& config, const std::vector<std::string>& gauge_dirs);

}  // namespace

std::vector<std::string> check_panel(const PanelConfig& config, const std::vector<std::string>& gauge_dirs) {
    std::vector<std::string> findings = find_faults(config, gauge_dirs);
    // In the order of the file's lines.
    const auto line_of = [&](const std::string& finding) {
        return std::atoi(finding.c_str() + std::min(finding.size(), config.path.size() + 1));
    };
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const std::string& a, const std::string& b) { return line_of(a) < line_of(b); });
    return findings;
}

namespace {

std::vector<std::string> find_faults(const PanelConfig& config, const std::vector<std::string>& gauge_dirs) {
    std::vector<std::string> findings;
    PanelHostCore host(panel_module_dirs(config, gauge_dirs));

    // What can be opened: the gauges whose module and gauge exist, the backgrounds that load.
    PanelConfig openable = config;
    for (PanelWindowEntry& window : openable.windows) {
        const std::string header = at_line(config, window.line) + "[" + window.section + "] ";
        if (window.file.empty()) {
            findings.push_back(header + "has no background (file=)");
        } else {
            PanelConfig alone = config;
            alone.windows = {window};
            alone.windows.front().gauges.clear();
            Panel ignored;
            std::string error;
            if (!open_panel(host, alone, ignored, error)) {   // creates nothing without gauges
                findings.push_back(error);
                window.file.clear();
            }
        }
        if (window.gauges.empty()) findings.push_back(header + "holds no gauges");
        std::erase_if(window.gauges, [&](const PanelGaugeEntry& g) {
            std::string error;
            const LoadedModule* module = host.load_module(g.module, error);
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

    Panel panel;
    std::string error;
    if (!open_panel(host, openable, panel, error)) {
        findings.push_back(error);
        return findings;
    }
    for (std::size_t w = 0; w < panel.windows.size(); ++w) {
        const PanelWindow& window = panel.windows[w];
        const PanelWindowEntry& entry = openable.windows[w];
        for (std::size_t k = 0; k < window.gauges.size(); ++k) {
            const PlacedGauge& placed = window.gauges[k];
            const PanelGaugeEntry& g = entry.gauges[k];
            const std::string where = at_line(config, g.line) + gauge_label(g) + ": ";
            const std::string box = std::to_string(placed.width) + "x" + std::to_string(placed.height) + " at " +
                                    std::to_string(placed.x) + "," + std::to_string(placed.y);
            if (window.background && (placed.x < 0 || placed.y < 0 || placed.x + placed.width > window.width ||
                                      placed.y + placed.height > window.height))
                findings.push_back(where + box + " reaches beyond the " + std::to_string(window.width) + "x" +
                                   std::to_string(window.height) + " background");

            const std::uint32_t default_width = placed.instance->record->default_size;
            const Bitmap* face = placed.instance->background_bitmap();
            const double text_box = tallest_text_box_px(*placed.instance);
            if (placed.width < std::int32_t(default_width))
                findings.push_back(where + "drawn " + std::to_string(placed.width) +
                                   " pixels wide, below its default width " + std::to_string(default_width) +
                                   ", at which its numerals and captions stay legible");
            else if (face != nullptr && text_box > 0 &&
                     text_box * placed.width / face->width_px() < least_legible_text_box_px)
                findings.push_back(where + "drawn " + std::to_string(placed.width) +
                                   " pixels wide, its text is too small to read; draw it at least " +
                                   std::to_string(int(std::ceil(least_legible_text_box_px * face->width_px() / text_box))) +
                                   " wide");

            for (std::size_t j = 0; j < k; ++j) {
                const PlacedGauge& other = window.gauges[j];
                const std::int32_t overlap_w = std::min(placed.x + placed.width, other.x + other.width) -
                                               std::max(placed.x, other.x);
                const std::int32_t overlap_h = std::min(placed.y + placed.height, other.y + other.height) -
                                               std::max(placed.y, other.y);
                if (overlap_w > 0 && overlap_h > 0)
                    findings.push_back(where + "overlaps " + gauge_label(entry.gauges[j]) + " (line " +
                                       std::to_string(entry.gauges[j].line) + ") by " + std::to_string(overlap_w) +
                                       "x" + std::to_string(overlap_h) + " pixels");
            }
        }
    }
    return findings;
}

}  // namespace

}  // namespace host
