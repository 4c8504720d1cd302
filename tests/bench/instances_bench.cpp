// Drawing COUNT instances of every gauge of the default panel, each alone: the time and the
// heap (converted and reduced copies of its bitmaps) an instance adds once drawn, both to stay
// flat as COUNT grows, since the instances of a module share their bitmaps.
#include <benchmark/benchmark.h>

#include "every_gauge.h"
#include "host/render/renderer.h"

namespace {

void Instances_draw(benchmark::State& state) {
    EveryGauge every(state.range(0));
    if (!every.error.empty()) {
        state.SkipWithError(every.error.c_str());
        return;
    }
    every.panel->update_pass();
    const render::Options options;
    const std::size_t heap_before = mallinfo2().uordblks;
    for (const auto& instance : every.panel->instances()) benchmark::DoNotOptimize(render::render_gauge(*instance, options));
    const double drawn_heap_bytes = double(mallinfo2().uordblks - heap_before) / double(every.instances);
    for (auto _ : state)
        for (const auto& instance : every.panel->instances())
            benchmark::DoNotOptimize(render::render_gauge(*instance, options));
    state.counters["instances"] = double(every.instances);
    state.counters["heap_bytes_per_instance"] = every.heap_bytes_per_instance;
    state.counters["drawn_heap_bytes_per_instance"] = drawn_heap_bytes;
    state.counters["draw_ns_per_instance"] = benchmark::Counter(
        double(every.instances), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Instances_draw)->Name("Instances/draw")->ArgName("count")->Arg(1)->Arg(16)->Arg(64)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
