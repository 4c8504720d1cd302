// panelview fly PANEL_DIR FLIGHT.scn (--gif FILE.gif | --at SECONDS --out FILE.png)
#pragma once

#include <string>

// Returns the exit status; `default_gauge_dir` is searched after any --gauges folders.
int fly_command(int argc, char** argv, const std::string& default_gauge_dir);
