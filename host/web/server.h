// The live panel's server: its page, the variables' values (/api/variables, JSON) and a WebSocket
// (/ws) over HTTP with Boost.Beast, on one thread that also runs the panel's passes (and
// FlightGear's link), so that nothing else ever touches the host.
#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "live_panel.h"

namespace web {

// Connections at once (page loads and WebSockets); more are closed as they come.
inline constexpr std::size_t max_connections = 64;
// A WebSocket message larger than this closes its connection (the panel refuses smaller
// oversized ones itself, with an error).
inline constexpr std::size_t max_websocket_message_bytes = 64 * 1024;

struct ServerOptions {
    std::string bind_address = "127.0.0.1";
    std::uint16_t port = 0;   // 0: any free port
};

class Server {
public:
    Server(boost::asio::io_context& io, LivePanel& panel);
    ~Server();

    // Listens; false with the reason in `error`.
    bool listen(const ServerOptions& options, std::string& error);
    // "http://ADDRESS:PORT/" once listening.
    std::string address() const;
    // Accepts connections and runs the panel's passes until the io_context stops.
    void start();

    struct State;   // shared with the connections, which may outlive the Server object

private:
    std::shared_ptr<State> state_;
};

}  // namespace web
