// How long drawing takes, each figure beside its floor measured in the same process: a memcpy
// and one pixman OVER composite of a frame's pixels. Names read as the performance table
// takes them (tests/bench/README.md).
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "host/core/panel_config.h"
#include "host/render/panel_painter.h"
#include "host/render/renderer.h"

namespace {

// The default panel after one pass, opened once per benchmark.
struct DefaultPanel {
    host::PanelConfig config;
    std::unique_ptr<host::PanelHostCore> host;
    host::Panel layout;
    std::string error;

    bool open() {
        if (!host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) return false;
        host = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config, {GAUGE_DIR}));
        if (!host::open_panel(*host, config, layout, error)) return false;
        host->update_pass();
        return true;
    }
};

render::Options options_of(const benchmark::State& state) {
    render::Options options;
    options.scale = double(state.range(0));
    options.smooth = state.range(1) != 0;
    return options;
}

// The default panel's frame size at a scale, with its pixels as drawn.
render::Image panel_frame(benchmark::State& state, double scale) {
    DefaultPanel panel;
    if (!panel.open()) {
        state.SkipWithError(panel.error.c_str());
        return {};
    }
    render::Options options;
    options.scale = scale;
    return render::render_panel(panel.layout, options);
}

void Floor_Memcpy(benchmark::State& state) {
    const render::Image source = panel_frame(state, double(state.range(0)));
    render::Image target(source.width(), source.height());
    const std::size_t bytes = std::size_t(source.width()) * source.height() * 4;
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Floor_Memcpy)->ArgName("scale")->Arg(1)->Arg(2);

void Floor_Over(benchmark::State& state) {
    const render::Image source = panel_frame(state, double(state.range(0)));
    render::Image target(source.width(), source.height());
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source.pixman(), nullptr, target.pixman(), 0, 0, 0, 0, 0, 0,
                                 source.width(), source.height());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Floor_Over)->ArgName("scale")->Arg(1)->Arg(2);

// Every gauge redrawn, as when all of them changed: art reductions and the static layer (faces
// and backgrounds) kept from the first frame.
void Frame_full(benchmark::State& state) {
    DefaultPanel panel;
    if (!panel.open()) return state.SkipWithError(panel.error.c_str());
    render::PanelPainter painter(panel.layout, options_of(state));
    painter.paint();
    for (auto _ : state) {
        painter.invalidate_all();
        benchmark::DoNotOptimize(painter.paint());
    }
}
BENCHMARK(Frame_full)->Name("Frame/full")->ArgNames({"scale", "smooth"})->ArgsProduct({{1, 2}, {0, 1}});

// A frame from nothing, as `panelview render` draws one: backgrounds, faces and every gauge.
void Frame_first(benchmark::State& state) {
    DefaultPanel panel;
    if (!panel.open()) return state.SkipWithError(panel.error.c_str());
    const render::Options options = options_of(state);
    render::render_panel(panel.layout, options);   // art reductions made once
    for (auto _ : state) benchmark::DoNotOptimize(render::render_panel(panel.layout, options));
}
BENCHMARK(Frame_first)->Name("Frame/first")->ArgNames({"scale", "smooth"})->ArgsProduct({{1, 2}, {0, 1}});

// The frame as it was drawn before the painter, for comparison in the same binary: every gauge
// rendered alone at its bitmaps' size and the picture stretched (reduced) to its place.
void Frame_composed(benchmark::State& state) {
    DefaultPanel panel;
    if (!panel.open()) return state.SkipWithError(panel.error.c_str());
    const render::Options options = options_of(state);
    const double k = options.scale;
    std::vector<render::Image> backgrounds;
    for (const host::PanelWindow& window : panel.layout.windows) {
        render::Image& image = backgrounds.emplace_back(window.background ? window.background->width_px() : 0,
                                                        window.background ? window.background->height_px() : 0);
        for (std::size_t i = 0; window.background && i < window.background->pixels_rgb.size(); ++i) {
            const std::uint32_t rgb = window.background->pixels_rgb[i] & 0xFFFFFF;
            image.data()[i] = rgb == 0 ? 0 : 0xFF000000 | rgb;
        }
    }
    int width = 0, height = 0;
    for (const host::PanelWindow& window : panel.layout.windows) {
        width = std::max(width, int(std::lround(window.width * k)));
        height += int(std::lround(window.height * k));
    }
    for (auto _ : state) {
        render::Image frame(width, height);
        double top = 0;
        for (std::size_t w = 0; w < panel.layout.windows.size(); ++w) {
            const host::PanelWindow& window = panel.layout.windows[w];
            render::draw_scaled(frame, backgrounds[w], 0, top, window.width * k, window.height * k, options);
            for (const host::PlacedGauge& g : window.gauges)
                render::draw_scaled(frame, render::render_gauge(*g.instance, options), g.x * k, top + g.y * k,
                                    g.width * k, g.height * k, options);
            top += std::lround(window.height * k);
        }
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(Frame_composed)->Name("Frame/composed")->ArgNames({"scale", "smooth"})->ArgsProduct({{1, 2}, {0, 1}});

void Frame_unchanged(benchmark::State& state) {
    DefaultPanel panel;
    if (!panel.open()) return state.SkipWithError(panel.error.c_str());
    render::PanelPainter painter(panel.layout, options_of(state));
    painter.paint();
    for (auto _ : state) benchmark::DoNotOptimize(painter.paint());
}
BENCHMARK(Frame_unchanged)->Name("Frame/unchanged")->ArgNames({"scale", "smooth"})->Args({1, 0});

// One needle moved by a pass between frames (the pass itself not timed): the Mach meter's, from
// 0 to Mach 0.5 and back.
void Frame_one_needle(benchmark::State& state) {
    DefaultPanel panel;
    if (!panel.open()) return state.SkipWithError(panel.error.c_str());
    render::PanelPainter painter(panel.layout, options_of(state));
    painter.paint();
    constexpr std::uint32_t mach_x20480 = 64;
    double value = 0;
    std::size_t boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        value = value == 0 ? 0.5 * 20480 : 0;
        panel.host->set_variable(mach_x20480, value);
        panel.host->update_pass();
        state.ResumeTiming();
        boxes = painter.paint().size();
    }
    state.counters["boxes"] = double(boxes);
}
BENCHMARK(Frame_one_needle)->Name("Frame/one_needle")->ArgNames({"scale", "smooth"})->Args({1, 0});

void Png(benchmark::State& state) {
    const render::Image frame = panel_frame(state, double(state.range(0)));
    const std::string path = std::string(BENCH_OUTPUT_DIR) + "/render_bench.png";
    std::string error;
    for (auto _ : state)
        if (!render::write_png(frame, path, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(Png)->ArgName("scale")->Arg(1)->Unit(benchmark::kMillisecond);

// The file as png_image's defaults wrote it before, for comparison: straight RGBA, zlib's
// default level, every filter tried.
void Png_rgba_defaults(benchmark::State& state) {
    const render::Image frame = panel_frame(state, double(state.range(0)));
    const std::string path = std::string(BENCH_OUTPUT_DIR) + "/render_bench_rgba.png";
    for (auto _ : state) {
        const render::Rgba rgba = render::to_rgba(frame);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = png_uint_32(rgba.width), png.height = png_uint_32(rgba.height);
        png.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.bytes.data(), 0, nullptr))
            state.SkipWithError(png.message);
    }
}
BENCHMARK(Png_rgba_defaults)->Name("Png/rgba_defaults")->ArgName("scale")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
