// The live panel's server: its page, the variables' values (/api/variables, JSON) and a WebSocket
// (/ws) over HTTP with Boost.Beast, on one thread that also runs the panel's passes (and
// FlightGear's link), so that nothing else ever touches the host.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "live_panel.h"

namespace web {

// Connections at once (page loads and WebSockets). When all are taken, a new one takes the
// slot of the connection that has waited longest for its request (a client trickling its
// request head, or idle between requests), so that the page always answers; with none such,
// it is closed.
inline constexpr std::size_t max_connections = 64;
// Of them, WebSockets at most: the rest stay for page loads.
inline constexpr std::size_t max_websockets = 48;
// A request's head must arrive whole within this, and a WebSocket's first message (the page
// sends its view at once) within this of its opening.
inline constexpr auto request_timeout = std::chrono::seconds(10);
inline constexpr auto first_message_timeout = std::chrono::seconds(10);
// A WebSocket message larger than this closes its connection (the panel refuses smaller
// oversized ones itself, with an error).
inline constexpr std::size_t max_websocket_message_bytes = 64 * 1024;

// Why a request may not be answered, or empty when it may. Its Host must name this server: a
// loopback address, `localhost`, or the address it is bound to (any IP address when bound to
// all of them), with its port; a page of another site whose name has been rebound to this
// address sends that name (DNS rebinding). Its Origin, when it has one, must be this server's
// page in the same terms (a page of another site). A program that sends no Origin is no browser
// acting for its user, and is let in. For every request: the page, /ws and /api/ alike.
std::string foreign_request(std::string_view host, std::optional<std::string_view> origin,
                            const boost::asio::ip::address& bound_address, std::uint16_t port);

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
