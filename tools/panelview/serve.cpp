// panelview serve: the live panel in a browser (host/web).
#include "serve.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <cstdlib>
#include <iostream>

#include "host/web/live_panel.h"
#include "host/web/server.h"

namespace {

bool loopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

}  // namespace

int serve_command(int argc, char** argv, const std::string& default_gauge_dir) {
    web::LivePanelOptions panel_options;
    web::ServerOptions server_options;
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "--port" || arg == "--bind" || arg == "--scenario" || arg == "--gauges";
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
    panel_options.panel_dir = inputs.front();
    panel_options.gauge_dirs.push_back(default_gauge_dir);

    web::LivePanel panel;
    std::string error;
    if (!panel.open(panel_options, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    boost::asio::io_context io;
    web::Server server(io, panel);
    if (!server.listen(server_options, error)) {
        std::cerr << "panelview serve: " << error << '\n';
        return 2;
    }
    if (!loopback(server_options.bind_address))
        std::cerr << "panelview serve: WARNING: listening on " << server_options.bind_address
                  << ", not only this machine: anyone who reaches it can operate the panel\n";
    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    server.start();
    std::cout << "panelview serve: the panel is live at " << server.address() << " (Ctrl-C stops)" << std::endl;
    io.run();
    std::cout << "panelview serve: stopped" << std::endl;
    return 0;
}
