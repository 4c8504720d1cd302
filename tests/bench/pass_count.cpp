// Update passes of the default panel under callgrind: `valgrind --tool=callgrind
// --collect-atstart=no pass_count N` counts the instructions of N passes alone (the panel is
// opened and run for a simulated second first, outside the count). scripts/bench splits the
// count between the modules' code and the host's.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/core/panel_config.h"
#include "host/core/panel_host.h"

int main(int argc, char** argv) {
    const long passes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
    host::PanelConfig config;
    std::string error;
    if (!host::read_panel_config(DEFAULT_PANEL_DIR, config, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    host::PanelHostCore panel(host::panel_module_dirs(config, {GAUGE_DIR}));
    host::Panel layout;
    if (!host::open_panel(panel, config, layout, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    for (int i = 0; i < 18; ++i) panel.update_pass();
    double altitude_m = 100;
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < passes; ++i) {
        panel.set_variable(614, altitude_m += 0.5);   // one needle moving, as in flight
        panel.update_pass();
    }
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%ld passes of %zu gauges\n", passes, panel.instances().size());
    return 0;
}
