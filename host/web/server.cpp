/*
 * Serves the live panel over HTTP and WebSocket and drives its passes from a timer on the same
 * io_context. An accepted socket starts as an HTTP session, which answers requests in turn or
 * hands the socket to a WebSocket session that joins the panel as a client. Pending handlers hold
 * shared pointers to their session or to the common state, so these live until their last
 * operation ends. The counts and the waiting list have no lock, so handlers must not run at the
 * same time. Listening must succeed before the server is started.
 */
#include "server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <iostream>
#include <list>
#include <optional>

#include "host/core/files.h"
#include "page_assets.h"

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Whole nanoseconds, with the fraction cut off: 18 passes a second would give 55,555,555 ns.
constexpr auto pass_period = std::chrono::nanoseconds(std::int64_t(1e9 / host::passes_per_second));
constexpr std::size_t max_request_header_bytes = 8 * 1024;
// A browser that has let this much pile up unread (frames are already held back from it far
// earlier; this is its log and values) is cut off.
constexpr std::size_t max_unsent_bytes = 32 << 20;

}  // namespace

class Reclaimable;

// Shared by the server, its sessions and the pending handlers, so it can outlive the Server
// object. The io_context and the panel are held by reference, and a session calls the panel even
// from its destructor: the panel must still exist when the last session goes.
struct Server::State : std::enable_shared_from_this<Server::State> {
    State(asio::io_context& io_context, LivePanel& live_panel)
        : io(io_context), panel(live_panel), acceptor(io_context), timer(io_context) {}

    asio::io_context& io;
    LivePanel& panel;
    tcp::acceptor acceptor;
    asio::steady_timer timer;
    Clock::time_point next_pass{};
    // Counts HTTP and WebSocket connections together. During an upgrade both session objects exist
    // for a moment, so that one connection counts twice until the HTTP session is gone.
    std::size_t connections = 0;
    std::size_t websockets = 0;
    // Connections waiting for a request, to take a slot back from when all are taken.
    std::list<std::weak_ptr<Reclaimable>> waiting;

    void accept();
    // Closes the connection that has waited longest for its request; false if none waits.
    bool reclaim_slot();
    void schedule_pass();
};

// A connection that can give its slot back: one waiting for a request.
class Reclaimable {
public:
    virtual ~Reclaimable() = default;
    Clock::time_point waiting_since{};
    // Set while a request is being read and cleared when that read ends or the connection is
    // reclaimed, so one that is busy answering is not chosen.
    bool waiting = false;
    virtual void reclaim() = 0;
};

namespace {

// Counts a connection for as long as it lives.
class ConnectionSlot {
public:
    explicit ConnectionSlot(std::shared_ptr<Server::State> state) : state_(std::move(state)) { ++state_->connections; }
    ~ConnectionSlot() { --state_->connections; }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
    Server::State& state() const { return *state_; }

private:
    std::shared_ptr<Server::State> state_;
};

// A WebSocket from a page: its messages go to the panel, the panel's go out in order.
class WebSocketSession final : public std::enable_shared_from_this<WebSocketSession>, public ClientOutbox {
public:
    WebSocketSession(tcp::socket socket, std::shared_ptr<Server::State> state)
        : ws_(std::move(socket)), slot_(std::move(state)), first_message_timer_(ws_.get_executor()) {
        ++slot_.state().websockets;
        beast::error_code failed;
        auto address = beast::get_lowest_layer(ws_).socket().remote_endpoint(failed).address();
        if (address.is_v6() && address.to_v6().is_v4_mapped())
            address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
        loopback_peer_ = !failed && address.is_loopback();
    }
    ~WebSocketSession() override {
        // Covers a session that ends without close(), so that the panel is told before the outbox
        // it was given is destroyed.
        leave();
        --slot_.state().websockets;
    }

    void start(http::request<http::empty_body> request) {
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = std::chrono::seconds(30);   // a ping at half of it; a dead peer goes
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(max_websocket_message_bytes);
        // Pings keep a silent socket open: one that never speaks is closed (a held slot).
        first_message_timer_.expires_after(first_message_timeout);
        // The timer holds only a weak pointer: a shared one would keep a finished session, and its
        // connection slot, until the timer fired.
        first_message_timer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            if (error) return;
            if (auto self = weak.lock()) self->close();
        });
        // The session joins the panel only once the handshake is done, so the panel cannot queue a
        // message on a socket that is not yet ready for one. A failed handshake never joins and
        // ends with this handler.
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            self->id_ = self->slot_.state().panel.connect(*self);
            self->joined_ = true;
            self->read();
        });
    }

    void send_text(std::string json) override {
        queue(std::make_shared<const std::string>(std::move(json)), false);
    }
    void send_binary(std::shared_ptr<const std::string> bytes) override { queue(std::move(bytes), true); }
    std::size_t queued_bytes() const override { return queued_bytes_; }
    bool peer_is_loopback() const override { return loopback_peer_; }

