// Scenario files: one command a line, run against a panel host, answered with a trace.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "limits.h"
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

// What a scenario's `sim` lines drive: the simulator they switch on and off, and the world it
// flies in, where `sim station` places radio beacons.
class ScenarioSimulation : public Simulator {
public:
    // A beacon the direction finder can hear, at a position in metres.
    virtual void add_station(const std::string& name, std::uint32_t frequency_khz, double east_m,
                             double north_m) = 0;
};

enum ScenarioStatus { scenario_ok = 0, scenario_expect_failed = 1, scenario_bad_input = 2 };

struct ScenarioRunner {
    PanelHostCore& host;
    std::ostream& trace;
    std::ostream& errors;
    RenderHook render;
    // What `sim on` switches on; without one, `sim` lines are refused.
    ScenarioSimulation* simulator = nullptr;

    // Checks every command of every file before running any; stops at the first runtime error.
    ScenarioStatus run_files(const std::vector<std::string>& paths);
    ScenarioStatus run(const std::vector<ScenarioCommand>& commands);
};

// Plays scenario commands one update pass at a time, for a host that runs its passes itself
// (the live panel): the same commands, the same trace and the same values on every pass as
// ScenarioRunner::run, except that the caller performs each pass.
class ScenarioPlayer {
public:
    ScenarioPlayer(ScenarioRunner runner, std::vector<ScenarioCommand> commands)
        : runner_(std::move(runner)), commands_(std::move(commands)) {}

    // Runs the commands up to the next pass of an `update` or `ramp` and sets what a ramp
    // sets for that pass; the caller then runs the pass. False, with nothing left due, once the
    // scenario has ended or stopped at an error (written to the runner's errors); false too,
    // not finished(), when the commands before the next pass are more work than one call does
    // (max_work_per_call: a command, or a click's press and each repeat): the next call goes on.
    bool next_pass();
    static constexpr long long max_work_per_call = 2000;
    bool finished() const { return failed_ || (passes_due_ == 0 && next_command_ >= commands_.size()); }
    // From the first command again (the host keeps what the scenario did to it).
    void restart();
    std::size_t command_count() const { return commands_.size(); }
    std::size_t commands_run() const { return next_command_; }

private:
    struct RampMove {
        std::uint32_t variable;
        double from, to;
    };
    ScenarioRunner runner_;
    std::vector<ScenarioCommand> commands_;
    std::size_t next_command_ = 0;
    long long passes_due_ = 0, pass_count_ = 0;   // of the current update or ramp
    std::vector<RampMove> ramp_;
    bool failed_ = false;
};

}  // namespace host
