// What `panelview --help` prints, and what a command given wrong arguments prints after its error.
#pragma once

// One string made of adjacent literals. The preprocessor acts before they are joined, so the
// #ifdef can drop lines from the middle: without PANELVIEW_HAS_RENDERER the help leaves out
// render, fly and serve, which main.cpp then answers as unknown commands. The text repeats facts
// the code holds elsewhere and has to change with them: 6 passes a frame and 10 hundredths of a
// second are the defaults in FlyOptions, the exit statuses 0 and 1 come from check_command, and
// the lookup order follows from appending the default gauge folder after the --gauges ones.
inline constexpr const char* panelview_usage_text =
    "usage:\n"
    "  panelview run [--gauges DIR]... FILE...   run scenario files and print the trace\n"
    "  panelview check [--gauges DIR]... PANEL_DIR\n"
    "      what to fix before copying a panel into the simulator, one finding a line as\n"
    "      panel.cfg:LINE: ...; exits 0 when there is none, 1 when there are\n"
#ifdef PANELVIEW_HAS_RENDERER
    "  panelview render PANEL_DIR|SCENARIO --out FILE.png [--scale S] [--smooth]\n"
    "                   [--passes N] [--gauges DIR]...\n"
    "      draw a panel (its panel.cfg; N update passes first, 1 by default) or the gauges\n"
    "      of a scenario once it has run, side by side, into a PNG file\n"
    "  panelview fly PANEL_DIR FLIGHT.scn (--gif FILE.gif | --at SECONDS --out FILE.png)\n"
    "                [--every N] [--delay CS] [--scale S] [--whole-pixels] [--gauges DIR]...\n"
    "      fly a scenario on a panel's gauges with the simulation behind them: an animation,\n"
    "      a frame every N passes (6) shown CS hundredths of a second (10), or the one frame\n"
    "      SECONDS into the flight; drawn smooth unless --whole-pixels\n"
    "  panelview serve PANEL_DIR [--port N] [--bind ADDR] [--scenario FILE] [--gauges DIR]...\n"
    "                  [--flightgear [UDP_PORT[,TELNET_PORT]]] [--flightgear-host ADDR]\n"
    "                  [--edit | --edit-from-anywhere]\n"
    "      the panel live in a browser at the address it prints (127.0.0.1 and any free\n"
    "      port unless given): press its buttons, move the host variables its gauges read,\n"
    "      switch failures, play a scenario; Ctrl-C stops. --flightgear: FlightGear flies\n"
    "      it (its datagrams on UDP_PORT, 5500; its telnet server on TELNET_PORT, 5501),\n"
    "      from this machine unless --flightgear-host names FlightGear's host. --edit:\n"
    "      place, add and remove its gauges while they run and save its panel.cfg (from\n"
    "      this machine's browsers only, unless --edit-from-anywhere)\n"
#endif
    "\n"
    "Modules are looked up in the --gauges folders in order, then next to panelview\n"
    "(its gauges/ folder).\n";
