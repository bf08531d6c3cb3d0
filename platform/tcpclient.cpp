/*
 * Turns Asio's asynchronous operations into calls that block up to a limit. Connect, Send and
 * Receive each start one operation whose handler fills local variables, and RunUntil then drives
 * the private context on the calling thread. Because the handlers write to those locals, an
 * unfinished operation is cancelled and its handler run before the method returns. A failed
 * operation marks the connection, and Send and Receive refuse from then on.
 */
#include "platform/tcpclient.h"

#include <asio.hpp>
#include <chrono>

namespace plat {

using asio::ip::tcp;

struct BlockingTcpClient::Impl {
    explicit Impl(const std::atomic<bool>* a) : sock(io), abort(a) {}
    // Declared before the socket, which is built on it and must be destroyed first.
    asio::io_context io;
    tcp::socket sock;
    // Not owned and may be null; otherwise the flag must outlive the client.
    const std::atomic<bool>* abort;
    bool failed = false;

    // Runs the context until the operation's flag is set, the limit passes or an abort is asked;
    // an unfinished operation is cancelled and its handler run. True when it finished in time.
    bool RunUntil(const bool& finished, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!finished) {
            if (abort && abort->load())
                break;
            const auto now = std::chrono::steady_clock::now();
            if (now >= end)
                break;
            // Short slices let the abort flag be seen within about 50 ms: a limit of 120 ms runs
            // as 50, 50 and 20.
            const auto slice = std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50));
            // A context that ran out of work stays stopped, and without a restart the next run
            // would return at once.
            io.restart();
            io.run_for(slice);
        }
        if (finished)
            return true;
        asio::error_code ec;
        sock.cancel(ec);
        io.restart();
        // Cancelling only queues the handler; it still has to run here, while the caller's
        // variables exist.
        while (!finished && io.run_one() > 0) {
        }
        return false;
    }
};

BlockingTcpClient::BlockingTcpClient(const std::atomic<bool>* abort) : impl_(std::make_unique<Impl>(abort)) {}

BlockingTcpClient::~BlockingTcpClient() { Close(); }

bool BlockingTcpClient::Connect(const std::string& host, uint16_t port, const std::string& bindAddress,
                                int timeoutMs) {
    Impl& m = *impl_;
    asio::error_code ec;
    tcp::resolver resolver(m.io);
    const auto endpoints = resolver.resolve(host, std::to_string(port), ec);
    if (ec || endpoints.empty())
        return false;
    if (!bindAddress.empty()) {
        const auto local = asio::ip::make_address(bindAddress, ec);
        if (ec)
            return false;
        m.sock.open(local.is_v4() ? tcp::v4() : tcp::v6(), ec);
        // Port 0 lets the system choose the local port.
        if (!ec)
            m.sock.bind(tcp::endpoint(local, 0), ec);
        if (ec)
            return false;
    }
    bool finished = false;
    asio::error_code result;
    auto done = [&](const asio::error_code& e) {
        result = e;
        finished = true;
    };
    // The free async_connect tries every endpoint but reopens the socket for each, which would
    // drop the binding. A bound socket therefore connects directly, to the first endpoint only.
    if (bindAddress.empty()) {
        asio::async_connect(m.sock, endpoints, [&](const asio::error_code& e, const tcp::endpoint&) { done(e); });
    } else {
        m.sock.async_connect(*endpoints.begin(), done);
    }
    if (!m.RunUntil(finished, timeoutMs) || result) {
        m.failed = true;
        return false;
    }
    return true;
}

bool BlockingTcpClient::Send(const void* data, size_t size, int timeoutMs) {
    Impl& m = *impl_;
    if (m.failed || !m.sock.is_open())
        return false;
    bool finished = false;
    asio::error_code result;
    asio::async_write(m.sock, asio::buffer(data, size), [&](const asio::error_code& e, size_t) {
        result = e;
        finished = true;
    });
    if (!m.RunUntil(finished, timeoutMs) || result) {
        // Part of the data may already have gone out, so the stream cannot be continued.
        m.failed = true;
        return false;
    }
    return true;
}

int BlockingTcpClient::Receive(void* out, size_t max, int timeoutMs) {
    Impl& m = *impl_;
    if (m.failed || !m.sock.is_open())
        return -1;
    bool finished = false;
    asio::error_code result;
    size_t got = 0;
    m.sock.async_read_some(asio::buffer(out, max), [&](const asio::error_code& e, size_t n) {
        result = e;
        got = n;
        finished = true;
    });
    const bool inTime = m.RunUntil(finished, timeoutMs);
    // Tested before the time limit, so bytes that arrived just as the read was being cancelled are
    // not lost.
    if (finished && !result)
        return static_cast<int>(got);
    // A read that timed out leaves the connection usable; an abort or a failure ends it.
    if (!inTime && !(m.abort && m.abort->load()))
        return 0;
    m.failed = true;
    return -1;
}

void BlockingTcpClient::Close() {
    asio::error_code ec;
    if (impl_->sock.is_open()) {
        impl_->sock.shutdown(tcp::socket::shutdown_both, ec);
        impl_->sock.close(ec);
    }
}

}  // namespace plat
