// panelview: the command-line front end of the panel host.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/module_library.h"
#include "host/core/panel_host.h"
#include "host/core/scenario.h"

namespace {

constexpr const char* usage_text =
    "usage:\n"
    "  panelview run [--gauges DIR]... FILE...   run scenario files and print the trace\n"
    "\n"
    "Modules are looked up in the --gauges folders in order, then next to panelview\n"
    "(its gauges/ folder).\n";

int usage(int status) {
    (status == 0 ? std::cout : std::cerr) << usage_text;
    return status;
}

int run_command(int argc, char** argv) {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gauges") {
            if (i + 1 >= argc) {
                std::cerr << "panelview run: --gauges needs a folder\n";
                return 2;
            }
            gauge_dirs.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview run: unknown option " << arg << '\n';
            return usage(2);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "panelview run: no scenario file given\n";
        return usage(2);
    }
    gauge_dirs.push_back(host::executable_dir() + "/gauges");
    host::PanelHostCore panel(gauge_dirs);
    host::ScenarioRunner runner{panel, std::cout, std::cerr, {}};
    return runner.run_files(files);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(2);
    const std::string command = argv[1];
    if (command == "run") return run_command(argc, argv);
    if (command == "--help" || command == "-h" || command == "help") return usage(0);
    std::cerr << "panelview: unknown command " << command << '\n';
    return usage(2);
}
