// The panel served as `panelview serve --flightgear` serves it, for the tests that feed it.
#pragma once

#include <nlohmann/json.hpp>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/web/flightgear_link.h"
#include "host/web/live_panel.h"
#include "host/web/server.h"

namespace flightgear_test {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;

// The default panel fed by FlightGear on a thread of its own; the test speaks to it over sockets,
// or on that thread through on_panel().
class LiveFeed {
public:
    // Everything is set up before the thread starts, so up to then the panel belongs to the
    // caller's thread. A failure throws while there is still no thread to join.
    LiveFeed(std::uint16_t udp_port, std::uint16_t telnet_port, bool edit = false) {
        std::string error;
        web::LivePanelOptions options{DEFAULT_PANEL_DIR, {GAUGE_DIR}, ""};
        options.edit = edit;
        if (!panel_.open(options, error)) throw std::runtime_error(error);
        feed_ = &panel_.use_flightgear(udp_port, telnet_port);
        link_ = std::make_unique<web::FlightGearLink>(io_, *feed_);
        web::FlightGearOptions link_options;
        link_options.udp_port = udp_port;
        link_options.telnet_port = telnet_port;
        if (!link_->start(link_options, error)) throw std::runtime_error(error);
        server_ = std::make_unique<web::Server>(io_, panel_);
        if (!server_->listen({}, error)) throw std::runtime_error(error);
        server_->start();
        // The port is read back from the server's address, after its last colon, since none was
        // asked for.
        http_port_ = std::uint16_t(std::stoi(server_->address().substr(server_->address().rfind(':') + 1)));
        thread_ = std::thread([this] { io_.run(); });
    }
    // Stopped first, or run() would go on waiting for connections and join would not return.
    // Joined before the members go, as the thread works on them.
    ~LiveFeed() {
        io_.stop();
        thread_.join();
    }

    std::uint16_t udp_port() const { return link_->udp_port(); }
    // The feed as the page shows it; on the panel's thread.
    sim::flightgear::FeedStatus feed_status() const { return feed_->status(web::steady_seconds()); }

    template <typename Work>
    auto on_panel(Work work) {
        // The result, or an exception thrown by the work, reaches the caller through the future.
        // Do not call this from the panel's own thread: get() would wait for a task that thread
        // can no longer run.
        std::packaged_task<decltype(work(panel_))()> task([&] { return work(panel_); });
        auto result = task.get_future();
        asio::post(io_, [&] { task(); });
        return result.get();
    }

    // GET /api/variables: number → value.
    std::map<std::uint32_t, double> variables() {
        // A context of its own for blocking calls, so the client leaves the panel's alone. The
        // panel's thread has to be free to answer.
        asio::io_context io;
        tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), http_port_});
        // Connection: close lets the read below run to the end of the stream instead of working
        // out a length.
        const std::string request = "GET /api/variables HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(http_port_) +
                                    "\r\nConnection: close\r\n\r\n";
        asio::write(socket, asio::buffer(request));
        std::string response;
        boost::system::error_code error;
        // The end of the stream arrives as an error; the overload without this argument would
        // throw on it.
        asio::read(socket, asio::dynamic_buffer(response), error);
        const auto body = nlohmann::json::parse(response.substr(response.find("\r\n\r\n") + 4));
        std::map<std::uint32_t, double> values;
        // A value that is no JSON number becomes NAN, so its variable stays in the map.
        for (const nlohmann::json& v : body)
            values[v["number"].get<std::uint32_t>()] = v["value"].is_number() ? v["value"].get<double>() : NAN;
        return values;
    }

    // UDP confirms nothing: on return the panel may not have read the datagram yet.
    void send(const std::string& datagram) {
        sender_.send_to(asio::buffer(datagram), udp::endpoint(asio::ip::make_address("127.0.0.1"), udp_port()));
    }

private:
    // Declared first and so destroyed last: the link and the server are built on it, and on panel_
    // after it.
    asio::io_context io_;
    web::LivePanel panel_;
    // Not owned: the address of what use_flightgear returned.
    sim::flightgear::Feed* feed_ = nullptr;
    std::unique_ptr<web::FlightGearLink> link_;
    std::unique_ptr<web::Server> server_;
    std::uint16_t http_port_ = 0;
    std::thread thread_;
    // Never run, as send_to blocks by itself; declared before the socket that needs it.
    asio::io_context sender_io_;
    udp::socket sender_{sender_io_, udp::endpoint(udp::v4(), 0)};
};

}  // namespace flightgear_test
