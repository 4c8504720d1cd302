// How long drawing takes: one gauge alone, and the default panel, nearest and smooth.
#include <benchmark/benchmark.h>

#include <string>

#include "host/core/panel_config.h"
#include "host/render/renderer.h"

namespace {

void RenderGauge(benchmark::State& state, const char* module) {
    host::PanelHostCore panel({GAUGE_DIR});
    std::string error;
    host::GaugeInstance* instance = panel.create_instance("g", module, module, error);
    if (instance == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    panel.set_variable(614, 100);
    panel.set_variable(35, 10);
    panel.set_variable(59, 30);
    panel.update_pass();
    render::Options options;
    options.smooth = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(render::render_gauge(*instance, options));
}
BENCHMARK_CAPTURE(RenderGauge, radio_altimeter, "Oskavel")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(RenderGauge, radar, "Pelorix")->Arg(0)->Arg(1);

// Arguments: smooth (0 or 1), scale in percent (67: every picture reduced).
void RenderDefaultPanel(benchmark::State& state) {
    host::PanelConfig config;
    std::string error;
    if (!host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::PanelHostCore panel(host::panel_module_dirs(config, {GAUGE_DIR}));
    host::Panel layout;
    if (!host::open_panel(panel, config, layout, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    panel.update_pass();
    render::Options options;
    options.smooth = state.range(0) != 0;
    options.scale = state.range(1) / 100.0;
    for (auto _ : state) benchmark::DoNotOptimize(render::render_panel(layout, options));
}
BENCHMARK(RenderDefaultPanel)->Args({0, 100})->Args({1, 100})->Args({0, 300})->Args({1, 300})->Args({0, 67})->Args({1, 67});

void WritePng(benchmark::State& state) {
    host::PanelHostCore panel({GAUGE_DIR});
    std::string error;
    host::GaugeInstance* instance = panel.create_instance("g", "Oskavel", "Oskavel", error);
    if (instance == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    panel.update_pass();
    const render::Image image = render::render_gauge(*instance, {});
    const std::string path = std::string(BENCH_OUTPUT_DIR) + "/render_bench.png";
    for (auto _ : state)
        if (!render::write_png(image, path, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(WritePng);

}  // namespace

BENCHMARK_MAIN();
