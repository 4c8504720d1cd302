// How long the host takes: update passes, loading the default panel, many instances of every
// gauge, and panelview's start-up beside /bin/true's. Names and targets: README.md here.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "every_gauge.h"
#include "host/core/panel_config.h"
#include "host/core/panel_host.h"

extern char** environ;

namespace {

void UpdatePass(benchmark::State& state, const char* module, const char* gauge) {
    host::PanelHostCore panel({TEST_GAUGE_DIR, GAUGE_DIR});
    std::string error;
    for (int i = 0; i < state.range(0); ++i)
        if (!panel.create_instance("g" + std::to_string(i), module, gauge, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    panel.set_variable(614, 100);
    panel.set_variable(79, 30);
    double height_m = 0;
    for (auto _ : state) {
        panel.set_variable(614, height_m += 0.5);
        panel.update_pass();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(UpdatePass, radio_altimeter, "Oskavel", "Oskavel")->Arg(1)->Arg(16);
BENCHMARK_CAPTURE(UpdatePass, six_needles, "Testbed", "needles")->Arg(1)->Arg(16);

bool open_default_panel(host::PanelHostCore*& panel, host::Panel& layout, std::string& error) {
    host::PanelConfig config;
    if (!host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) return false;
    panel = new host::PanelHostCore(host::panel_module_dirs(config, {GAUGE_DIR}));
    return host::open_panel(*panel, config, layout, error);
}

// One pass of the default panel, one needle moving as in flight: modules' work and the host's.
void Pass(benchmark::State& state) {
    host::PanelHostCore* panel = nullptr;
    host::Panel layout;
    std::string error;
    if (!open_default_panel(panel, layout, error)) {
        state.SkipWithError(error.c_str());
        delete panel;
        return;
    }
    for (int i = 0; i < 18; ++i) panel->update_pass();
    double altitude_m = 100;
    for (auto _ : state) {
        panel->set_variable(614, altitude_m += 0.5);
        panel->update_pass();
    }
    state.counters["gauges"] = double(panel->instances().size());
    delete panel;
}
BENCHMARK(Pass)->Name("Pass/default_panel");

// Reading panel.cfg, loading the modules and creating every gauge (bitmaps decoded once per
// process: the second panel on finds them decoded).
void LoadPanel(benchmark::State& state) {
    for (auto _ : state) {
        host::PanelHostCore* panel = nullptr;
        host::Panel layout;
        std::string error;
        if (!open_default_panel(panel, layout, error)) state.SkipWithError(error.c_str());
        delete panel;
    }
}
BENCHMARK(LoadPanel)->Name("LoadPanel/default_panel")->Unit(benchmark::kMicrosecond);

// COUNT instances of each of the default panel's gauges in one host: the heap each instance
// takes and the time a pass spends on it, both to stay flat as COUNT grows.
void Instances(benchmark::State& state) {
    EveryGauge every(state.range(0));
    if (!every.error.empty()) {
        state.SkipWithError(every.error.c_str());
        return;
    }
    for (auto _ : state) every.panel->update_pass();
    state.counters["instances"] = double(every.instances);
    state.counters["heap_bytes_per_instance"] = every.heap_bytes_per_instance;
    state.counters["pass_ns_per_instance"] = benchmark::Counter(
        double(every.instances), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Instances)->Name("Instances/pass")->ArgName("count")->Arg(1)->Arg(16)->Arg(64);

// Start-up: a process started and waited for, as a shell starts one. The floor is /bin/true.
class Spawner {
public:
    explicit Spawner(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
        for (std::string& argument : arguments_) argv_.push_back(argument.data());
        argv_.push_back(nullptr);
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    }
    ~Spawner() { posix_spawn_file_actions_destroy(&actions_); }

    // Seconds from the start to the end of one run; negative if it failed.
    double run() {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, argv_[0], &actions_, nullptr, argv_.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    posix_spawn_file_actions_t actions_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// panelview run on a tiny scenario (one gauge, a second of passes, one show), each run paired
// with one of /bin/true, so that the machine's drifting load touches both alike: counters
// `run_s` and `true_s` (medians) and `times_true` (the median of the pairs' ratios).
void Startup(benchmark::State& state) {
    const std::string scenario = std::string(BENCH_OUTPUT_DIR) + "/startup.scn";
    std::ofstream(scenario) << "gauge ra Oskavel!Oskavel\nset radio_height_m 100\nupdate 18\nshow ra\n";
    Spawner panelview({PANELVIEW, "run", scenario}), truth({"/bin/true"});
    std::vector<double> run_s_all, true_s, ratios;
    for (auto _ : state) {
        const double run_s = panelview.run();
        state.PauseTiming();
        const double floor_s = truth.run();
        state.ResumeTiming();
        if (run_s < 0 || floor_s < 0) {
            state.SkipWithError("panelview run or /bin/true failed");
            break;
        }
        run_s_all.push_back(run_s);
        true_s.push_back(floor_s);
        ratios.push_back(run_s / floor_s);
    }
    state.counters["run_s"] = median(run_s_all);
    state.counters["true_s"] = median(true_s);
    state.counters["times_true"] = median(ratios);
}
BENCHMARK(Startup)->Name("Startup/panelview_run")->Unit(benchmark::kMicrosecond);

// The whole `panelview render` of the default panel, one picture at scale 1, each run paired with
// a process that loads the same panel and runs one pass (pass_count 1: panel.cfg, modules, every
// gauge created): counters `render_s`, `floor_s` and `times_floor` (the median of the pairs'
// ratios).
void RenderProcess(benchmark::State& state) {
    Spawner render({PANELVIEW, "render", DEFAULT_PANEL_DIR, "--out", std::string(BENCH_OUTPUT_DIR) + "/render_process.png"});
    Spawner floor({PASS_COUNT, "1"});
    std::vector<double> render_s, floor_s, ratios;
    for (auto _ : state) {
        const double run_s = render.run();
        state.PauseTiming();
        const double load_s = floor.run();
        state.ResumeTiming();
        if (run_s < 0 || load_s < 0) {
            state.SkipWithError("panelview render or pass_count failed");
            break;
        }
        render_s.push_back(run_s);
        floor_s.push_back(load_s);
        ratios.push_back(run_s / load_s);
    }
    state.counters["render_s"] = median(render_s);
    state.counters["floor_s"] = median(floor_s);
    state.counters["times_floor"] = median(ratios);
}
BENCHMARK(RenderProcess)->Name("Process/render_default_panel")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
