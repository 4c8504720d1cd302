// panelview serve: the live panel in a browser (host/web).
#include "serve.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <cstdlib>
#include <memory>
#include <optional>
#include <iostream>

#include "host/web/flightgear_link.h"
#include "host/web/live_panel.h"
#include "host/web/server.h"

namespace {

// Judges the text alone, without a lookup. The answer decides whether the --bind warning is
// printed and whether the FlightGear link keeps its default addresses.
bool loopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

// "UDP_PORT" or "UDP_PORT,TELNET_PORT", each 1 to 65535.
bool read_flightgear_ports(const std::string& text, web::FlightGearOptions& options) {
    // Accepts a word only if strtol uses all of it and the value is in range, so `5500x`, `0` and
    // an empty word fail. A number too big for a long comes back as the largest long and fails the
    // range. `out` is written on success alone.
    auto port = [](const std::string& word, std::uint16_t& out) {
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || value < 1 || value > 65535) return false;
        out = static_cast<std::uint16_t>(value);
        return true;
    };
    // With no comma, substr(0, npos) is the whole text and the telnet port keeps its default:
    // `5500` sets one port, `5500,5501` sets both, and `5500,` fails on its empty second word.
    const std::size_t comma = text.find(',');
    if (!port(text.substr(0, comma), options.udp_port)) return false;
    return comma == std::string::npos || port(text.substr(comma + 1), options.telnet_port);
}

}  // namespace

int serve_command(int argc, char** argv, const std::string& default_gauge_dir) {
    web::LivePanelOptions panel_options;
    web::ServerOptions server_options;
    std::vector<std::string> inputs;
    std::optional<web::FlightGearOptions> flightgear;
    // Kept apart until the loop is over, because --flightgear-host may come before the
    // --flightgear that creates the options it belongs to.
    std::string flightgear_host;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "--port" || arg == "--bind" || arg == "--scenario" || arg == "--gauges" ||
                                 arg == "--flightgear-host";
        if (takes_value && i + 1 >= argc) {
            std::cerr << "panelview serve: " << arg << " needs a value\n";
            return 2;
        }
        if (arg == "--port") {
            const std::string text = argv[++i];
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::cerr << "panelview serve: --port takes a port from 0 (any free one) to 65535, not '" << text
                          << "'\n";
                return 2;
            }
            server_options.port = static_cast<std::uint16_t>(port);
        } else if (arg == "--bind") {
            server_options.bind_address = argv[++i];
        } else if (arg == "--scenario") {
            panel_options.scenario_path = argv[++i];
        } else if (arg == "--gauges") {
            panel_options.gauge_dirs.push_back(argv[++i]);
        } else if (arg == "--flightgear") {
            flightgear.emplace();
            // Its ports are optional: the next word is they when it starts with a digit.
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9' &&
                !read_flightgear_ports(argv[++i], *flightgear)) {
                // The index moves only once the digit test has passed, so argv[i] is the refused
                // word itself.
                std::cerr << "panelview serve: --flightgear takes UDP_PORT or UDP_PORT,TELNET_PORT (1 to 65535), not '"
                          << argv[i] << "'\n";
                return 2;
            }
        } else if (arg == "--flightgear-host") {
            flightgear_host = argv[++i];
        } else if (arg == "--edit") {
            panel_options.edit = true;
        } else if (arg == "--edit-from-anywhere") {
            panel_options.edit = true;
            panel_options.save_from_anywhere = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview serve: unknown option " << arg << '\n';
            return 2;
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.size() != 1) {
        std::cerr << "panelview serve: give one panel folder\n";
        return 2;
    }
    if (!flightgear_host.empty() && !flightgear) {
        std::cerr << "panelview serve: --flightgear-host needs --flightgear\n";
        return 2;
    }
    panel_options.panel_dir = inputs.front();
    panel_options.gauge_dirs.push_back(default_gauge_dir);

    web::LivePanel panel;
    std::string error;
    // Opened before the server listens, so a panel that cannot be opened ends the command without
    // taking the port.
    if (!panel.open(panel_options, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    // Declared before the server, the link and the signal set, which are built on it and so are
    // destroyed before it.
    boost::asio::io_context io;
    web::Server server(io, panel);
    if (!server.listen(server_options, error)) {
        std::cerr << "panelview serve: " << error << '\n';
        return 2;
    }
    if (!loopback(server_options.bind_address))
        std::cerr << "panelview serve: WARNING: listening on " << server_options.bind_address
                  << ", not only this machine: anyone who reaches it can operate the panel"
                  << (panel_options.save_from_anywhere ? " and save its panel.cfg" : "") << "\n";
    std::unique_ptr<web::FlightGearLink> flightgear_link;
    if (flightgear) {
        if (!flightgear_host.empty() && !loopback(flightgear_host)) {
            flightgear->peer_address = flightgear_host;
            flightgear->listen_address = flightgear_host.find(':') == std::string::npos ? "0.0.0.0" : "::";
        }
        // The panel is given the ports first, and the link is built on what use_flightgear
        // returns.
        flightgear_link = std::make_unique<web::FlightGearLink>(
            io, panel.use_flightgear(flightgear->udp_port, flightgear->telnet_port));
        if (!flightgear_link->start(*flightgear, error)) {
            std::cerr << "panelview serve: " << error << '\n';
            return 2;
        }
        if (flightgear->listen_address != "127.0.0.1")
            std::cerr << "panelview serve: WARNING: listening for FlightGear on every address (UDP port "
                      << flightgear->udp_port << "), not only this machine; only datagrams from "
                      << flightgear->peer_address << " are taken\n";
        std::cout << "panelview serve: flying with FlightGear: its datagrams on UDP port " << flightgear->udp_port
                  << ", its telnet server at " << flightgear->peer_address << " port " << flightgear->telnet_port
                  << std::endl;
    }
    // Turns Ctrl-C and SIGTERM into a handler run by io.run. Stopping the loop lets run return, so
    // the closing line is printed and the locals are destroyed, where the default action would end
    // the process at once.
    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    server.start();
    // The address comes from the server, not from the options, since --port 0 leaves the port to
    // be chosen when it listens. endl flushes the line before io.run blocks.
    std::cout << "panelview serve: the panel is live at " << server.address() << " (Ctrl-C stops)" << std::endl;
    io.run();
    std::cout << "panelview serve: stopped" << std::endl;
    return 0;
}
