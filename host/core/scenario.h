// Scenario files: one command a line, run against a panel host, answered with a trace.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "panel_host.h"

namespace host {

struct ScenarioCommand {
    std::string file;
    int line = 0;
    std::vector<std::string> words;   // quotes removed
    std::string where() const { return file + ":" + std::to_string(line); }
};

// Splits a file into commands; false with "FILE:LINE: what is wrong" in `error`.
bool parse_scenario(const std::string& path, std::vector<ScenarioCommand>& commands, std::string& error);
bool parse_scenario_text(const std::string& file_label, const std::string& text,
                         std::vector<ScenarioCommand>& commands, std::string& error);

// The fields of one element as `show` prints them, in order; the first is the kind.
std::vector<std::pair<std::string, std::string>> element_fields(const GaugeInstance& instance,
                                                                const ElementState& state);
std::string show_line(const GaugeInstance& instance, const ElementState& state);

// Writes a picture of a gauge ("panel" for all of them) to a PNG file; false with a reason.
using RenderHook = std::function<bool(PanelHostCore& host, const std::string& target,
                                      const std::string& png_path, std::string& error)>;

enum ScenarioStatus { scenario_ok = 0, scenario_expect_failed = 1, scenario_bad_input = 2 };

struct ScenarioRunner {
    PanelHostCore& host;
    std::ostream& trace;
    std::ostream& errors;
    RenderHook render;
    // What `sim on` switches on; without one, `sim` lines are refused.
    Simulator* simulator = nullptr;

    // Checks every command of every file before running any; stops at the first runtime error.
    ScenarioStatus run_files(const std::vector<std::string>& paths);
    ScenarioStatus run(const std::vector<ScenarioCommand>& commands);
};

}  // namespace host
