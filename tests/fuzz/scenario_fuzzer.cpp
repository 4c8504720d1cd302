// Scenario files: any text is refused with FILE:LINE or runs against a host with the build's
// modules. Counts are capped so that one input stays short: `update` and click repeats at 50;
// `render` is left out (the runner of this build has no renderer).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/core/number_format.h"
#include "host/core/scenario.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::keep_modules_loaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<host::ScenarioCommand> commands;
    std::string error;
    if (!host::parse_scenario_text("fuzz.scn", std::string(reinterpret_cast<const char*>(data), size), commands,
                                   error)) {
        if (error.rfind("fuzz.scn:", 0) != 0) std::abort();
        return 0;
    }
    std::vector<host::ScenarioCommand> runnable;
    for (host::ScenarioCommand& command : commands) {
        const auto& w = command.words;
        if (w[0] == "render") continue;
        if (w[0] == "update" && w.size() > 1 && *host::parse_integer(w[1]) > 50) continue;
        if (w[0] == "click" && w.size() > 4 && *host::parse_integer(w[4]) > 50) continue;
        runnable.push_back(std::move(command));
    }
    host::PanelHostCore host({FUZZ_GAUGE_DIR});
    std::ostringstream trace, errors;
    host::ScenarioRunner runner{host, trace, errors, nullptr};
    const host::ScenarioStatus status = runner.run(runnable);
    if (status == host::scenario_bad_input && errors.str().rfind("fuzz.scn:", 0) != 0) std::abort();
    return 0;
}
