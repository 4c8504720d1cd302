// panelview fly: a scenario flown on a panel folder's gauges with the simulation behind them,
// drawn as an animation or as one frame.
#include "fly.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "host/core/files.h"
#include "host/core/panel_config.h"
#include "host/core/panel_host.h"
#include "host/core/scenario.h"
#include "host/render/animation.h"
#include "host/render/panel_painter.h"
#include "host/render/renderer.h"
#include "host/sim/simulation.h"

namespace {

// A double, so that a whole pass count divided by it gives fractional seconds. Going by the
// default below, 6 passes to a third of a second, it is 18.
constexpr double passes_per_second = host::passes_per_second;
// An animation's frames at most: each is kept, compressed, until the GIF is written.
constexpr long long max_frames = 20000;

// Once parse_options has succeeded, at_s alone tells the two modes apart: set for one PNG frame,
// empty for a GIF.
struct FlyOptions {
    std::string panel_dir, flight, gif, png;
    std::optional<double> at_s;
    long passes_per_frame = 6;   // a frame every third of a second
    int frame_delay_cs = 10;     // shown at 10 frames a second: three times the flight's pace
    render::Options render;
    std::vector<std::string> gauge_dirs;
};

// "label [#####-----] 50%" on one line of the terminal, rewritten in place; nothing when
// standard error is not a terminal.
class ProgressBar {
public:
    explicit ProgressBar(std::string label) : label_(std::move(label)), shown_(isatty(2) != 0) {}
    void show(std::size_t done, std::size_t total) {
        if (!shown_ || total == 0) return;
        // Whole percents limit the redraws however many passes there are: 1 of 300 is still 0%, 3
        // of 300 is 1%. last_percent_ starts at -1 so that 0% is drawn too.
        const int percent = static_cast<int>(100 * done / total);
        if (percent == last_percent_) return;
        last_percent_ = percent;
        constexpr int width = 40;
        const int filled = width * percent / 100;
        std::cerr << '\r' << label_ << " [" << std::string(filled, '#') << std::string(width - filled, '-') << "] "
                  << percent << "%" << std::flush;
        // While done stays within total, 100% comes up only when they are equal, and a repeat of
        // it returns above, so the line is ended once.
        if (done == total) std::cerr << '\n';
    }

private:
    std::string label_;
    bool shown_;
    int last_percent_ = -1;
};

// Adds up the passes of a scenario before it is flown: `update` alone counts 1, `update 5` counts
// 5 and a ramp of 10 counts 10, 16 for the three. A ramp's count is expected as its second word.
// The total bounds --at and the frame count, and scales the progress bar.
long long passes_of(const std::vector<host::ScenarioCommand>& commands) {
    long long passes = 0;
    for (const auto& command : commands) {
        const auto& w = command.words;
        if (w[0] == "update") passes += w.size() > 1 ? std::atoll(w[1].c_str()) : 1;
        if (w[0] == "ramp") passes += std::atoll(w[1].c_str());
    }
    return passes;
}

bool parse_options(int argc, char** argv, FlyOptions& options) {
    std::vector<std::string> inputs;
    options.render.smooth = true;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "--gif" || arg == "--out" || arg == "--at" || arg == "--every" ||
                                 arg == "--delay" || arg == "--scale" || arg == "--gauges";
        // Tested once for all the options that take a value, so the branches below can read
        // argv[++i] without running past the end.
        if (takes_value && i + 1 >= argc) {
            std::cerr << "panelview fly: " << arg << " needs a value\n";
            return false;
        }
        // Consumes the option's next word and accepts it only if strtod reads the whole of it:
        // `5x` and an empty word are refused.
        auto number = [&](double low, double high, double& value) {
            const std::string text = argv[++i];
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            // The range test is a negated "within", not "below or above": strtod accepts `nan`,
            // which fails both comparisons and so is refused here.
            if (end == text.c_str() || *end != '\0' || !(value >= low && value <= high)) {
                std::cerr << "panelview fly: " << arg << " takes a number from " << low << " to " << high
                          << ", not '" << text << "'\n";
                return false;
            }
            return true;
        };
        double value = 0;
        if (arg == "--gif") {
            options.gif = argv[++i];
        } else if (arg == "--out") {
            options.png = argv[++i];
        } else if (arg == "--at") {
            if (!number(0, 1e6, value)) return false;
            options.at_s = value;
        } else if (arg == "--every") {
            if (!number(1, 1000, value)) return false;
            // Rounded to a whole count, 2.5 giving 3. The range keeps it at 1 or more, which
            // fly_command needs because it divides by it.
            options.passes_per_frame = std::lround(value);
        } else if (arg == "--delay") {
            if (!number(2, 1000, value)) return false;
            options.frame_delay_cs = static_cast<int>(std::lround(value));
        } else if (arg == "--scale") {
            if (!number(0.05, 16, value)) return false;
            options.render.scale = value;
        } else if (arg == "--whole-pixels") {
            options.render.smooth = false;
        } else if (arg == "--gauges") {
            options.gauge_dirs.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview fly: unknown option " << arg << '\n';
            return false;
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.size() != 2) {
        std::cerr << "panelview fly: give a panel folder and a flight scenario\n";
        return false;
    }
    options.panel_dir = inputs[0];
    options.flight = inputs[1];
    // Exactly one mode must be complete: --at with --out and no --gif, or --gif with neither of
    // them. A mixture such as --at with --gif fails both tests.
    const bool one_frame = options.at_s && !options.png.empty() && options.gif.empty();
    const bool animation = !options.at_s && options.png.empty() && !options.gif.empty();
    if (!one_frame && !animation) {
        std::cerr << "panelview fly: give --gif FILE.gif, or --at SECONDS with --out FILE.png\n";
        return false;
    }
    return true;
}

}  // namespace

