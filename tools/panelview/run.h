// `panelview run SCENARIO...`: scenarios against a panel host, answered with a trace. Built into
// panelview, which runs the scenarios that draw nothing, and into panelview-draw.so, which runs
// those that draw on its own host (only the command line crosses between the two).
#pragma once

#include <string>

#include "host/core/scenario.h"

// True when the scenario files given to `run` parse and one of them has a `render` line.
bool run_draws(int argc, char** argv);

// Runs `panelview run ARGS...`; returns the exit status. `render` draws the scenario's pictures
// (none: `render` lines fail).
int run_command(int argc, char** argv, const std::string& default_gauge_dir, const host::RenderHook& render);