private:
    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->close();
            self->first_message_timer_.cancel();
            Server::State& state = self->slot_.state();
            // A binary message gets an error in reply but does not end the session; reading goes
            // on with the next message.
            if (!self->ws_.got_text()) {
                self->send_text(encode(to_browser::Error{"binary messages are not accepted"}));
            } else {
                // The panel is given a view into buffer_, valid only until the consume() below.
                // That call must stay after receive(), and it also keeps the next message from
                // being appended to this one.
                const auto data = self->buffer_.cdata();
                state.panel.receive(self->id_, {static_cast<const char*>(data.data()), data.size()});
            }
            self->buffer_.consume(self->buffer_.size());
            if (self->joined_) self->read();
        });
    }

    // Adds a message to the outgoing line or cuts the browser off. The limit is 33,554,432 bytes:
    // with 33,000,000 queued, a message of 600,000 is dropped and the session is closed.
    void queue(std::shared_ptr<const std::string> bytes, bool binary) {
        if (closed_ || closed_by_us_) return;
        if (queued_bytes_ + bytes->size() > max_unsent_bytes) {
            // Not now: the panel may be going through its browsers.
            closed_by_us_ = true;
            asio::post(ws_.get_executor(), [self = shared_from_this()] { self->close(); });
            return;
        }
        queued_bytes_ += bytes->size();
        outgoing_.push_back({std::move(bytes), binary});
        // A WebSocket stream allows one write at a time. A length of 1 means that none was
        // running; otherwise the handler of the current write starts the next.
        if (outgoing_.size() == 1) write();
    }

    void write() {
        ws_.binary(outgoing_.front().binary);
        ws_.async_write(asio::buffer(*outgoing_.front().bytes),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            if (error || self->closed_) return self->close();
                            // The message leaves the queue only now, so queued_bytes() includes
                            // the one being written and its bytes stay alive during the write.
                            self->queued_bytes_ -= self->outgoing_.front().bytes->size();
                            self->outgoing_.pop_front();
                            if (!self->outgoing_.empty()) self->write();
                        });
    }

    // The peer went or broke the protocol: the panel forgets it, the socket closes, and the
    // session ends with its last pending operation.
    void close() {
        // Can be repeated: leave() acts only while joined and the rest only while not closed, so a
        // failing read and a failing write may both end up here.
        leave();
        if (closed_) return;
        closed_ = true;
        first_message_timer_.cancel();
        // What is queued stays until the session ends: a write in flight still reads its bytes.
        beast::error_code ignored;
        // Closing the socket makes pending reads and writes finish with an error, and their
        // handlers then let go of the session.
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    void leave() {
        if (!joined_) return;
        // Cleared before the panel is called, so a call back into leave() from there does nothing
        // and disconnect() runs once for each join.
        joined_ = false;
        slot_.state().panel.disconnect(id_);
    }

    struct Outgoing {
        std::shared_ptr<const std::string> bytes;
        bool binary;
    };
    websocket::stream<beast::tcp_stream> ws_;
    ConnectionSlot slot_;
    asio::steady_timer first_message_timer_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> outgoing_;
    std::size_t queued_bytes_ = 0;
    LivePanel::ClientId id_ = 0;
    bool joined_ = false, closed_ = false, closed_by_us_ = false;
    bool loopback_peer_ = false;
};

// One HTTP connection: the page's files by name, the host variables at /api/variables, the
// WebSocket upgrade at /ws, nothing else.
class HttpSession final : public std::enable_shared_from_this<HttpSession>, public Reclaimable {
public:
    HttpSession(tcp::socket socket, std::shared_ptr<Server::State> state)
        : stream_(std::move(socket)), state_(std::move(state)) {}

