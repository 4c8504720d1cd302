// COUNT instances of each gauge of the default panel in one host, for the benchmarks that
// watch how the cost of an instance grows with their number.
#pragma once

#include <malloc.h>

#include <memory>
#include <string>

#include "host/core/panel_config.h"
#include "host/core/panel_host.h"

struct EveryGauge {
    std::unique_ptr<host::PanelHostCore> panel;
    std::size_t instances = 0;
    // The heap the instances took, each module's decoded bitmaps with them (decoded afresh: the
    // process-wide cache is emptied first); the modules themselves are loaded before.
    double heap_bytes_per_instance = 0;
    std::string error;

    explicit EveryGauge(long count) {
        host::PanelConfig config;
        if (!host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) return;
        panel = std::make_unique<host::PanelHostCore>(host::panel_module_dirs(config, {GAUGE_DIR}));
        for (const host::PanelWindowEntry& window : config.windows)
            for (const host::PanelGaugeEntry& gauge : window.gauges)
                if (panel->load_module(gauge.module, error) == nullptr) return;
        const std::size_t cache_limit = host::bitmap_cache_use().limit_bytes;
        host::set_bitmap_cache_limit(0);
        host::set_bitmap_cache_limit(cache_limit);
        const std::size_t heap_before = mallinfo2().uordblks;
        for (long copy = 0; copy < count; ++copy)
            for (const host::PanelWindowEntry& window : config.windows)
                for (const host::PanelGaugeEntry& gauge : window.gauges) {
                    const std::string name = gauge.gauge.empty()
                                                 ? panel->load_module(gauge.module, error)->gauges.front()->name
                                                 : gauge.gauge;
                    if (!panel->create_instance("g" + std::to_string(instances), gauge.module, name, error))
                        return;
                    ++instances;
                }
        heap_bytes_per_instance = double(mallinfo2().uordblks - heap_before) / double(instances);
        error.clear();
    }
};