int fly_command(int argc, char** argv, const std::string& default_gauge_dir) {
    FlyOptions options;
    if (!parse_options(argc, argv, options)) return 2;
    options.gauge_dirs.push_back(default_gauge_dir);

    std::string error;
    // Told now, not after the whole flight.
    if (!host::check_output_path(options.at_s ? options.png : options.gif, error)) {
        std::cerr << "panelview fly: " << error << '\n';
        return 2;
    }
    std::vector<host::ScenarioCommand> commands;
    host::PanelConfig config;
    if (!host::parse_scenario(options.flight, commands, error) ||
        !host::read_panel_config(options.panel_dir, config, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    const long long total_passes = passes_of(commands);
    if (total_passes == 0) {
        std::cerr << "panelview fly: " << options.flight << " has no update pass to draw\n";
        return 2;
    }
    // Before its first pass a panel shows its bitmaps as they were painted, not the flight: the
    // first frame, and --at 0, are drawn after it.
    const long long target_pass =
        options.at_s ? std::max(1LL, std::llround(*options.at_s * passes_per_second)) : -1;
    // At 18 passes a second --at 2 is pass 36, and --at 0 is raised to pass 1. A target past the
    // total would never come up in capture, leaving no frame to write.
    if (options.at_s && target_pass > total_passes) {
        std::cerr << "panelview fly: " << options.flight << " lasts " << total_passes / passes_per_second
                  << " s; --at " << *options.at_s << " is beyond its end\n";
        return 2;
    }

    host::PanelHostCore panel(host::panel_module_dirs(config, options.gauge_dirs));
    host::Panel layout;
    if (!host::open_panel(panel, config, layout, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    if (!render::judge_drawing(layout, options.render, error)) {
        std::cerr << "panelview fly: " << options.panel_dir << ": " << error << '\n';
        return 2;
    }
    // Counts the frames capture will take: one at pass 1 and one at each multiple of
    // passes_per_frame. 60 passes at 6 a frame give 10 + 1 = 11. With --every 1 the first pass is
    // itself a multiple, so the sum is one too high and errs towards refusing.
    if (!options.at_s && total_passes / options.passes_per_frame + 1 > max_frames) {
        std::cerr << "panelview fly: " << options.flight << " lasts " << total_passes / passes_per_second
                  << " s: at a frame every " << options.passes_per_frame << " passes that is more than "
                  << max_frames << " frames (over half an hour of animation); take a larger --every\n";
        return 2;
    }
    sim::Simulation simulation(panel);

    render::Animation animation;
    render::Image frame;
    // Between frames it redraws only what moved.
    render::PanelPainter painter(layout, options.render);
    ProgressBar flying("flying   ");
    long long pass = 0;
    // Expects pass to be advanced already. With --at it renders the panel once, at the target
    // pass, and draws nothing on the others; for an animation it takes passes 1, 6, 12, 18 and so
    // on at the default, through the one painter.
    auto capture = [&] {
        if (options.at_s) {
            if (pass == target_pass) frame = render::render_panel(layout, options.render);
        } else if (pass == 1 || pass % options.passes_per_frame == 0) {
            painter.paint();
            animation.add_frame(painter.frame());
        }
        flying.show(static_cast<std::size_t>(pass), static_cast<std::size_t>(total_passes));
    };
    // Called from within runner.run. Counting before capturing makes the first pass number 1, as
    // target_pass and the frame rule expect.
    panel.after_pass = [&] {
        ++pass;
        capture();
    };

    // The trace that `run` prints is discarded here, while errors still reach standard error. The
    // runner's last member is an empty render hook, so a scenario's own `render` lines fail.
    std::ofstream trace("/dev/null");
    host::ScenarioRunner runner{panel, trace, std::cerr, {}};
    runner.simulator = &simulation;
    const host::ScenarioStatus status = runner.run(commands);
    // The hook holds references to locals of this function, and a further pass would count and
    // draw again, so it is taken off as soon as the flight is over.
    panel.after_pass = nullptr;
    // Bad input ends here with no file written. Any other status still gets its picture, and is
    // then returned as the exit status.
    if (status == host::scenario_bad_input) return status;

    if (options.at_s) {
        if (!render::write_png(frame, options.png, error)) {
            std::cerr << "panelview fly: " << error << '\n';
            return 2;
        }
        std::cout << "wrote " << options.png << " (" << frame.width() << "x" << frame.height() << ", "
                  << *options.at_s << " s into the flight)\n";
        return status;
    }
    // Padded to the same nine characters as the flying label, so the two bars line up.
    ProgressBar writing("animating");
    if (!animation.write_gif(options.gif, options.frame_delay_cs, error,
                             [&](std::size_t done, std::size_t total) { writing.show(done, total); })) {
        std::cerr << "panelview fly: " << error << '\n';
        return 2;
    }
    std::cout << "wrote " << options.gif << " (" << animation.frame_count() << " frames, "
              << total_passes / passes_per_second << " s of flight; mean colour error "
              << animation.mean_colour_error() << ")\n";
    return status;
}
