// panelview-draw.so: the commands of panelview that draw, loaded only when one runs.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "draw_library.h"
#include "fly.h"
#include "host/core/files.h"
#include "host/core/panel_config.h"
#include "host/core/panel_host.h"
#include "host/core/scenario.h"
#include "host/render/panel_painter.h"
#include "host/render/renderer.h"
#include "host/sim/simulation.h"
#include "run.h"
#include "serve.h"
#include "usage.h"

namespace {

// Help that was asked for goes to standard output, help after a mistake to standard error. The
// status is handed back so that callers can write return usage(2).
int usage(int status) {
    (status == 0 ? std::cout : std::cerr) << panelview_usage_text;
    return status;
}

// Between the gauges of a scenario drawn side by side.
constexpr std::int32_t scenario_gap_px = 8;

// The scenario command `render NAME FILE.png` (the gauge alone) or `render panel FILE.png`.
host::RenderHook render_hook(render::Options options) {
    // The options are captured by value because the hook outlives this call.
    return [options](host::PanelHostCore& panel, const std::string& target, const std::string& png_path,
                     std::string& error) {
        render::Image image;
        // The word "panel" is tested before any instance is looked up, so an instance of that name
        // cannot be drawn alone this way.
        if (target == "panel") {
            const host::Panel side_by_side = host::panel_of_instances(panel, scenario_gap_px);
            if (!render::judge_drawing(side_by_side, options, error)) return false;
            image = render::render_panel(side_by_side, options);
        } else if (const host::GaugeInstance* instance = panel.find_instance(target)) {
            host::Panel alone = host::panel_of_instances(panel, 0);
            // The layout starts with all instances and the others are then removed, so
            // judge_drawing sees just the gauge asked for. That layout serves only the judging;
            // the picture comes from render_gauge.
            std::erase_if(alone.windows.front().gauges, [&](const host::PlacedGauge& g) { return g.instance != instance; });
            if (!render::judge_drawing(alone, options, error)) return false;
            image = render::scaled(render::render_gauge(*instance, options), options);
        }
        // A target that matches no instance also ends here, since its image was never filled.
        if (image.empty()) {
            error = "render: nothing to draw for " + target;
            return false;
        }
        return render::write_png(image, png_path, error);
    };
}

// Reads the options, settles whether the input is a panel or a scenario, brings it to the state to
// be drawn and writes one PNG. Returns 2 for bad arguments or when nothing can be drawn or
// written; otherwise 0 for a panel, or the scenario's own status.
int render_command(int argc, char** argv, const std::string& default_gauge_dir) {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> inputs;
    std::string out;
    render::Options options;
    long passes = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        // Checked once for all four options that take a value, so each ++i below stays within
        // argv.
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
            // The number must use up the whole text, so "2x" is refused. Writing !(scale > 0)
            // instead of scale <= 0 also turns away NaN, which compares false with everything.
            if (end != value.c_str() + value.size() || !(options.scale > 0) || options.scale > 16) {
                std::cerr << "panelview render: --scale takes a number above 0 and at most 16, not '" << value << "'\n";
                return 2;
            }
        } else if (arg == "--passes") {
            const std::string value = argv[++i];
            char* end = nullptr;
            passes = std::strtol(value.c_str(), &end, 10);
            // A number too large for long comes back from strtol as the largest long, so the upper
            // limit catches that too.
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
    // Added last, so that folders given with --gauges come before it.
    gauge_dirs.push_back(default_gauge_dir);
    const host::WorkingOn working(input);
    std::string error;
    // Tested before any gauge is loaded or run, so a bad output path is reported at once and not
    // after the work.
    if (!host::check_output_path(out, error)) {
        std::cerr << "panelview render: " << error << '\n';
        return 2;
    }

    std::error_code ignored;
    // The error_code form makes a missing path count as "not a folder" instead of throwing.
    // Anything that is neither a folder nor named panel.cfg is taken as a scenario.
    const bool is_panel = std::filesystem::is_directory(input, ignored) ||
                          std::filesystem::path(input).filename() == "panel.cfg";
    int status = 0;
    render::Image image;
    if (is_panel) {
        host::PanelConfig config;
        if (!host::read_panel_config(input, config, error)) {
            std::cerr << error << '\n';
            return 2;
        }
        host::PanelHostCore panel(host::panel_module_dirs(config, gauge_dirs));
        // Declared after panel, so it is destroyed first: its gauges hold pointers to instances.
        host::Panel layout;
        if (!host::open_panel(panel, config, layout, error)) {
            std::cerr << error << '\n';
            return 2;
        }
        if (!render::judge_drawing(layout, options, error)) {
            std::cerr << "panelview render: " << input << ": " << error << '\n';
            return 2;
        }
        // With --passes 0 the gauges are drawn as open_panel left them. A scenario sets its own
        // course, so the count applies to panels only.
        for (long i = 0; i < passes; ++i) panel.update_pass();
        image = render::render_panel(layout, options);
    } else {
        host::PanelHostCore panel(gauge_dirs);
        sim::Simulation simulation(panel);
        host::ScenarioRunner runner{panel, std::cout, std::cerr, render_hook(options)};
        // The runner keeps a plain pointer, so the simulation has to be declared before it and
        // outlive it.
        runner.simulator = &simulation;
        status = runner.run_files({input});
        // Bad input leaves nothing worth drawing. With any other status, failures included, the
        // end state is still drawn and the status is returned after the picture is written.
        if (status == host::scenario_bad_input) return status;
        const host::Panel side_by_side = host::panel_of_instances(panel, scenario_gap_px);
        if (!render::judge_drawing(side_by_side, options, error)) {
            std::cerr << "panelview render: " << input << ": " << error << '\n';
            return 2;
        }
        image = render::render_panel(side_by_side, options);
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

int render_entry(int argc, char** argv, const char* default_gauge_dir) {
    return render_command(argc, argv, default_gauge_dir);
}
// Scenarios under run can use the render command as well, drawn with the default options because
// run passes none on.
int run_entry(int argc, char** argv, const char* default_gauge_dir) {
    return run_command(argc, argv, default_gauge_dir, render_hook({}));
}
int fly_entry(int argc, char** argv, const char* default_gauge_dir) {
    return fly_command(argc, argv, default_gauge_dir);
}
int serve_entry(int argc, char** argv, const char* default_gauge_dir) {
    return serve_command(argc, argv, default_gauge_dir);
}

// The entry functions above exist to fit this table's plain function pointer type, which takes the
// folder as a C string.
constexpr PanelviewDrawCommand commands[] = {
    {"render", render_entry},
    {"run", run_entry},
    {"fly", fly_entry},
    {"serve", serve_entry},
    {nullptr, nullptr},
};

}  // namespace

// extern "C" keeps the name unmangled so that it can be looked up as text, and the visibility
// attribute exports it even when the build hides symbols by default. The name must stay equal to
// panelview_draw_library_symbol.
extern "C" __attribute__((visibility("default"))) const PanelviewDrawLibrary panelview_draw_library{
    panelview_draw_library_version,
    commands,
};
