// The TCP sockets on standalone Asio. One io_context, run only by PollNetwork on the main thread:
// the completion handlers gather bytes and queue events, and the events are handed out after the
// context has done its ready work, so a handler that closes or sends never runs inside Asio.
#include "platform/netsocket.h"

#include "platform/netudp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace plat {

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Reading pauses while this many bytes wait unread, so a peer cannot fill the memory.
constexpr size_t kMaxWaiting = 64 * 1024;

struct Listener;

struct Conn {
    explicit Conn(asio::io_context& io) : sock(io), resolver(io) {}
    SocketId id = 0;
    std::shared_ptr<Listener> owner;
    SocketHandler handler;
    tcp::socket sock;
    tcp::resolver resolver;
    std::string bindAddress;
    uint16_t port = 0;
    std::vector<uint8_t> in;
    std::deque<std::vector<uint8_t>> out;
    size_t outFirstSent = 0;  // bytes of out.front() already written
    Clock::time_point lastProgress;
    std::array<uint8_t, 4096> buffer{};
    bool connected = false;
    bool reading = false;
    bool writing = false;
    bool ended = false;       // the peer closed or an error struck; the end event is queued
    bool userClosed = false;  // CloseSocket ran: nothing more is delivered
    bool closeWhenSent = false;  // CloseSocketWhenSent ran: closed once the send queue is empty
    bool draining = false;       // all was sent and the sending side shut: waits for the peer's end
    Clock::time_point drainSince;
};

struct Listener {
    explicit Listener(asio::io_context& io) : acceptor(io), pause(io) {}
    SocketId id = 0;
    SocketHandler handler;
    tcp::acceptor acceptor;
    asio::steady_timer pause;  // accepting waits on it while descriptors or buffers run out
    bool userClosed = false;
};

// How long a listener stops accepting when the process or the system has no descriptor (or no
// buffer) left: retried at once, the failing accept would spin the frame loop at full load.
constexpr int kAcceptPauseMs = 250;

struct Pending {
    SocketEvent ev;
    std::shared_ptr<Conn> conn;
};

struct State {
    asio::io_context io;
    SocketId nextId = 1;
    std::map<SocketId, std::shared_ptr<Conn>> conns;
    std::map<SocketId, std::shared_ptr<Listener>> listeners;
    std::deque<Pending> events;
    // Connections closed by their owner that still write what was queued before the close.
    std::vector<std::shared_ptr<Conn>> closing;
};

State& S() {
    static State* s = new State();  // never destroyed: handlers may still hold its parts at exit
    return *s;
}

int MapError(const asio::error_code& ec) {
    namespace e = asio::error;
    if (ec == e::connection_aborted)
        return kSockConnAborted;
    if (ec == e::connection_reset || ec == e::broken_pipe)
        return kSockConnReset;
    if (ec == e::connection_refused)
        return kSockConnRefused;
    if (ec == e::timed_out)
        return kSockTimedOut;
    if (ec == e::host_unreachable)
        return kSockHostUnreachable;
    if (ec == e::network_unreachable)
        return kSockNetUnreachable;
    if (ec == e::address_in_use)
        return kSockAddrInUse;
    if (ec == std::errc::address_not_available)
        return kSockAddrNotAvail;
    if (ec == e::host_not_found || ec == e::host_not_found_try_again || ec == e::no_data)
        return kSockHostNotFound;
    return kSockOther;
}

std::shared_ptr<Conn> FindConn(SocketId id) {
    auto it = S().conns.find(id);
    return it == S().conns.end() ? nullptr : it->second;
}

void Queue(const std::shared_ptr<Conn>& c, SockEvent kind, int error = 0) {
    SocketEvent ev;
    ev.kind = kind;
    ev.socket = c->id;
    ev.listener = c->owner ? c->owner->id : 0;
    ev.error = error;
    S().events.push_back({ev, c});
}

// The peer closed (error 0) or the socket failed: the end event is queued once and the socket
// stops working; it stays findable so that bytes that came before the end can still be read.
void End(const std::shared_ptr<Conn>& c, int error) {
    if (c->ended || c->userClosed)
        return;
    c->ended = true;
    asio::error_code ignored;
    c->sock.close(ignored);
    Queue(c, error == 0 ? SockEvent::Disconnected : SockEvent::Error, error);
}

// A connection its owner closed ends now.
void Finish(const std::shared_ptr<Conn>& c) {
    c->userClosed = true;
    asio::error_code ignored;
    c->sock.close(ignored);
}

void StartRead(const std::shared_ptr<Conn>& c);

