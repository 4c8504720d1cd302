// A panel host with the built gauge modules, for tests that drive modules through the real
// plug-in boundary.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/core/panel_host.h"
#include "host/core/scenario.h"

class HostTest : public ::testing::Test {
protected:
    HostTest() : panel_({TEST_GAUGE_DIR, GAUGE_DIR}) { panel_.trace = &trace_; }

    host::GaugeInstance& create(const std::string& name, const std::string& module,
                                const std::string& gauge) {
        std::string error;
        host::GaugeInstance* instance = panel_.create_instance(name, module, gauge, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance == nullptr) throw std::runtime_error(error);
        return *instance;
    }

    static const host::ElementState& element(const host::GaugeInstance& instance, int number) {
        return instance.elements.at(number - 1);
    }

    void update(int passes = 1) {
        for (int i = 0; i < passes; ++i) panel_.update_pass();
    }

    // Runs scenario text as panelview does, with `simulator` for its sim lines; errors into `errors`.
    host::ScenarioStatus run_scenario(const std::string& text, std::ostream& errors,
                                      host::ScenarioSimulation* simulator = nullptr) {
        std::vector<host::ScenarioCommand> commands;
        std::string error;
        if (!host::parse_scenario_text("s.scn", text, commands, error)) {
            errors << error << '\n';
            return host::scenario_bad_input;
        }
        host::ScenarioRunner runner{panel_, trace_, errors, {}};
        runner.simulator = simulator;
        return runner.run(commands);
    }

    // The trace written since the last call.
    std::string take_trace() {
        std::string text = trace_.str();
        trace_.str("");
        return text;
    }

    std::ostringstream trace_;
    host::PanelHostCore panel_;
};
