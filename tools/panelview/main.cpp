// panelview: the command-line front end of the panel host.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/module_library.h"
#include "host/core/panel_check.h"
#include "host/core/panel_config.h"
#include "host/core/panel_host.h"
#include "host/core/scenario.h"
#include "host/sim/simulation.h"

#ifdef PANELVIEW_HAS_RENDERER
#include <cstdlib>
#include <filesystem>

#include "fly.h"
#include "host/render/renderer.h"
#endif

namespace {

constexpr const char* usage_text =
    "usage:\n"
    "  panelview run [--gauges DIR]... FILE...   run scenario files and print the trace\n"
    "  panelview check [--gauges DIR]... PANEL_DIR\n"
    "      what to fix before copying a panel into the simulator, one finding a line as\n"
    "      panel.cfg:LINE: ...; exits 0 when there is none, 1 when there are\n"
#ifdef PANELVIEW_HAS_RENDERER
    "  panelview render PANEL_DIR|SCENARIO --out FILE.png [--scale S] [--smooth]\n"
    "                   [--passes N] [--gauges DIR]...\n"
    "      draw a panel (its panel.cfg; N update passes first, 1 by default) or the gauges\n"
    "      of a scenario once it has run, side by side, into a PNG file\n"
    "  panelview fly PANEL_DIR FLIGHT.scn (--gif FILE.gif | --at SECONDS --out FILE.png)\n"
    "                [--every N] [--delay CS] [--scale S] [--whole-pixels] [--gauges DIR]...\n"
    "      fly a scenario on a panel's gauges with the simulation behind them: an animation,\n"
    "      a frame every N passes (6) shown CS hundredths of a second (10), or the one frame\n"
    "      SECONDS into the flight; drawn smooth unless --whole-pixels\n"
#endif
    "\n"
    "Modules are looked up in the --gauges folders in order, then next to panelview\n"
    "(its gauges/ folder).\n";

int usage(int status) {
    (status == 0 ? std::cout : std::cerr) << usage_text;
    return status;
}

#ifdef PANELVIEW_HAS_RENDERER
// Between the gauges of a scenario drawn side by side.
constexpr std::int32_t scenario_gap_px = 8;

// The scenario command `render NAME FILE.png` (the gauge alone) or `render panel FILE.png`.
host::RenderHook render_hook(render::Options options) {
    return [options](host::PanelHostCore& panel, const std::string& target, const std::string& png_path,
                     std::string& error) {
        render::Image image;
        if (target == "panel") {
            image = render::render_panel(host::panel_of_instances(panel, scenario_gap_px), options);
        } else if (const host::GaugeInstance* instance = panel.find_instance(target)) {
            image = render::scaled(render::render_gauge(*instance, options), options);
        }
        if (image.empty()) {
            error = "render: nothing to draw for " + target;
            return false;
        }
        return render::write_png(image, png_path, error);
    };
}
#endif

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
    sim::Simulation simulation(panel);
    host::ScenarioRunner runner{panel, std::cout, std::cerr, {}};
    runner.simulator = &simulation;
#ifdef PANELVIEW_HAS_RENDERER
    runner.render = render_hook({});
#endif
    return runner.run_files(files);
}

int check_command(int argc, char** argv) {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gauges" && i + 1 < argc) {
            gauge_dirs.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview check: unknown option " << arg << '\n';
            return usage(2);
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.size() != 1) {
        std::cerr << "panelview check: give one panel folder\n";
        return usage(2);
    }
    gauge_dirs.push_back(host::executable_dir() + "/gauges");
    host::PanelConfig config;
    std::string error;
    if (!host::read_panel_config(inputs.front(), config, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    const std::vector<std::string> findings = host::check_panel(config, gauge_dirs);
    for (const std::string& finding : findings) std::cout << finding << '\n';
    if (findings.empty()) std::cout << config.path << ": no findings\n";
    return findings.empty() ? 0 : 1;
}

#ifdef PANELVIEW_HAS_RENDERER
int render_command(int argc, char** argv) {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> inputs;
    std::string out;
    render::Options options;
    long passes = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if ((arg == "--gauges" || arg == "--out" || arg == "--scale" || arg == "--passes") && !has_value) {
            std::cerr << "panelview render: " << arg << " needs a value\n";
            return 2;
        }
        if (arg == "--gauges") {
            gauge_dirs.push_back(argv[++i]);
        } else if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--scale") {
            const std::string value = argv[++i];
            char* end = nullptr;
            options.scale = std::strtod(value.c_str(), &end);
            if (end != value.c_str() + value.size() || !(options.scale > 0) || options.scale > 16) {
                std::cerr << "panelview render: --scale takes a number above 0 and at most 16, not '" << value << "'\n";
                return 2;
            }
        } else if (arg == "--passes") {
            const std::string value = argv[++i];
            char* end = nullptr;
            passes = std::strtol(value.c_str(), &end, 10);
            if (end != value.c_str() + value.size() || passes < 0 || passes > 100000) {
                std::cerr << "panelview render: --passes takes a whole number from 0, not '" << value << "'\n";
                return 2;
            }
        } else if (arg == "--smooth") {
            options.smooth = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview render: unknown option " << arg << '\n';
            return usage(2);
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.size() != 1 || out.empty()) {
        std::cerr << "panelview render: give one panel folder or scenario file, and --out FILE.png\n";
        return usage(2);
    }
    const std::string& input = inputs.front();
    gauge_dirs.push_back(host::executable_dir() + "/gauges");

    std::error_code ignored;
    const bool is_panel = std::filesystem::is_directory(input, ignored) ||
                          std::filesystem::path(input).filename() == "panel.cfg";
    std::string error;
    int status = 0;
    render::Image image;
    if (is_panel) {
        host::PanelConfig config;
        if (!host::read_panel_config(input, config, error)) {
            std::cerr << error << '\n';
            return 2;
        }
        host::PanelHostCore panel(host::panel_module_dirs(config, gauge_dirs));
        host::Panel layout;
        if (!host::open_panel(panel, config, layout, error)) {
            std::cerr << error << '\n';
            return 2;
        }
        for (long i = 0; i < passes; ++i) panel.update_pass();
        image = render::render_panel(layout, options);
    } else {
        host::PanelHostCore panel(gauge_dirs);
        sim::Simulation simulation(panel);
        host::ScenarioRunner runner{panel, std::cout, std::cerr, render_hook(options)};
        runner.simulator = &simulation;
        status = runner.run_files({input});
        if (status == host::scenario_bad_input) return status;
        image = render::render_panel(host::panel_of_instances(panel, scenario_gap_px), options);
    }
    if (image.empty()) {
        std::cerr << "panelview render: " << input << " has no gauge to draw\n";
        return 2;
    }
    if (!render::write_png(image, out, error)) {
        std::cerr << "panelview render: " << error << '\n';
        return 2;
    }
    std::cout << "wrote " << out << " (" << image.width() << "x" << image.height() << ")\n";
    return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(2);
    const std::string command = argv[1];
    if (command == "run") return run_command(argc, argv);
    if (command == "check") return check_command(argc, argv);
#ifdef PANELVIEW_HAS_RENDERER
    if (command == "render") return render_command(argc, argv);
    if (command == "fly") return fly_command(argc, argv, host::executable_dir() + "/gauges");
#endif
    if (command == "--help" || command == "-h" || command == "help") return usage(0);
    std::cerr << "panelview: unknown command " << command << '\n';
    return usage(2);
}