    // Waits for one request; respond() calls it again when the connection is kept alive. The
    // session enters the waiting list once, on its first read, and stays there while it lives,
    // with `waiting` telling whether it counts.
    void read() {
        if (!listed_) {
            // Entries of ended sessions are swept out only when the list has grown past twice the
            // connection limit, so most reads do not pay for a pass through it.
            if (state_->waiting.size() > 2 * max_connections)
                std::erase_if(state_->waiting, [](const std::weak_ptr<Reclaimable>& weak) { return weak.expired(); });
            state_->waiting.push_back(weak_from_this());
            listed_ = true;
        }
        waiting = true;
        waiting_since = Clock::now();
        // A parser serves a single message, so each request gets a new one. buffer_ is kept, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(max_request_header_bytes);
        // A request that carries a body fails the read, and the connection is closed without an
        // answer.
        parser_->body_limit(0);
        stream_.expires_after(request_timeout);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->waiting = false;
            if (error) return self->close();
            self->answer(self->parser_->release());
        });
    }

    // Only closes the socket. The pending read then ends with an error, and the slot comes free
    // when its handler lets go of the session.
    void reclaim() override {
        waiting = false;
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

private:
    void answer(http::request<http::empty_body> request) {
        const auto origin = request.find(http::field::origin);
        beast::error_code gone;
        // The accepted socket's own local address is the one the client connected to, even when
        // the server listens on every address, so the Host header is compared with that.
        const tcp::endpoint bound = stream_.socket().local_endpoint(gone);
        if (gone) return close();
        // Comes before any routing, so the page, the variables and the WebSocket upgrade all pass
        // the same test.
        const std::string refused = foreign_request(
            {request[http::field::host].data(), request[http::field::host].size()},
            origin == request.end() ? std::nullopt
                                    : std::optional<std::string_view>({origin->value().data(), origin->value().size()}),
            bound.address(), bound.port());
        if (!refused.empty()) return respond(request, http::status::forbidden, refused + "\n");
        if (websocket::is_upgrade(request)) {
            if (request.target() != "/ws") return respond(request, http::status::not_found, "no WebSocket here\n");
            if (state_->websockets >= max_websockets)
                return respond(request, http::status::service_unavailable, "too many live pages open\n");
            // The WebSocket stream has its own timeouts, set in start(); the request's deadline
            // must not carry over to it.
            stream_.expires_never();
            // state_ is empty after this, so nothing below may use it. The slot still counts down
            // properly, because it holds its own pointer to the state.
            std::make_shared<WebSocketSession>(stream_.release_socket(), std::move(state_))->start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return respond(request, http::status::method_not_allowed, "only GET\n");
        if (request.target() == "/api/variables") {
            // Like the page, answered only under the Host and Origin checks above: another site's
            // page must not read the flight.
            return respond(request, http::status::ok, state_->panel.variables_api() + "\n", "application/json");
        }
        const PageAsset* asset = find_page_asset({request.target().data(), request.target().size()});
        if (asset == nullptr) return respond(request, http::status::not_found, "not found\n");
        respond(request, http::status::ok, std::string(asset->body()), asset->content_type);
    }

    void respond(const http::request<http::empty_body>& request, http::status status, std::string body,
                 const char* content_type = "text/plain; charset=utf-8") {
        // The write reads from the response until it completes, so the handler shares ownership of
        // it.
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "panelview");
        response->set(http::field::content_type, content_type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy",
                      "default-src 'self'; img-src 'self' blob: data:; connect-src 'self' ws: wss:; frame-ancestors 'none'");
        // Any answer other than 200 ends the connection, even if the client asked to keep it.
        response->keep_alive(request.keep_alive() && status == http::status::ok);
        const bool head = request.method() == http::verb::head;
        response->body() = std::move(body);
        response->prepare_payload();
        // Must follow prepare_payload(), which takes Content-Length from the body: a HEAD for a
        // 1200-byte file then reports 1200 and sends no content.
        if (head) response->body().clear();
        stream_.expires_after(request_timeout);
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code error, std::size_t) {
            if (error || !response->keep_alive()) return self->close();
            self->read();
        });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    std::shared_ptr<Server::State> state_;
    // Declared after state_, because its initializer copies that pointer and members are
    // initialized in order of declaration.
    ConnectionSlot slot_{state_};
    bool listed_ = false;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
};

}  // namespace

void Server::State::accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        // The acceptor was closed, so the loop ends here and drops its hold on the state. After
        // other errors it goes on accepting.
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            // At the limit a waiting connection makes room for the new one; if none waits, the new
            // socket is closed unanswered. A reclaimed session is still counted until its read
            // handler has run, so the count can pass the limit briefly.
            if (self->connections >= max_connections && !self->reclaim_slot()) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<HttpSession>(std::move(socket), self)->read();
            }
        }
        self->accept();
    });
}

bool Server::State::reclaim_slot() {
    std::erase_if(waiting, [](const std::weak_ptr<Reclaimable>& weak) { return weak.expired(); });
    std::shared_ptr<Reclaimable> oldest;
    // The list is in order of first request, not of waiting time, so all of it is searched. If A
    // was listed first but has waited since second 10, and B since second 4, B is closed.
    for (const auto& weak : waiting) {
        auto candidate = weak.lock();
        if (candidate && candidate->waiting && (!oldest || candidate->waiting_since < oldest->waiting_since))
            oldest = std::move(candidate);
    }
    if (!oldest) return false;
    oldest->reclaim();
    return true;
}

