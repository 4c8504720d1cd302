// The live panel's line to FlightGear: its generic protocol's datagrams in over UDP (only from
// the configured peer), property writes out through its telnet property server (reconnected
// when lost). Runs on the server's thread, like the panel.
#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "host/sim/flightgear.h"

namespace web {

struct FlightGearOptions {
    std::uint16_t udp_port = sim::flightgear::default_udp_port;
    std::uint16_t telnet_port = sim::flightgear::default_telnet_port;
    // Where datagrams are listened for, and the only peer they are taken from; FlightGear's
    // telnet server is reached there too.
    std::string listen_address = "127.0.0.1";
    std::string peer_address = "127.0.0.1";
};

// Reconnect the telnet line this long after it is lost or refused.
inline constexpr double telnet_retry_s = 2.0;

class FlightGearLink {
public:
    FlightGearLink(boost::asio::io_context& io, sim::flightgear::Feed& feed);
    ~FlightGearLink();
    FlightGearLink(const FlightGearLink&) = delete;
    FlightGearLink& operator=(const FlightGearLink&) = delete;

    // Binds the UDP port and starts connecting to telnet; false with the reason in `error`.
    bool start(const FlightGearOptions& options, std::string& error);
    // Datagrams from another peer, dropped unread.
    std::uint64_t foreign_datagrams() const;
    // The UDP port listened on (the one given, or the one chosen for port 0).
    std::uint16_t udp_port() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Seconds on the steady clock: the feed's time.
double steady_seconds();

}  // namespace web