// Everything queued went out: the sending side is shut (the peer reads the end after the last
// record), and what the peer still sends is read and dropped until it closes too. Closing with
// bytes unread would reset the connection, and the peer could lose the last records.
void BeginDrain(const std::shared_ptr<Conn>& c) {
    c->draining = true;
    c->drainSince = Clock::now();
    asio::error_code ignored;
    c->sock.shutdown(tcp::socket::shutdown_send, ignored);
    StartRead(c);
}

void StartRead(const std::shared_ptr<Conn>& c) {
    if (c->reading || c->ended || c->userClosed || !c->connected || c->in.size() >= kMaxWaiting)
        return;
    c->reading = true;
    c->sock.async_read_some(asio::buffer(c->buffer), [c](const asio::error_code& ec, size_t n) {
        c->reading = false;
        if (c->userClosed || c->ended)
            return;
        if (c->closeWhenSent) {
            // Its owner closed it: what still comes is dropped; the peer's end finishes it.
            if (ec)
                Finish(c);
            else
                StartRead(c);
            return;
        }
        if (n > 0) {
            const bool had = !c->in.empty();
            c->in.insert(c->in.end(), c->buffer.begin(), c->buffer.begin() + static_cast<std::ptrdiff_t>(n));
            if (!had)
                Queue(c, SockEvent::Readable);
        }
        if (ec) {
            End(c, ec == asio::error::eof ? 0 : MapError(ec));
            return;
        }
        StartRead(c);
    });
}

void StartWrite(const std::shared_ptr<Conn>& c) {
    if (c->writing || c->out.empty() || c->ended || c->userClosed)
        return;
    c->writing = true;
    const std::vector<uint8_t>& front = c->out.front();
    c->sock.async_write_some(asio::buffer(front.data() + c->outFirstSent, front.size() - c->outFirstSent),
                             [c](const asio::error_code& ec, size_t n) {
                                 c->writing = false;
                                 if (c->userClosed || c->ended)
                                     return;
                                 if (ec) {
                                     End(c, MapError(ec));
                                     return;
                                 }
                                 if (n > 0)
                                     c->lastProgress = Clock::now();
                                 c->outFirstSent += n;
                                 if (!c->out.empty() && c->outFirstSent >= c->out.front().size()) {
                                     c->out.pop_front();
                                     c->outFirstSent = 0;
                                 }
                                 if (c->closeWhenSent && c->out.empty()) {
                                     BeginDrain(c);
                                     return;
                                 }
                                 StartWrite(c);
                             });
}

void Established(const std::shared_ptr<Conn>& c) {
    c->connected = true;
    c->lastProgress = Clock::now();
    asio::error_code ignored;
    c->sock.set_option(tcp::no_delay(true), ignored);
    StartRead(c);
}

void StartAccept(const std::shared_ptr<Listener>& l) {
    auto c = std::make_shared<Conn>(S().io);
    l->acceptor.async_accept(c->sock, [l, c](const asio::error_code& ec) {
        if (l->userClosed)
            return;
        if (!ec) {
            c->id = S().nextId++;
            c->owner = l;
            c->handler = l->handler;
            S().conns[c->id] = c;
            Established(c);
            Queue(c, SockEvent::Accepted);
        }
        if (!l->acceptor.is_open())
            return;
        // A failed accept ends nothing: listen on. A peer that gave up at once is simply passed
        // over; out of descriptors or memory, the next try waits a moment so that the listener
        // does not spin while the connections already held keep being served.
        const bool exhausted = ec && (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                                      ec == asio::error::no_memory ||
                                      ec == std::errc::too_many_files_open_in_system);
        if (!exhausted) {
            StartAccept(l);
            return;
        }
        l->pause.expires_after(std::chrono::milliseconds(kAcceptPauseMs));
        l->pause.async_wait([l](const asio::error_code& waitError) {
            if (!waitError && !l->userClosed && l->acceptor.is_open())
                StartAccept(l);
        });
    });
}

