/*
 * Runs scenario files on a panel host with the simulation attached, and can tell beforehand
 * whether they draw. Both entry points read the command line with the same parser: run_draws
 * quietly, taking a mistake as a no, and run_command aloud, so a mistake is reported once even
 * when both are called. Whether they draw is settled from the parsed files alone, without building
 * a host.
 */
#include "run.h"

#include <iostream>
#include <vector>

#include "host/core/panel_host.h"
#include "host/sim/simulation.h"
#include "usage.h"

namespace {

struct RunArguments {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> files;
};

// False, having said why, when the command line is wrong.
bool parse_arguments(int argc, char** argv, RunArguments& arguments, bool quiet) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gauges") {
            if (i + 1 >= argc) {
                if (!quiet) std::cerr << "panelview run: --gauges needs a folder\n";
                return false;
            }
            arguments.gauge_dirs.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            if (!quiet) std::cerr << "panelview run: unknown option " << arg << '\n' << panelview_usage_text;
            return false;
        } else {
            arguments.files.push_back(arg);
        }
    }
    if (arguments.files.empty()) {
        if (!quiet) std::cerr << "panelview run: no scenario file given\n" << panelview_usage_text;
        return false;
    }
    return true;
}

}  // namespace

bool run_draws(int argc, char** argv) {
    RunArguments arguments;
    if (!parse_arguments(argc, argv, arguments, true)) return false;
    for (const std::string& file : arguments.files) {
        std::vector<host::ScenarioCommand> commands;
        std::string error;
        if (!host::parse_scenario(file, commands, error)) return false;   // run says what is wrong
        // The first `render` line settles the answer, so files after it are not parsed here.
        for (const host::ScenarioCommand& command : commands)
            if (command.words.front() == "render") return true;
    }
    return false;
}

int run_command(int argc, char** argv, const std::string& default_gauge_dir, const host::RenderHook& render) {
    RunArguments arguments;
    if (!parse_arguments(argc, argv, arguments, false)) return 2;
    arguments.gauge_dirs.push_back(default_gauge_dir);
    // One host and one simulation serve the whole list of files. The default folder was appended
    // last, which puts it behind the --gauges folders.
    host::PanelHostCore panel(arguments.gauge_dirs);
    panel.pixels_on_demand = !render;   // a host that never draws reads its bitmaps' sizes alone
    sim::Simulation simulation(panel);
    host::ScenarioRunner runner{panel, std::cout, std::cerr, render};
    runner.simulator = &simulation;
    return runner.run_files(arguments.files);
}
