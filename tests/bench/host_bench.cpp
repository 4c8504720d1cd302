// How long the host takes to evaluate gauges: one update pass over a panel of instances.
#include <benchmark/benchmark.h>

#include <string>

#include "host/core/panel_host.h"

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

void CreateAndKill(benchmark::State& state) {
    host::PanelHostCore panel({TEST_GAUGE_DIR, GAUGE_DIR});
    std::string error;
    for (auto _ : state) {
        host::GaugeInstance* instance = panel.create_instance("ra", "Oskavel", "Oskavel", error);
        if (instance == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        panel.kill_instance(*instance);
    }
}
BENCHMARK(CreateAndKill);

}  // namespace

BENCHMARK_MAIN();