void ConnectTo(const std::shared_ptr<Conn>& c, const tcp::resolver::results_type& results) {
    if (c->bindAddress.empty()) {
        asio::async_connect(c->sock, results, [c](const asio::error_code& ec, const tcp::endpoint&) {
            if (c->userClosed || c->ended)
                return;
            if (ec) {
                End(c, MapError(ec));
                return;
            }
            Established(c);
            Queue(c, SockEvent::Connected);
        });
        return;
    }
    // A bound socket must keep its family and its binding: connect to the first address of it.
    asio::error_code ec;
    const asio::ip::address local = asio::ip::make_address(c->bindAddress, ec);
    if (ec) {
        End(c, kSockAddrNotAvail);
        return;
    }
    tcp::endpoint target;
    bool found = false;
    for (const auto& r : results) {
        if (r.endpoint().address().is_v4() == local.is_v4()) {
            target = r.endpoint();
            found = true;
            break;
        }
    }
    if (!found) {
        End(c, kSockHostNotFound);
        return;
    }
    c->sock.open(target.protocol(), ec);
    if (!ec)
        c->sock.set_option(tcp::socket::reuse_address(true), ec);
    if (!ec)
        c->sock.bind(tcp::endpoint(local, 0), ec);
    if (ec) {
        End(c, MapError(ec));
        return;
    }
    c->sock.async_connect(target, [c](const asio::error_code& err) {
        if (c->userClosed || c->ended)
            return;
        if (err) {
            End(c, MapError(err));
            return;
        }
        Established(c);
        Queue(c, SockEvent::Connected);
    });
}

void Release(SocketId id) {
    auto c = FindConn(id);
    if (!c)
        return;
    c->userClosed = true;
    asio::error_code ignored;
    c->resolver.cancel();
    c->sock.close(ignored);
    S().conns.erase(id);
}

}  // namespace

SocketId ListenTcp(const std::string& bindAddress, uint16_t port, SocketHandler handler, int* error) {
    asio::error_code ec;
    asio::ip::address address = asio::ip::address_v4::any();
    if (!bindAddress.empty()) {
        address = asio::ip::make_address(bindAddress, ec);
        if (ec) {
            if (error)
                *error = kSockAddrNotAvail;
            return 0;
        }
    }
    auto l = std::make_shared<Listener>(S().io);
    const tcp::endpoint endpoint(address, port);
    l->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        l->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        l->acceptor.bind(endpoint, ec);
    if (!ec)
        l->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error)
            *error = MapError(ec);
        return 0;
    }
    l->id = S().nextId++;
    l->handler = std::move(handler);
    S().listeners[l->id] = l;
    StartAccept(l);
    if (error)
        *error = 0;
    return l->id;
}

SocketId ConnectTcp(const std::string& host, uint16_t port, const std::string& bindAddress, SocketHandler handler) {
    auto c = std::make_shared<Conn>(S().io);
    c->id = S().nextId++;
    c->handler = std::move(handler);
    c->bindAddress = bindAddress;
    c->port = port;
    S().conns[c->id] = c;
    c->resolver.async_resolve(host, std::to_string(port), tcp::resolver::numeric_service,
                              [c](const asio::error_code& ec, const tcp::resolver::results_type& results) {
                                  if (c->userClosed || c->ended)
                                      return;
                                  if (ec || results.empty()) {
                                      End(c, ec ? MapError(ec) : kSockHostNotFound);
                                      return;
                                  }
                                  ConnectTo(c, results);
                              });
    return c->id;
}

bool SendBytes(SocketId socket, const void* data, size_t size) {
    auto c = FindConn(socket);
    if (!c || !c->connected || c->ended)
        return false;
    if (size == 0)
        return true;
    if (c->out.empty())
        c->lastProgress = Clock::now();
    const auto* p = static_cast<const uint8_t*>(data);
    c->out.emplace_back(p, p + size);
    StartWrite(c);
    return true;
}

size_t BytesWaiting(SocketId socket) {
    auto c = FindConn(socket);
    return c ? c->in.size() : 0;
}

size_t ReceiveBytes(SocketId socket, void* out, size_t max) {
    auto c = FindConn(socket);
    if (!c)
        return 0;
    const size_t n = std::min(max, c->in.size());
    std::copy(c->in.begin(), c->in.begin() + static_cast<std::ptrdiff_t>(n), static_cast<uint8_t*>(out));
    c->in.erase(c->in.begin(), c->in.begin() + static_cast<std::ptrdiff_t>(n));
    StartRead(c);
    return n;
}

void CloseSocket(SocketId socket) {
    auto lit = S().listeners.find(socket);
    if (lit != S().listeners.end()) {
        std::shared_ptr<Listener> l = lit->second;
        l->userClosed = true;
        asio::error_code ignored;
        l->pause.cancel();
        l->acceptor.close(ignored);
        S().listeners.erase(lit);
        std::vector<SocketId> accepted;
        for (const auto& [id, c] : S().conns)
            if (c->owner == l)
                accepted.push_back(id);
        for (SocketId id : accepted)
            Release(id);
        return;
    }
    Release(socket);
}

