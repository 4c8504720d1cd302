// panelview serve PANEL_DIR [--port N] [--bind ADDR] [--scenario FILE] [--gauges DIR]...
#pragma once

#include <string>

// Runs until interrupted; returns the exit status. `default_gauge_dir` is searched after any
// --gauges folders.
int serve_command(int argc, char** argv, const std::string& default_gauge_dir);