void Server::State::schedule_pass() {
    const Clock::time_point now = Clock::now();
    // Counted from the planned time rather than from now, so late handlers do not add up: with a
    // 50 ms period, a pass planned for 100 that runs at 103 is still followed by one at 150. A lag
    // of up to a second is made up by passes run back to back.
    next_pass += pass_period;
    // After a stall, carry on from now rather than running the missed passes at once.
    if (next_pass < now - std::chrono::seconds(1)) next_pass = now + pass_period;
    timer.expires_at(next_pass);
    timer.async_wait([self = shared_from_this()](beast::error_code error) {
        if (error) return;
        self->panel.tick();
        self->schedule_pass();
    });
}

namespace {

// Whether `authority` ("NAME:PORT", "[V6]:PORT", or a name alone for port 80) names this server.
bool names_this_server(std::string_view authority, const asio::ip::address& bound, std::uint16_t port) {
    // An IPv6 address has colons of its own, so its brackets are dealt with first: "[::1]:8080"
    // gives the name "::1" and the port "8080". Anything but a colon after the bracket is refused.
    std::string_view name = authority, port_text;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        name = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port_text = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        name = authority.substr(0, colon);
        port_text = authority.substr(colon + 1);
    }
    // The port is compared as text, so "08080" does not match 8080. Without a port the name stands
    // for 80, the default of http.
    if (port_text.empty() ? port != 80 : port_text != std::to_string(port)) return false;
    std::string lower(name);
    // Host names ignore case, so "LocalHost" must match too. The cast to unsigned char is needed
    // because tolower() is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "localhost") return true;
    beast::error_code not_ip;
    const asio::ip::address address = asio::ip::make_address(lower, not_ip);
    if (not_ip) return false;   // a name: only a rebound one could reach us by it
    if (address.is_loopback()) return true;
    // Bound to every address, any of ours may be in the Host; an address is never rebound.
    return address == bound || bound.is_unspecified();
}

}  // namespace

// Gives an empty string for a request to be answered, otherwise the reason, which becomes the body
// of the 403. An absent Host arrives as an empty name and is refused on any port, since it is
// neither localhost nor an address.
std::string foreign_request(std::string_view host, std::optional<std::string_view> origin,
                            const asio::ip::address& bound_address, std::uint16_t port) {
    if (!names_this_server(host, bound_address, port))
        return "this server answers only requests sent to its own address (Host: " + host::printable(host, 100) +
               ")";
    // A request without an Origin passes on its Host alone. One that is sent must be http and name
    // this server, so "null" and https origins are refused.
    if (origin) {
        constexpr std::string_view scheme = "http://";
        if (origin->substr(0, scheme.size()) != scheme || !names_this_server(origin->substr(scheme.size()), bound_address, port))
            return "this server answers only its own page (Origin: " + host::printable(*origin, 100) + ")";
    }
    return {};
}

Server::Server(asio::io_context& io, LivePanel& panel) : state_(std::make_shared<State>(io, panel)) {}

Server::~Server() {
    beast::error_code ignored;
    // Pending accept and timer waits end with an error, which stops both loops. Open sessions are
    // not closed here and keep the state alive until they finish.
    state_->acceptor.close(ignored);
    state_->timer.cancel();
}

bool Server::listen(const ServerOptions& options, std::string& error) {
    beast::error_code code;
    // make_address() reads only literal addresses and looks nothing up, so "localhost" is replaced
    // by hand and other names are refused.
    const auto address =
        asio::ip::make_address(options.bind_address == "localhost" ? "127.0.0.1" : options.bind_address, code);
    if (code) {
        error = "'" + options.bind_address + "' is no IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, options.port);
    tcp::acceptor& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), code);
    // Each step runs only if those before it succeeded, so `code` keeps the first failure for the
    // message. On POSIX systems, address reuse lets a restarted server bind while old connections
    // are still winding down.
    if (!code) acceptor.set_option(asio::socket_base::reuse_address(true), code);
    if (!code) acceptor.bind(endpoint, code);
    if (!code) acceptor.listen(asio::socket_base::max_listen_connections, code);
    if (code) {
        error = "cannot listen on " + options.bind_address + " port " + std::to_string(options.port) + ": " +
                code.message();
        return false;
    }
    return true;
}

std::string Server::address() const {
    beast::error_code ignored;
    // Read from the socket, not from the options: with port 0 the system picks the port, and only
    // the socket knows it.
    const tcp::endpoint endpoint = state_->acceptor.local_endpoint(ignored);
    const auto ip = endpoint.address();
    const std::string host = ip.is_v6() ? "[" + ip.to_string() + "]" : ip.to_string();
    return "http://" + host + ":" + std::to_string(endpoint.port()) + "/";
}

void Server::start() {
    state_->accept();
    // schedule_pass() adds a period to this, so the first tick comes one period after the start.
    state_->next_pass = Clock::now();
    state_->schedule_pass();
}

}  // namespace web