void CloseSocketWhenSent(SocketId socket) {
    auto c = FindConn(socket);
    if (!c || c->ended || !c->connected) {
        CloseSocket(socket);
        return;
    }
    // The owner is done with it: no more events, but the queued bytes still go out.
    c->closeWhenSent = true;
    c->handler = nullptr;
    c->in.clear();
    S().closing.push_back(c);
    S().conns.erase(socket);
    if (c->out.empty() && !c->writing)
        BeginDrain(c);
}

bool SocketOpen(SocketId socket) {
    if (S().listeners.count(socket))
        return true;
    auto c = FindConn(socket);
    return c && !c->ended;
}

std::string LocalAddress(SocketId socket) {
    asio::error_code ec;
    if (auto it = S().listeners.find(socket); it != S().listeners.end()) {
        const auto ep = it->second->acceptor.local_endpoint(ec);
        return ec ? std::string() : ep.address().to_string();
    }
    auto c = FindConn(socket);
    if (!c)
        return "";
    const auto ep = c->sock.local_endpoint(ec);
    return ec ? std::string() : ep.address().to_string();
}

std::string GetLocalIP() { return PreferredAddress(InterfaceAddresses()); }

std::string GetHostNameFromIP(const std::string& address) {
    asio::error_code ec;
    const auto v4 = asio::ip::make_address_v4(address, ec);
    if (ec)
        return std::string();
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(v4.to_uint());
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return std::string();
    return host;
}

std::string PeerAddress(SocketId socket) {
    auto c = FindConn(socket);
    if (!c)
        return "";
    asio::error_code ec;
    const auto ep = c->sock.remote_endpoint(ec);
    return ec ? std::string() : ep.address().to_string();
}

uint16_t LocalPort(SocketId socket) {
    asio::error_code ec;
    if (auto it = S().listeners.find(socket); it != S().listeners.end()) {
        const auto ep = it->second->acceptor.local_endpoint(ec);
        return ec ? 0 : ep.port();
    }
    auto c = FindConn(socket);
    if (!c)
        return 0;
    const auto ep = c->sock.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

size_t OpenSocketCount() {
    size_t n = S().listeners.size();
    for (const auto& [id, c] : S().conns)
        if (!c->ended)
            ++n;
    return n;
}

void PollNetwork() {
    State& s = S();
    s.io.restart();
    s.io.poll();
    PollUdp();
    // A send queue that stopped moving fails its connection, as a refused send would.
    const auto now = Clock::now();
    for (const auto& [id, c] : s.conns)
        if (!c->out.empty() && !c->ended && now - c->lastProgress > std::chrono::milliseconds(kSendStallMs))
            End(c, kSockNoBuffers);
    // A closing connection waits for its peer at most the stall limit, sending or drained.
    for (const std::shared_ptr<Conn>& c : s.closing)
        if (!c->userClosed && now - (c->draining ? c->drainSince : c->lastProgress) > std::chrono::milliseconds(kSendStallMs))
            Finish(c);
    s.closing.erase(std::remove_if(s.closing.begin(), s.closing.end(),
                                   [](const std::shared_ptr<Conn>& c) { return c->userClosed; }),
                    s.closing.end());
    // Bytes a handler left unread are announced again, as a socket with data keeps signalling.
    for (const auto& [id, c] : s.conns) {
        if (c->in.empty() || c->userClosed)
            continue;
        bool queued = false;
        for (const Pending& p : s.events)
            if (p.conn == c && p.ev.kind == SockEvent::Readable)
                queued = true;
        if (!queued)
            Queue(c, SockEvent::Readable);
    }
    std::deque<Pending> batch;
    batch.swap(s.events);
    for (Pending& p : batch) {
        const std::shared_ptr<Conn>& c = p.conn;
        if (c->userClosed || (c->owner && c->owner->userClosed) || !c->handler)
            continue;
        if (p.ev.kind == SockEvent::Readable && c->in.empty())
            continue;
        const SocketHandler handler = c->handler;
        if (p.ev.kind == SockEvent::Disconnected || p.ev.kind == SockEvent::Error) {
            // The bytes that came before the end are handed out first, as long as they are taken.
            size_t before = c->in.size() + 1;
            while (!c->in.empty() && c->in.size() < before && !c->userClosed) {
                before = c->in.size();
                SocketEvent r = p.ev;
                r.kind = SockEvent::Readable;
                r.error = 0;
                handler(r);
            }
            if (c->userClosed)
                continue;
            handler(p.ev);
            Release(c->id);
            continue;
        }
        handler(p.ev);
    }
}

}  // namespace plat
