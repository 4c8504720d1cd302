/*
 * Feeds UDP datagrams from one peer to the feed, and sends the feed's property writes down a
 * telnet connection that reopens itself. start() hooks the feed's clock and write function to this
 * link, then launches two independent chains of handlers: receive() arms itself again after each
 * datagram, while connect_telnet() leads to read_telnet() and flush(). Telnet errors go through
 * telnet_lost(), whose timer leads back to connect_telnet(). Sockets, queue and flags live in
 * State, which every handler holds by shared pointer, so handlers may still run after the link is
 * gone; the stopped flag then makes them return before they touch the feed.
 */
#include "flightgear_link.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <chrono>
#include <deque>

namespace web {
namespace {

namespace asio = boost::asio;
using udp = asio::ip::udp;
using tcp = asio::ip::tcp;

// FlightGear's telnet answers are read and dropped; a line longer than this ends the connection.
constexpr std::size_t max_telnet_line_bytes = 64 * 1024;
// Writes waiting while the telnet line is busy; more are refused (reported, not queued forever).
constexpr std::size_t max_queued_writes = 256;

}  // namespace

// The steady clock does not jump when the wall clock is set. Its epoch is arbitrary, so only
// differences between two readings mean anything.
double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct FlightGearLink::State : std::enable_shared_from_this<FlightGearLink::State> {
    State(asio::io_context& io_context, sim::flightgear::Feed& flight_feed)
        : io(io_context), feed(flight_feed), socket(io_context), telnet(io_context), retry(io_context) {}

    asio::io_context& io;
    sim::flightgear::Feed& feed;
    udp::socket socket;
    asio::ip::address peer;
    // The extra byte makes an oversized datagram arrive longer than the limit, instead of looking
    // like one of exactly the limit.
    std::array<char, sim::flightgear::max_datagram_bytes + 1> datagram{};
    udp::endpoint sender;
    std::uint64_t foreign = 0;

    tcp::socket telnet;
    tcp::endpoint telnet_endpoint;
    asio::steady_timer retry;
    bool telnet_up = false;
    // The front line is the one being written and stays queued until its write completes, so an
    // empty queue means the line is idle.
    std::deque<std::string> outgoing;
    asio::streambuf incoming{max_telnet_line_bytes};
    bool stopped = false;

    // One receive is outstanding at a time, because datagram and sender are reused: the next is
    // armed only after the feed has returned. An error other than an abort loses that datagram but
    // not the loop.
    void receive() {
        socket.async_receive_from(asio::buffer(datagram), sender,
                                  [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
                                      if (error == asio::error::operation_aborted || self->stopped) return;
                                      if (!error) {
                                          // Only the address is compared, not the port, so the
                                          // peer may send from any port.
                                          if (self->sender.address() != self->peer) ++self->foreign;
                                          else self->feed.receive({self->datagram.data(), size}, steady_seconds());
                                      }
                                      self->receive();
                                  });
    }

    void connect_telnet() {
        if (stopped) return;
        telnet.async_connect(telnet_endpoint, [self = shared_from_this()](boost::system::error_code error) {
            if (self->stopped) return;
            if (error) return self->telnet_lost("no telnet server at port " + std::to_string(self->telnet_endpoint.port()) +
                                                ": " + error.message() + "; retrying");
            self->telnet_up = true;
            self->feed.set_telnet_state(true, "");
            // Data mode: no prompts, answers only.
            self->outgoing.push_front("data");
            self->flush();
            self->read_telnet();
        });
    }

    // Queued writes are dropped, not replayed after the reconnect. Closing the socket aborts the
    // other pending operation, whose handler sees operation_aborted and returns, and it lets the
    // next async_connect open the socket afresh.
    void telnet_lost(const std::string& why) {
        telnet_up = false;
        outgoing.clear();
        boost::system::error_code ignored;
        telnet.close(ignored);
        feed.set_telnet_state(false, why);
        retry.expires_after(std::chrono::milliseconds(int(telnet_retry_s * 1000)));
        retry.async_wait([self = shared_from_this()](boost::system::error_code error) {
            if (!error) self->connect_telnet();
        });
    }

    // The answers are of no use here, but a pending read is what notices a closed connection when
    // nothing is being written.
    void read_telnet() {
        asio::async_read_until(telnet, incoming, '\n', [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
            if (self->stopped || error == asio::error::operation_aborted) return;
            if (error) return self->telnet_lost("FlightGear's telnet connection was lost (" + error.message() + "); retrying");
            self->incoming.consume(size);
            self->read_telnet();
        });
    }

    // The limit counts the line in flight too. A size of 1 after the push means nothing was being
    // written, so the write starts here; otherwise flush()'s handler reaches the new line in its
    // turn.
    bool send(const sim::flightgear::PropertyWrite& write) {
        if (!telnet_up || outgoing.size() >= max_queued_writes) return false;
        outgoing.push_back(write.command);
        if (outgoing.size() == 1) flush();
        return true;
    }

    // async_write only refers to the buffer, so the handler holds the line until it is done.
    // Writes must not overlap on one socket, hence the next starts from the completion of the
    // last.
    void flush() {
        if (outgoing.empty() || !telnet_up) return;
        auto line = std::make_shared<std::string>(outgoing.front() + "\r\n");
        asio::async_write(telnet, asio::buffer(*line), [self = shared_from_this(), line](boost::system::error_code error, std::size_t) {
            if (self->stopped || error == asio::error::operation_aborted) return;
            if (error) return self->telnet_lost("FlightGear's telnet connection was lost (" + error.message() + "); retrying");
            self->outgoing.pop_front();
            self->flush();
        });
    }
};

FlightGearLink::FlightGearLink(asio::io_context& io, sim::flightgear::Feed& feed)
    : state_(std::make_shared<State>(io, feed)) {}

// The feed must outlive the link, since its write function is cleared here: that function holds a
// plain pointer to State.
FlightGearLink::~FlightGearLink() {
    state_->stopped = true;
    boost::system::error_code ignored;
    state_->socket.close(ignored);
    state_->telnet.close(ignored);
    state_->retry.cancel();
    state_->feed.write = nullptr;
}

bool FlightGearLink::start(const FlightGearOptions& options, std::string& error) {
    boost::system::error_code code;
    // make_address reads numeric addresses only, so "localhost" is replaced by hand; other host
    // names are refused.
    const auto listen = asio::ip::make_address(options.listen_address == "localhost" ? "127.0.0.1" : options.listen_address, code);
    if (code) {
        error = "'" + options.listen_address + "' is no IP address";
        return false;
    }
    state_->peer = asio::ip::make_address(options.peer_address == "localhost" ? "127.0.0.1" : options.peer_address, code);
    if (code) {
        error = "'" + options.peer_address + "' is no IP address";
        return false;
    }
    const udp::endpoint endpoint(listen, options.udp_port);
    state_->socket.open(endpoint.protocol(), code);
    if (!code) state_->socket.bind(endpoint, code);
    if (code) {
        error = "cannot listen for FlightGear on UDP port " + std::to_string(options.udp_port) + ": " + code.message();
        return false;
    }
    // From here nothing fails, so an error above leaves the feed's clock and write function as
    // they were.
    state_->telnet_endpoint = tcp::endpoint(state_->peer, options.telnet_port);
    state_->feed.clock = steady_seconds;
    state_->feed.write = [state = state_.get()](const sim::flightgear::PropertyWrite& write) { return state->send(write); };
    state_->feed.set_telnet_state(false, "connecting to FlightGear's telnet port " + std::to_string(options.telnet_port));
    state_->receive();
    state_->connect_telnet();
    return true;
}

std::uint64_t FlightGearLink::foreign_datagrams() const { return state_->foreign; }

std::uint16_t FlightGearLink::udp_port() const {
    boost::system::error_code ignored;
    return state_->socket.local_endpoint(ignored).port();
}

}  // namespace web
